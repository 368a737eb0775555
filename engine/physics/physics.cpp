#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/registry.h"

namespace dul {
namespace {
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

void Project(const Vec2* pts, int n, Vec2 axis, float& lo, float& hi) {
    lo = hi = Dot(pts[0], axis);
    for (int i = 1; i < n; ++i) {
        float d = Dot(pts[i], axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

bool PolyPoly(const Vec2* a, const Vec2* b) {
    for (int s = 0; s < 2; ++s) {
        const Vec2* p = s ? b : a;
        for (int i = 0; i < 4; ++i) {
            Vec2 e = p[(i + 1) % 4] - p[i];
            Vec2 axis{-e.y, e.x};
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
        float t = len2 > 0 ? std::clamp(Dot(c - a, e) / len2, 0.f, 1.f) : 0.f;
        Vec2 q = a + e * t;
        Vec2 d = c - q;
        best = std::min(best, Dot(d, d));
        float cross = e.x * (c.y - a.y) - e.y * (c.x - a.x);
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

Rigidbody2D* Collider2D::AttachedBody() const {
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* b = g->GetComponent<Rigidbody2D>(); b && b->enabled()) return b;
    return nullptr;
}

void Collider2D::OnEnable() { Physics2D::Install(Engine::Current()).Register(this); }
void Collider2D::OnDisable() {
    if (auto* w = Physics2D::Of(Engine::Current())) w->Unregister(this);
}
void Rigidbody2D::OnEnable() { Physics2D::Install(Engine::Current()); }
void Rigidbody2D::OnDisable() {}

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
    float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    r = radius * std::max(sx, sy);
}

bool Overlaps(const Collider2D& a, const Collider2D& b) {
    if (a.IsCircle() && b.IsCircle()) {
        Vec2 c1, c2;
        float r1, r2;
        a.WorldCircle(c1, r1);
        b.WorldCircle(c2, r2);
        Vec2 d = c1 - c2;
        return Dot(d, d) <= (r1 + r2) * (r1 + r2);
    }
    if (a.IsCircle() || b.IsCircle()) {
        const Collider2D& circ = a.IsCircle() ? a : b;
        const Collider2D& box = a.IsCircle() ? b : a;
        Vec2 p[4], c;
        float r;
        box.WorldPolygon(p);
        circ.WorldCircle(c, r);
        return PolyCircle(p, c, r);
    }
    Vec2 p[4], q[4];
    a.WorldPolygon(p);
    b.WorldPolygon(q);
    return PolyPoly(p, q);
}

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
    std::erase_if(colliders_, [](const Ref<Collider2D>& r) { return !r.get(); });
    now_.clear();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* a = colliders_[i].get();
        if (!a->isActiveAndEnabled() || !a->isTrigger) continue;
        for (size_t j = i + 1; j < colliders_.size(); ++j) {
            Collider2D* b = colliders_[j].get();
            if (!b->isActiveAndEnabled() || !b->isTrigger) continue;
            GameObject* ga = a->gameObject();
            GameObject* gb = b->gameObject();
            if (ga == gb) continue;
            if (!a->AttachedBody() && !b->AttachedBody()) continue;
            if (!Overlaps(*a, *b)) continue;
            Pair p;
            bool swap = ga->Slot() > gb->Slot();
            p.a = swap ? gb : ga;
            p.b = swap ? ga : gb;
            p.ca = swap ? b : a;
            p.cb = swap ? a : b;
            if (std::find(now_.begin(), now_.end(), p) == now_.end()) now_.push_back(p);
        }
    }
    // Buffer every change first, then dispatch, so handlers that move or destroy things do not
    // disturb this step's findings.
    events_.clear();
    std::vector<bool> enters;
    for (auto& p : now_)
        if (std::find(contacts_.begin(), contacts_.end(), p) == contacts_.end()) {
            events_.push_back(p);
            enters.push_back(true);
        }
    for (auto& p : contacts_)
        if (std::find(now_.begin(), now_.end(), p) == now_.end()) {
            events_.push_back(p);
            enters.push_back(false);
        }
    contacts_.swap(now_);
    auto events = events_;
    for (size_t i = 0; i < events.size(); ++i) {
        auto& p = events[i];
        for (int side = 0; side < 2; ++side) {
            GameObject* self = (side ? p.b : p.a).get();
            Collider2D* other = (side ? p.ca : p.cb).get();
            if (!self || !other) continue;
            std::vector<Ref<Component>> comps;
            for (auto& c : self->components()) comps.emplace_back(c.get());
            for (auto& r : comps) {
                Component* c = r.get();
                if (!c || !c->isActiveAndEnabled()) continue;
                if (!other->gameObject() || other->gameObject()->IsDestroyed()) break;
                if (enters[i]) c->OnTriggerEnter2D(other);
                else c->OnTriggerExit2D(other);
            }
        }
    }
}

DUL_REGISTER(Rigidbody2D) { t.field("kinematic", &Rigidbody2D::kinematic); }
DUL_REGISTER(Collider2D) { t.field("isTrigger", &Collider2D::isTrigger).field("offset", &Collider2D::offset); }
DUL_REGISTER(BoxCollider2D) { t.base("Collider2D").field("size", &BoxCollider2D::size); }
DUL_REGISTER(CircleCollider2D) { t.base("Collider2D").field("radius", &CircleCollider2D::radius); }

}  // namespace dul
