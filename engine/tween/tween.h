#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"

// The tween library. Every animation of the game is a tween: a target, an end value, a duration,
// an easing, an optional delay, loops and start / update / complete callbacks.
//
//   Tweens::LocalMoveX(bag, 169, 0.75f).SetEase(Ease::OutBack).SetDelay(0.7f).OnComplete([] { ... });
//
//   auto s = Tweens::Sequence();
//   s.Append(Tweens::LocalMove(item, {-180, p, 0}, 0.25f));
//   s.AppendInterval(0.1f);
//   s.Append(Tweens::Rotate(item, {0, 0, -123}, 0.45f));
//   s.AppendCallback([] { ... });
//
// Time: each tween runs on the game clock (stops while the time scale is 0) or, with
// SetUnscaled(true), on real time. One step consumes its dt exactly: a long frame crosses starts,
// loops, sequence steps and completions in time order, and every value lands on its exact end. A
// tween made inside a callback starts at the moment that callback stands for, so chains of tweens
// linked by completion callbacks keep exact time too. (Inside a callback only the firing tween is at
// that moment; other tweens show what they last wrote, at most one frame before.)
//
// A tween's start value is read when it starts (after its delay). Handles are weak: calls on a
// finished or killed tween do nothing. A tween whose target was destroyed is dropped without a call.
namespace dul {

class Engine;
class Object;
class GameObject;
class Graphic;

enum class Ease : uint8_t { Linear, InBack, OutBack, OutBounce, OutExpo };

// The eased progress for t in [0, 1]; exactly 0 at 0 and 1 at 1.
float Evaluate(Ease e, float t);
// A name with case and separators dropped: "Out-Back" → "outback". Names in data are compared so.
std::string SimplifyName(std::string_view s);
// "Linear", "OutBack", "outBack", "easeOutBack", "out-back", … (case and separators ignored).
bool ParseEase(std::string_view name, Ease& out);
const char* EaseName(Ease e);

// Restart: every loop plays from the start value. Yoyo: every second loop plays backwards.
enum class LoopType : uint8_t { Restart, Yoyo };
bool ParseLoopType(std::string_view name, LoopType& out);  // "Restart", "Yoyo" (also "PingPong", "Loop")

// Scene data reads easings and loop types by name; the readers live in tween_component.h, so a
// component with such a field includes that header (without it, the field does not compile).
template <>
struct FieldCodec<Ease, void>;
template <>
struct FieldCodec<LoopType, void>;

class TweenManager;

// A weak handle on a tween or sequence.
class Tween {
  public:
    Tween() = default;

    // Before the tween has started (the delay may still be running) unless noted.
    Tween SetEase(Ease e) const;  // any time; ignored by sequences
    Tween SetDelay(float seconds) const;
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;  // total plays; -1: without end
    Tween SetId(std::string id) const;                                   // any time
    Tween SetUnscaled(bool unscaled = true) const;    // real time instead of the game clock
    Tween SetRelative(bool relative = true) const;    // the end value is an offset from the start value
    Tween SetFullTurns(bool fullTurns = true) const;  // rotations go the given way, not the shortest one
    Tween OnStart(std::function<void()> f) const;     // once, when the delay is over
    Tween OnUpdate(std::function<void()> f) const;    // after every change of the value
    Tween OnComplete(std::function<void()> f) const;  // once, at the end (not on a plain Kill)

    // Stops the tween. With complete, first jumps to the end (firing what lies on the way, and
    // OnComplete once). A tween without end completes its current loop.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    bool IsActive() const;
    // Length of one play, and of all plays (negative: without end), without the delay.
    float Duration(bool includeLoops = true) const;

    explicit operator bool() const { return IsActive(); }
    uint32_t index() const { return index_; }
    uint32_t generation() const { return gen_; }
    bool operator==(const Tween&) const = default;

  protected:
    friend class TweenManager;
    Tween(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}
    uint32_t index_ = 0, gen_ = 0;
};

// A timeline of tweens and callbacks. Tweens put into a sequence belong to it: it starts them when
// its playhead reaches them (reading their start values then) and they no longer run by themselves.
// A sequence takes its items until it starts; sequences do not nest.
class Sequence : public Tween {
  public:
    Sequence() = default;

    Sequence Append(Tween t) const;            // after everything so far
    Sequence Join(Tween t) const;              // at the same time as the item appended or inserted last
    Sequence Insert(float at, Tween t) const;  // at a given time
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> f) const;
    Sequence InsertCallback(float at, std::function<void()> f) const;
    // What Tweens::Kill(target) finds it by; when the target is destroyed the sequence is dropped.
    Sequence SetTarget(Object* target) const;

