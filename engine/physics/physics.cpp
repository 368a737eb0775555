/*
 * Finds which trigger colliders overlap and reports the changes as enter and exit callbacks.
 * Colliders register when enabled and leave when disabled. Step turns the live ones into world
 * shapes, narrows the pairs with a sweep along x, tests those exactly, and compares the result
 * with the contacts kept from the step before. Contacts are held per pair of objects, not per pair
 * of colliders. Nothing here moves objects or pushes them apart; a Rigidbody2D only marks its
 * subtree as able to take part.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/registry.h"

namespace dul {
namespace {
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Needs at least one point. The axis is not normalised, so the interval is scaled by its length
// and can only be compared with one taken on the same axis.
void Project(const Vec2* pts, int n, Vec2 axis, float& lo, float& hi) {
    lo = hi = Dot(pts[0], axis);
    for (int i = 1; i < n; ++i) {
        float d = Dot(pts[i], axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

// Separating axis test: two convex quads are apart exactly when some edge normal of either one
// shows a gap between their projections. Intervals that only meet count as overlap.
bool PolyPoly(const Vec2* a, const Vec2* b) {
    for (int s = 0; s < 2; ++s) {
        const Vec2* p = s ? b : a;
        for (int i = 0; i < 4; ++i) {
            Vec2 e = p[(i + 1) % 4] - p[i];
            Vec2 axis{-e.y, e.x};
            // A box with a zero side has edges of no length, which give no direction to test.
            if (axis.x == 0 && axis.y == 0) continue;
            float alo, ahi, blo, bhi;
            Project(a, 4, axis, alo, ahi);
            Project(b, 4, axis, blo, bhi);
            if (ahi < blo || bhi < alo) return false;
        }
    }
    return true;
}

bool PolyCircle(const Vec2* p, Vec2 c, float r) {
    // Inside, or within r of an edge.
    bool inside = true;
    float best = 1e30f;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % 4];
        Vec2 e = b - a;
        float len2 = Dot(e, e);
        // Clamping keeps the nearest point on the edge. For the edge (0,0) to (4,0) and centre
        // (6,1), 24/16 = 1.5 becomes 1, so the nearest point is (4,0) and the squared distance 5:
        // radius 2 misses this edge, radius 3 reaches it. A zero-length edge uses its start point.
        float t = len2 > 0 ? std::clamp(Dot(c - a, e) / len2, 0.f, 1.f) : 0.f;
        Vec2 q = a + e * t;
        Vec2 d = c - q;
        best = std::min(best, Dot(d, d));
        float cross = e.x * (c.y - a.y) - e.y * (c.x - a.x);
        // A negative cross product puts the centre to the right of the edge, which rules out being
        // inside only for counter-clockwise corners.
        if (cross < 0) inside = false;
    }
    if (!inside) {
        // Winding may be clockwise after a mirror: test the other sense too.
        bool insideCw = true;
        for (int i = 0; i < 4; ++i) {
            Vec2 a = p[i], b = p[(i + 1) % 4];
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0) insideCw = false;
        }
        inside = insideCw;
    }
    return inside || best <= r * r;
}
}  // namespace

// The nearest enabled body on the object or an ancestor; a disabled one is skipped and the search
// continues upwards.
Rigidbody2D* Collider2D::AttachedBody() const {
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* b = g->GetComponent<Rigidbody2D>(); b && b->enabled()) return b;
    return nullptr;
}

// Enabling creates the physics service if needed, while disabling only looks it up, so a collider
// going away does not bring it back.
void Collider2D::OnEnable() { Physics2D::Install(Engine::Current()).Register(this); }
void Collider2D::OnDisable() {
    if (auto* w = Physics2D::Of(Engine::Current())) w->Unregister(this);
}
// Bodies are not registered: Step looks them up through AttachedBody, so enabling or disabling one
// takes effect at the next step.
void Rigidbody2D::OnEnable() { Physics2D::Install(Engine::Current()); }
void Rigidbody2D::OnDisable() {}

// Corners go round the box in order, which the edge loops above depend on. The result may be
// rotated or skewed, and a mirroring matrix reverses the winding.
void BoxCollider2D::WorldPolygon(Vec2 out[4]) const {
    Affine m = gameObject()->WorldMatrix();
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    Vec2 c[4] = {{offset.x - hx, offset.y - hy}, {offset.x + hx, offset.y - hy}, {offset.x + hx, offset.y + hy},
                 {offset.x - hx, offset.y + hy}};
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(c[i]);
}

void CircleCollider2D::WorldCircle(Vec2& centre, float& r) const {
    Affine m = gameObject()->WorldMatrix();
    centre = m.Apply(offset);
    // The lengths of the transformed x and y axes. The shape stays a circle under uneven scale by
    // taking the larger: radius 1 scaled by (2, 3) becomes 3.
    float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    r = radius * std::max(sx, sy);
}

// A trigger shape in world space, with its bounding box.
struct PhysicsShape {
    // Decides which fields count: `c` and `r` when true, `p` when false. The bounding box is
    // filled in both cases.
    bool circle = false;
    Vec2 p[4];
    Vec2 c;
    float r = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
using Shape = PhysicsShape;

// Each live trigger once a step: its object, whether a body carries it, its shape.
struct PhysicsLive {
    // Plain pointers suffice because the list is rebuilt each step and is not read once handlers
    // start to run.
    Collider2D* k;
    GameObject* g;
    bool body;
    PhysicsShape s;
};

namespace {
Shape WorldShape(const Collider2D& k) {
    Shape s;
    s.circle = k.IsCircle();
    if (s.circle) {
        k.WorldCircle(s.c, s.r);
        s.x0 = s.c.x - s.r;
        s.x1 = s.c.x + s.r;
        s.y0 = s.c.y - s.r;
        s.y1 = s.c.y + s.r;
    } else {
        k.WorldPolygon(s.p);
        s.x0 = s.x1 = s.p[0].x;
        s.y0 = s.y1 = s.p[0].y;
        for (int i = 1; i < 4; ++i) {
            s.x0 = std::min(s.x0, s.p[i].x);
            s.x1 = std::max(s.x1, s.p[i].x);
            s.y0 = std::min(s.y0, s.p[i].y);
            s.y1 = std::max(s.y1, s.p[i].y);
        }
    }
    return s;
}

bool Touch(const Shape& a, const Shape& b) {
    if (a.circle && b.circle) {
        Vec2 d = a.c - b.c;
        // Squared lengths avoid a root, and touching counts: radii 1 and 2 with centres 3 apart
        // give 9 <= 9.
        return Dot(d, d) <= (a.r + b.r) * (a.r + b.r);
    }
    if (a.circle) return PolyCircle(b.p, a.c, a.r);
    if (b.circle) return PolyCircle(a.p, b.c, b.r);
    return PolyPoly(a.p, b.p);
}

// The generation is part of the key, so a new object in a reused slot is not taken for the old
// one's contact.
uint64_t ObjectKey(const GameObject* g) { return (uint64_t(g->Slot()) << 32) | uint64_t(g->Generation()); }
}  // namespace

// Tests the current shapes directly, whatever isTrigger, the enabled state or attached bodies say.
bool Overlaps(const Collider2D& a, const Collider2D& b) { return Touch(WorldShape(a), WorldShape(b)); }

Physics2D::Physics2D(Engine& e) : engine_(e) {}
Physics2D::~Physics2D() = default;

Physics2D& Physics2D::Install(Engine& e) {
    if (Physics2D* w = e.FindService<Physics2D>()) return *w;
    Physics2D& w = e.AddService<Physics2D>(e);
    e.AddSystem(Phase::Physics, [&w] { w.Step(); });
    return w;
}

Physics2D* Physics2D::Of(Engine& e) { return e.FindService<Physics2D>(); }

void Physics2D::Register(Collider2D* c) {
    Ref<Collider2D> r(c);
    if (std::find(colliders_.begin(), colliders_.end(), r) == colliders_.end()) colliders_.push_back(r);
}

void Physics2D::Unregister(Collider2D* c) {
    Ref<Collider2D> r(c);
    std::erase(colliders_, r);
}

void Physics2D::Step() {
    // Dead refs must go first, since the loop below uses each pointer without a null check.
    std::erase_if(colliders_, [](const Ref<Collider2D>& r) { return !r.get(); });
    live_.clear();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* k = colliders_[i].get();
        if (!k->isActiveAndEnabled() || !k->isTrigger) continue;
        live_.push_back({k, k->gameObject(), k->AttachedBody() != nullptr, WorldShape(*k)});
    }
    // Sort and sweep along x: only shapes whose boxes overlap are tested; the pairs found are
    // then taken in the order of registration, as a test of every pair would find them.
    std::vector<PhysicsLive>& l = live_;
    sweep_.resize(l.size());
    for (size_t i = 0; i < l.size(); ++i) sweep_[i] = i;
    std::sort(sweep_.begin(), sweep_.end(), [&](size_t a, size_t b) { return l[a].s.x0 < l[b].s.x0; });
    candidates_.clear();
    for (size_t i = 0; i < sweep_.size(); ++i) {
        const PhysicsLive& a = l[sweep_[i]];
        for (size_t j = i + 1; j < sweep_.size(); ++j) {
            const PhysicsLive& b = l[sweep_[j]];
            // The list is sorted by left edge, so once one box starts beyond a's right edge, every
            // later one does too.
            if (b.s.x0 > a.s.x1) break;
            if (b.s.y0 > a.s.y1 || b.s.y1 < a.s.y0) continue;
            // Colliders on one object do not meet each other, and a pair needs a body on at least
            // one side.
            if (a.g == b.g || (!a.body && !b.body)) continue;
            // The smaller index goes first, so indices 4 and 1 are stored as (1, 4) and the sort
            // below restores registration order.
            candidates_.push_back(std::minmax(sweep_[i], sweep_[j]));
        }
    }
    std::sort(candidates_.begin(), candidates_.end());
    now_.clear();
    nowKeys_.clear();
    for (auto [i, j] : candidates_) {
        const PhysicsLive &a = l[i], &b = l[j];
        if (!Touch(a.s, b.s)) continue;
        // Ordering by slot gives the two objects the same key every step, even if their colliders
        // registered in a different order.
        bool swap = a.g->Slot() > b.g->Slot();
        const PhysicsLive& first = swap ? b : a;
        const PhysicsLive& second = swap ? a : b;
        // Objects with several overlapping colliders yield one contact, carrying the first
        // colliding pair found. Enter therefore comes once, and exit only when none of their pairs
        // touch.
        if (!nowKeys_.insert({ObjectKey(first.g), ObjectKey(second.g)}).second) continue;
        Pair p;
        p.a = first.g;
        p.b = second.g;
        p.ca = first.k;
        p.cb = second.k;
        p.key = {ObjectKey(first.g), ObjectKey(second.g)};
        now_.push_back(p);
    }
    // Buffer every change first, then dispatch, so handlers that move or destroy things do not
    // disturb this step's findings.
    events_.clear();
    std::vector<bool> enters;
    for (auto& p : now_)
        if (!contactKeys_.count(p.key)) {
            events_.push_back(p);
            enters.push_back(true);
        }
    // A collider that was disabled or destroyed is missing from this step's pairs, so its old
    // contacts end here as exits.
    for (auto& p : contacts_)
        if (!nowKeys_.count(p.key)) {
            events_.push_back(p);
            enters.push_back(false);
        }
    // The new contacts are in place before any handler runs; the next step compares against them.
    contactKeys_.swap(nowKeys_);
    contacts_.swap(now_);
    auto events = events_;
    for (size_t i = 0; i < events.size(); ++i) {
        auto& p = events[i];
        for (int side = 0; side < 2; ++side) {
            GameObject* self = (side ? p.b : p.a).get();
            // Each side is handed the other side's collider. If either has been destroyed, that
            // callback is skipped.
            Collider2D* other = (side ? p.ca : p.cb).get();
            if (!self || !other) continue;
            std::vector<Ref<Component>> comps;
            for (auto& c : self->components()) comps.emplace_back(c.get());
            for (auto& r : comps) {
                Component* c = r.get();
                if (!c || !c->isActiveAndEnabled()) continue;
                // An earlier handler may have destroyed the other object, in which case the
                // remaining components are not told.
                if (!other->gameObject() || other->gameObject()->IsDestroyed()) break;
                if (enters[i]) c->OnTriggerEnter2D(other);
                else c->OnTriggerExit2D(other);
            }
        }
    }
}

DUL_REGISTER(Rigidbody2D) { t.field("kinematic", &Rigidbody2D::kinematic); }
DUL_REGISTER(Collider2D) { t.field("isTrigger", &Collider2D::isTrigger).field("offset", &Collider2D::offset); }
// Naming the base lets boxes, and circles below, take isTrigger and offset from the Collider2D
// registration.
DUL_REGISTER(BoxCollider2D) { t.base("Collider2D").field("size", &BoxCollider2D::size); }
DUL_REGISTER(CircleCollider2D) { t.base("Collider2D").field("radius", &CircleCollider2D::radius); }

}  // namespace dul
