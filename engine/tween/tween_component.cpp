/*
 * Turns scene data into a running transform tween. The codecs read easings, loop types and
 * properties by name or number into the component's fields, and Play builds one tween from those
 * fields through the Tweens builders. The component keeps just the handle of its latest tween,
 * which Stop, Complete, OnDestroy and the next Play act on. Edited fields therefore take effect at
 * the next Play, not on a tween already running.
 */
#include "engine/tween/tween_component.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/gameobject.h"
#include "engine/core/registry.h"

namespace dul {

namespace {

// Reads an enum from a JSON string through `parse`, or from a whole number in [0, count). Numbers
// are the enumerator positions, so reordering an enum changes what numeric data means. For Ease
// with count 5, 3 gives OutBounce, while 5 and 2.5 are reported as errors.
template <class E>
void ReadNamed(const json& j, E& m, LoadContext& ctx, bool (*parse)(std::string_view, E&), int count,
               const char* what) {
    if (j.is_string()) {
        if (!parse(j.get<std::string>(), m))
            ctx.Error(std::string("unknown ") + what + " " + detail::Describe(j));
        return;
    }
    double d;
    // The range tests come before the cast, so int(d) can't overflow; the last test rejects
    // fractions. On an error `m` keeps the value it had.
    if (detail::ReadNumber(j, d) && d >= 0 && d < count && d == int(d))
        m = E(int(d));
    else
        ctx.Error(std::string("expected a ") + what + " name or number, got " + detail::Describe(j));
}
}  // namespace

bool ParseTransformProperty(std::string_view name, TransformTween::Property& out) {
    using P = TransformTween::Property;
    // Keys must be in the form SimplifyName returns, lower case without separators, or they never
    // match: "Local-Position" is looked up as "localposition".
    static const std::pair<const char*, P> kNames[] = {{"localposition", P::LocalPosition},
                                                       {"position", P::Position},
                                                       {"anchoredposition", P::AnchoredPosition},
                                                       {"scale", P::Scale},
                                                       {"rotation", P::Rotation},
                                                       {"localrotation", P::LocalRotation}};
    std::string s = SimplifyName(name);
    for (auto& [n, p] : kNames)
        if (s == n) {
            out = p;
            return true;
        }
    return false;
}

void FieldCodec<Ease>::Read(const json& j, Ease& m, LoadContext& ctx) {
    // The count must equal the number of Ease enumerators, or numeric data is refused or cast to a
    // value outside the enum.
    ReadNamed(j, m, ctx, &ParseEase, 5, "easing");
}
void FieldCodec<LoopType>::Read(const json& j, LoopType& m, LoadContext& ctx) {
    ReadNamed(j, m, ctx, &ParseLoopType, 2, "loop type");
}
void FieldCodec<TransformTween::Property>::Read(const json& j, TransformTween::Property& m,
                                                LoadContext& ctx) {
    ReadNamed(j, m, ctx, &ParseTransformProperty, 6, "property");
}

GameObject* TransformTween::Target() const {
    if (!target.IsNull()) return target.get();  // named in the data: gone means nothing to move
    return gameObject();
}

void TransformTween::Play() {
    // Killed before the target check, so an earlier run ends even if there is nothing left to
    // move, and two runs never write the same property together.
    tween_.Kill();
    GameObject* g = Target();
    if (!g) return;
    // Applied at once, before the delay, so the target already shows `from` while waiting. The
    // tween reads its start value later; with `relative`, `from` x 10 and `to` x 5 end at 15.
    if (useFrom) {
        switch (property) {
            case Property::LocalPosition:
                g->SetLocalPosition(from);
                break;
            case Property::Position:
                g->SetPosition(from);
                break;
            case Property::AnchoredPosition:
                g->SetAnchoredPosition(from.xy());
                break;
            case Property::Scale:
                g->localScale = from;
                break;
            case Property::Rotation:
                // Matches Tweens::Rotate, which takes x and y as local angles and z in world
                // space.
                g->localEulerAngles.x = from.x;
                g->localEulerAngles.y = from.y;
                g->SetWorldRotationZ(from.z);
                break;
            case Property::LocalRotation:
                g->localEulerAngles = from;
                break;
        }
    }
    switch (property) {
        case Property::LocalPosition:
            tween_ = Tweens::LocalMove(g, to, duration);
            break;
        case Property::Position:
            tween_ = Tweens::Move(g, to, duration);
            break;
        case Property::AnchoredPosition:
            tween_ = Tweens::AnchorPos(g, to.xy(), duration);
            break;
        case Property::Scale:
            tween_ = Tweens::Scale(g, to, duration);
            break;
        case Property::Rotation:
            tween_ = Tweens::Rotate(g, to, duration);
            break;
        case Property::LocalRotation:
            tween_ = Tweens::LocalRotate(g, to, duration);
            break;
    }
    // The callback holds a Ref instead of `this`, so it can check that the component still exists
    // before invoking its events.
    Ref<TransformTween> self(this);
    tween_.SetEase(ease)
        .SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetUnscaled(unscaled)
        .SetRelative(relative)
        .SetFullTurns(fullTurns)
        .SetId(id)
        .OnComplete([self] {
            if (TransformTween* t = self.get()) t->onComplete.Invoke();
        });
}

void TransformTween::Stop() {
    tween_.Kill();
}
void TransformTween::Complete() {
    tween_.Complete();
}

void TransformTween::Start() {
    if (playOnStart) Play();
}

void TransformTween::OnDestroy() {
    // The tween may drive another object that outlives this component, so it has to be stopped
    // here.
    tween_.Kill();
}

// These strings are the keys and method names that scene data uses, so renaming one breaks
// existing data.
DUL_REGISTER(TransformTween) {
    t.field("property", &TransformTween::property)
        .field("target", &TransformTween::target)
        .field("from", &TransformTween::from)
        .field("to", &TransformTween::to)
        .field("useFrom", &TransformTween::useFrom)
        .field("relative", &TransformTween::relative)
        .field("fullTurns", &TransformTween::fullTurns)
        .field("duration", &TransformTween::duration)
        .field("delay", &TransformTween::delay)
        .field("ease", &TransformTween::ease)
        .field("loops", &TransformTween::loops)
        .field("loopType", &TransformTween::loopType)
        .field("unscaled", &TransformTween::unscaled)
        .field("playOnStart", &TransformTween::playOnStart)
        .field("id", &TransformTween::id)
        .field("onComplete", &TransformTween::onComplete)
        .method("Play", &TransformTween::Play)
        .method("Stop", &TransformTween::Stop)
        .method("Complete", &TransformTween::Complete);
}

}  // namespace dul
