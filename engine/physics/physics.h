#pragma once
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace dul {

// A kinematic body: moved by its object's transform, never by forces. Trigger shapes report
// contacts only when at least one side of the pair belongs to an object with a body (on itself
// or an ancestor).
class Rigidbody2D : public Component {
public:
    bool kinematic = true;
    void OnEnable() override;
    void OnDisable() override;
};

class Collider2D : public Component {
public:
    bool isTrigger = true;
    Vec2 offset{0, 0};
    void OnEnable() override;
    void OnDisable() override;

    // The shape in world space: a convex polygon (box corners) or a circle.
    virtual bool IsCircle() const { return false; }
    virtual void WorldPolygon(Vec2 /*out*/[4]) const {}
    virtual void WorldCircle(Vec2& /*centre*/, float& /*radius*/) const {}
    Rigidbody2D* AttachedBody() const;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{100, 100};
    void WorldPolygon(Vec2 out[4]) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 50;
    bool IsCircle() const override { return true; }
    void WorldCircle(Vec2& centre, float& radius) const override;
};

bool Overlaps(const Collider2D& a, const Collider2D& b);

struct PhysicsLive;

// Contacts are found once per frame after the updates and tweens, buffered, then dispatched:
// OnTriggerEnter2D / OnTriggerExit2D to the components of both objects, one enter and one exit
// per pair of objects however many shapes touch.
//
// Removal: when a body or a shape goes away (removed, disabled, its object deactivated) while
// touching, the pair's exit is reported at the next physics step, like any other separation —
// never from inside the call that removed it. When one side is destroyed, the survivor gets no
// exit (there is no partner left to name).
class Physics2D {
public:
    static Physics2D& Install(Engine& e);
    static Physics2D* Of(Engine& e);
    explicit Physics2D(Engine& e);
    ~Physics2D();
    void Step();

    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    size_t ContactCount() const { return contacts_.size(); }

private:
    using Key = std::pair<uint64_t, uint64_t>;  // slot and generation of each side
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second); }
    };
    struct Pair {
        Ref<GameObject> a, b;  // a's slot < b's slot
        Ref<Collider2D> ca, cb;  // a representative shape of each side
        Key key;
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    Engine& engine_;
    std::vector<Ref<Collider2D>> colliders_;
    std::vector<Pair> contacts_, now_, events_;
    std::unordered_set<Key, KeyHash> contactKeys_, nowKeys_;
    // scratch of the step, kept between frames
    std::vector<PhysicsLive> live_;
    std::vector<size_t> sweep_;
    std::vector<std::pair<size_t, size_t>> candidates_;
};

}  // namespace dul
