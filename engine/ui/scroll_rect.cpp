#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/layout_system.h"

namespace dul {
namespace {
// Fling speed is measured over the last tenth of a second of the drag, so a finger that rests
// before it lifts does not fling.
constexpr double kVelocityWindow = 0.1;
// How hard an edge resists a drag past it: the first units past the edge move about half as far
// as the finger, and the content never goes further than one viewport past it.
constexpr float kStretch = 0.55f;

float Rubber(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return viewSize * (1 - 1 / (over * kStretch / viewSize + 1));
}
// The overshoot a finger must have dragged for Rubber to show `shown`.
float Unrubber(float shown, float viewSize) {
    if (viewSize <= 0) return 0;
    shown = std::min(shown, viewSize * 0.999f);
    return viewSize / kStretch * (1 / (1 - shown / viewSize) - 1);
}
float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

void ScrollRect::OnEnable() {
    haveWritten_ = false;
    LayoutSystem::Install(Engine::Current()).Add(this);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    samples_.clear();
    StopMovement();
    if (auto* ls = LayoutSystem::Of(Engine::Current())) ls->Remove(this);
}

unsigned ScrollRect::PointerEvents() const {
    // Scrolling neither way: drags go on to whatever is above.
    return horizontal || vertical ? kInitializePotentialDrag | kBeginDrag | kDrag | kEndDrag : 0u;
}

GameObject* ScrollRect::View() const {
    GameObject* v = viewport.get();
    return v ? v : gameObject();
}

double ScrollRect::Clock() const {
    const TimeState& t = Engine::Current().time();
    return useUnscaledTime ? t.unscaledTime : t.time;
}

bool ScrollRect::Viewed(Bounds& view, Bounds& cont) const {
    GameObject* c = content.get();
    if (!c) return false;
    GameObject* p = c->parent();
    Rect r = c->localRect();
    Vec3 s = c->localScale;
    Vec2 lp = c->localPosition().xy();
    Vec2 a{lp.x + r.x * s.x, lp.y + r.y * s.y}, b{lp.x + (r.x + r.w) * s.x, lp.y + (r.y + r.h) * s.y};
    cont = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    GameObject* v = View();
    Rect vr = v->localRect();
    Affine toParent = p ? p->WorldMatrix().Inverse() * v->WorldMatrix() : v->WorldMatrix();
    Vec2 q[4] = {toParent.Apply({vr.x, vr.y}), toParent.Apply({vr.x + vr.w, vr.y}),
                 toParent.Apply({vr.x, vr.y + vr.h}), toParent.Apply({vr.x + vr.w, vr.y + vr.h})};
    view = {q[0], q[0]};
    for (const Vec2& k : q) {
        view.min = {std::min(view.min.x, k.x), std::min(view.min.y, k.y)};
        view.max = {std::max(view.max.x, k.x), std::max(view.max.y, k.y)};
    }
    return true;
}

Vec2 ScrollRect::OffsetFor(Vec2 anchored) const {
    Bounds view, cont;
    if (!Viewed(view, cont)) return {0, 0};
    Vec2 shift = anchored - content.get()->anchoredPosition();
    Vec2 pivot = content.get()->pivot;
    Vec2 out{0, 0};
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        float vmin = Axis(view.min, a), vmax = Axis(view.max, a);
        float cmin = Axis(cont.min, a) + Axis(shift, a), cmax = Axis(cont.max, a) + Axis(shift, a);
        float slack = (vmax - vmin) - (cmax - cmin);
        if (slack > 0) {  // smaller than the view: rests where its pivot says
            cmin -= slack * Axis(pivot, a);
            cmax = cmin + (vmax - vmin);
        }
        if (cmin > vmin) Axis(out, a) = vmin - cmin;
        else if (cmax < vmax) Axis(out, a) = vmax - cmax;
    }
    return out;
}

Vec2 ScrollRect::OutOfBounds() const {
    RebuildLayoutsNow();
    GameObject* c = content.get();
    return c && movementType != MovementType::Unrestricted ? OffsetFor(c->anchoredPosition()) : Vec2{0, 0};
}

Vec2 ScrollRect::PointerInParent(Vec2 screenPx) const {
    Vec2 w = Engine::Current().ScreenToWorld(screenPx);
    GameObject* p = content.get() ? content.get()->parent() : nullptr;
    return p ? p->InverseTransformPoint(w) : w;
}

void ScrollRect::Write(Vec2 p) {
    GameObject* c = content.get();
    if (!c) return;
    bool moved = c->anchoredPosition() != p;
    c->SetAnchoredPosition(p);
    written_ = p;
    haveWritten_ = true;
    if (moved) onValueChanged.Invoke();
}

void ScrollRect::NoticeOutsideMove() {
    GameObject* c = content.get();
    if (!c) return;
    Vec2 now = c->anchoredPosition();
    if (haveWritten_ && now != written_) {
        // Someone set the scroll position (a list put back to its start): that ends any glide,
        // and a finger still down carries on from there.
        Vec2 jump = now - written_;
        StopMovement();
        contentStart_ = contentStart_ + jump;
        for (Sample& s : samples_) s.pos = s.pos + jump;
    }
    written_ = now;
    haveWritten_ = true;
}

Vec2 ScrollRect::contentAnchoredPosition() const {
    GameObject* c = content.get();
    return c ? c->anchoredPosition() : Vec2{0, 0};
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    GameObject* c = content.get();
    if (!c) return;
    NoticeOutsideMove();
    Vec2 jump = p - c->anchoredPosition();
    contentStart_ = contentStart_ + jump;
    for (Sample& s : samples_) s.pos = s.pos + jump;
    StopMovement();
    Write(p);
}

Vec2 ScrollRect::normalizedPosition() const {
    RebuildLayoutsNow();
    Bounds view, cont;
    if (!Viewed(view, cont)) return {0, 0};
    Vec2 n{0, 0};
    for (int a = 0; a < 2; ++a) {
        float range = (Axis(cont.max, a) - Axis(cont.min, a)) - (Axis(view.max, a) - Axis(view.min, a));
        if (range > 1e-3f) Axis(n, a) = (Axis(view.min, a) - Axis(cont.min, a)) / range;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    RebuildLayoutsNow();
    Bounds view, cont;
    if (!Viewed(view, cont)) return;
    Vec2 p = content.get()->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        float range = (Axis(cont.max, a) - Axis(cont.min, a)) - (Axis(view.max, a) - Axis(view.min, a));
        if (range <= 1e-3f) continue;
        float target = Axis(view.min, a) - std::clamp(Axis(n, a), 0.f, 1.f) * range;
        Axis(p, a) += target - Axis(cont.min, a);
    }
    SetContentAnchoredPosition(p);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A finger on a gliding list holds it where it is.
    StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEventData& d) {
    GameObject* c = content.get();
    if (!c) return;
    RebuildLayoutsNow();
    NoticeOutsideMove();
    StopMovement();
    dragging_ = true;
    // From where the finger went down: the spot touched stays under the finger.
    pointerStart_ = PointerInParent(d.pressPosition);
    contentStart_ = c->anchoredPosition();
    // Caught while springing back: start from the overshoot that shows what is seen now, so the
    // content does not jump under the finger.
    if (movementType == MovementType::Elastic) {
        Vec2 off = OffsetFor(contentStart_);
        Bounds view, cont;
        Viewed(view, cont);
        for (int a = 0; a < 2; ++a) {
            float o = Axis(off, a);
            if (o == 0) continue;
            float vs = Axis(view.max, a) - Axis(view.min, a);
            float sign = o > 0 ? -1.f : 1.f;  // the overshoot points away from the offset
            Axis(contentStart_, a) += o + sign * Unrubber(std::fabs(o), vs);
        }
    }
    samples_.clear();
    samples_.push_back({Clock(), c->anchoredPosition()});
}

void ScrollRect::OnDrag(PointerEventData& d) {
    GameObject* c = content.get();
    if (!c || !dragging_) return;
    NoticeOutsideMove();
    Vec2 cur = c->anchoredPosition();
    Vec2 p = contentStart_ + (PointerInParent(d.position) - pointerStart_);
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (movementType != MovementType::Unrestricted) {
        Vec2 off = OffsetFor(p);
        if (movementType == MovementType::Clamped) {
            p = p + off;
        } else {
            Bounds view, cont;
            Viewed(view, cont);
            for (int a = 0; a < 2; ++a) {
                float o = Axis(off, a);
                if (o == 0) continue;
                float vs = Axis(view.max, a) - Axis(view.min, a);
                Axis(p, a) += o - (o > 0 ? 1.f : -1.f) * Rubber(std::fabs(o), vs);
            }
        }
    }
    Write(p);
    samples_.push_back({Clock(), p});
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    GameObject* c = content.get();
    Vec2 v{0, 0};
    if (c && inertia && !samples_.empty()) {
        double now = Clock();
        Vec2 cur = c->anchoredPosition();
        // The latest sample at least a window old, else the oldest there is.
        const Sample* from = &samples_.front();
        for (const Sample& s : samples_)
            if (s.t <= now - kVelocityWindow) from = &s;
        double span = now - from->t;
        if (span > 1e-4) v = (cur - from->pos) * float(1 / span);
        if (!horizontal) v.x = 0;
        if (!vertical) v.y = 0;
    }
    velocity_ = v;
    samples_.clear();
}

void ScrollRect::Advance(double unscaledDt, double scaledDt) {
    GameObject* c = content.get();
    if (!c) return;
    NoticeOutsideMove();
    Vec2 pos = c->anchoredPosition();
    if (dragging_) {
        // A finger at rest still counts: the fling speed sees the pause.
        double now = Clock();
        samples_.push_back({now, pos});
        while (samples_.size() > 2 && samples_[1].t <= now - kVelocityWindow) samples_.erase(samples_.begin());
        return;
    }
    const float dt = float(useUnscaledTime ? unscaledDt : scaledDt);
    if (dt <= 0) return;
    Vec2 off = movementType == MovementType::Unrestricted ? Vec2{0, 0} : OffsetFor(pos);
    Vec2 v = velocity_;
    for (int a = 0; a < 2; ++a) {
        float& va = Axis(v, a);
        if (!(a == 0 ? horizontal : vertical)) {
            va = 0;
            continue;
        }
        float o = Axis(off, a);
        if (movementType == MovementType::Elastic && o != 0) {
            // A critically damped spring back to the edge, solved exactly over the step so a long
            // frame lands where many short ones would.
            float k = 2 / std::max(elasticity, 1e-3f);
            float x = -o, b = va + k * x, e = std::exp(-k * dt);
            float nx = (x + b * dt) * e, nv = (va - k * b * dt) * e;
            if (std::fabs(nx) < 0.05f && std::fabs(nv) < 1) nx = nv = 0;
            Axis(pos, a) += nx - x;
            va = nv;
        } else if (inertia && va != 0) {
            float r = decelerationRate;
            if (r <= 0) {
                va = 0;
            } else if (r >= 1) {
                Axis(pos, a) += va * dt;
            } else {
                // Speed falls as r^t: the distance over the step is its integral.
                float f = std::pow(r, dt);
                Axis(pos, a) += va * (f - 1) / std::log(r);
                va *= f;
            }
            if (std::fabs(va) < 1) va = 0;
        } else {
            va = 0;
        }
    }
    if (movementType == MovementType::Clamped) {
        Vec2 o = OffsetFor(pos);
        for (int a = 0; a < 2; ++a)
            if (Axis(o, a) != 0) {
                Axis(pos, a) += Axis(o, a);
                Axis(v, a) = 0;
            }
    }
    velocity_ = v;
    if (pos != c->anchoredPosition()) Write(pos);
}

DUL_REGISTER(ScrollRect) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("useUnscaledTime", &ScrollRect::useUnscaledTime)
        .field("onValueChanged", &ScrollRect::onValueChanged)
        .method("StopMovement", &ScrollRect::StopMovement)
        .method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .method("SetContentAnchoredPosition", std::function<void(ScrollRect&, const Value&)>([](ScrollRect& s, const Value& v) {
                    Vec3 p = v.AsVec3();
                    s.SetContentAnchoredPosition({p.x, p.y});
                }));
}

}  // namespace dul