    Sequence SetDelay(float s) const { return Wrap(Tween::SetDelay(s)); }
    Sequence SetLoops(int n, LoopType t = LoopType::Restart) const { return Wrap(Tween::SetLoops(n, t)); }
    Sequence SetId(std::string id) const { return Wrap(Tween::SetId(std::move(id))); }
    Sequence SetUnscaled(bool u = true) const { return Wrap(Tween::SetUnscaled(u)); }
    Sequence OnStart(std::function<void()> f) const { return Wrap(Tween::OnStart(std::move(f))); }
    Sequence OnUpdate(std::function<void()> f) const { return Wrap(Tween::OnUpdate(std::move(f))); }
    Sequence OnComplete(std::function<void()> f) const { return Wrap(Tween::OnComplete(std::move(f))); }

  private:
    friend class TweenManager;
    Sequence(uint32_t index, uint32_t gen) : Tween(index, gen) {}
    Sequence Wrap(const Tween&) const { return *this; }
};

// One per engine: a service of the engine, made on first use (TweenManager::Of) and stepped once
// per frame in its Animate phase, after the updates, routines and delayed calls.
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Of(Engine& e);
    static TweenManager* Find(const Engine& e);  // null until the engine's first tween

    void Step(double dt, double unscaledDt);
    // A frame's step that starts at the engine's clocks for that frame, so a manager made
    // part-way through a run stays on the engine's time.
    void StepFrame(double gameStart, double realStart, double dt, double unscaledDt);
    void Clear();             // drops every tween without a callback
    int ActiveCount() const;  // running tweens and sequences (not counting those inside sequences)
    int PoolSize() const;     // records ever made; they are reused

    struct Impl;
    Impl& impl() { return *impl_; }

    // Makes handles; used by the builders.
    static Tween MakeHandle(uint32_t index, uint32_t gen) { return Tween(index, gen); }
    static Sequence MakeSequenceHandle(uint32_t index, uint32_t gen) { return Sequence(index, gen); }

  private:
    std::unique_ptr<Impl> impl_;
};

// The builders. They work on the running engine's manager; a null target gives an inactive handle.
namespace Tweens {
Tween Move(GameObject* go, Vec3 worldTo, float duration);
Tween MoveX(GameObject* go, float worldX, float duration);
Tween MoveY(GameObject* go, float worldY, float duration);
Tween LocalMove(GameObject* go, Vec3 to, float duration);
Tween LocalMoveX(GameObject* go, float x, float duration);
Tween LocalMoveY(GameObject* go, float y, float duration);
// Only the named coordinates (bits: 1 x, 2 y, 4 z) move; the others stay free for anything else.
Tween MoveAxes(GameObject* go, Vec3 worldTo, int axes, float duration);
Tween LocalMoveAxes(GameObject* go, Vec3 to, int axes, float duration);
Tween AnchorPos(GameObject* go, Vec2 to, float duration);
Tween AnchorPosX(GameObject* go, float x, float duration);
Tween AnchorPosY(GameObject* go, float y, float duration);
Tween Scale(GameObject* go, Vec3 to, float duration);
Tween Scale(GameObject* go, float to, float duration);  // all three axes
// Euler degrees; each axis turns to the given absolute angle the shortest way (SetFullTurns
// to turn the given way). Rotate sets z in world space (x and y are local in 2D).
Tween Rotate(GameObject* go, Vec3 eulerTo, float duration);
Tween LocalRotate(GameObject* go, Vec3 eulerTo, float duration);
Tween Fade(Graphic* g, float alpha, float duration);
Tween ColorTo(Graphic* g, Color to, float duration);
// `update` gets the value after every step. With a target, the tween dies with it.
Tween Value(float from, float to, float duration, std::function<void(float)> update,
            Object* target = nullptr);
// Calls `f` after `delay` seconds. With a target, the call is dropped if the target is gone by then.
Tween DelayedCall(float delay, std::function<void()> f, Object* target = nullptr);
// Shows `frames` one after the other through Graphic::SetSprite; loops allowed.
Tween SpriteFrames(Graphic* g, std::vector<SpritePtr> frames, float secondsPerFrame);
dul::Sequence Sequence();

// Kill every tween whose target is exactly `target` (also inside sequences). Returns how many.
int Kill(Object* target, bool complete = false);
// The tweens of an object and of its components (and, on request, of all objects below it).
int KillTree(GameObject* go, bool complete = false, bool includeChildren = false);
int KillById(const std::string& id, bool complete = false);
bool IsTweening(Object* target);
}  // namespace Tweens

}  // namespace dul
