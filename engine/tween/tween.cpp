/*
 * Runs timed changes of positions, scales, angles, colours, values and sprite frames, and delayed
 * callbacks, alone or laid out in sequences. The builders at the end take a pooled record and
 * return its index with a generation, and handle methods look the record up again through both. A
 * step first handles due events (starts, sequence marks, ends) from one heap per clock, earliest
 * first, then brings each started top-level tween to the step's end. Sequences drive their own
 * tweens. Killed records stay in place until they are freed later, because callbacks may end
 * tweens whose records are still in use.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/graphic.h"
#include "engine/core/log.h"

namespace dul {

// ---------------------------------------------------------------- easing

float Evaluate(Ease e, float t) {
    // The ends are returned exactly. Without this OutExpo would stop at 1 - 2^-10, about 0.999,
    // and the value would jump when the tween ends.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // These make the Back curves leave the range 0 to 1: at t = 0.5 InBack gives about -0.088 and
    // OutBack about 1.088. Code that uses the result must accept values outside the range.
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::OutBounce: {
            // Four parabolas joined where the curve touches 1, at t of about 0.364, 0.727 and
            // 0.909. Between those points it dips to 0.75, 0.9375 and 0.984375, the constants
            // added below.
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
    }
    return t;
}

// Keeps letters and digits only, in lower case, so "Ping-Pong", "ping pong" and "PingPong" all
// become "pingpong".
std::string SimplifyName(std::string_view s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool ParseEase(std::string_view name, Ease& out) {
    std::string s = SimplifyName(name);
    // "easeOutBack" becomes "outback", so names match with or without the prefix. The bare word
    // "ease" is kept whole and matches nothing. On failure `out` is left untouched.
    if (s.rfind("ease", 0) == 0 && s.size() > 4) s = s.substr(4);
    static const std::pair<const char*, Ease> kNames[] = {{"linear", Ease::Linear},
                                                          {"inback", Ease::InBack},
                                                          {"outback", Ease::OutBack},
                                                          {"outbounce", Ease::OutBounce},
                                                          {"outexpo", Ease::OutExpo}};
    for (auto& [n, e] : kNames)
        if (s == n) {
            out = e;
            return true;
        }
    return false;
}

const char* EaseName(Ease e) {
    switch (e) {
        case Ease::Linear:
            return "Linear";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::OutExpo:
            return "OutExpo";
    }
    return "Linear";
}

// Accepts two names for each type and leaves `out` unchanged when it returns false.
bool ParseLoopType(std::string_view name, LoopType& out) {
    std::string s = SimplifyName(name);
    if (s == "restart" || s == "loop")
        out = LoopType::Restart;
    else if (s == "yoyo" || s == "pingpong")
        out = LoopType::Yoyo;
    else
        return false;
    return true;
}

// ---------------------------------------------------------------- records

namespace {
constexpr uint32_t kNone = 0xFFFFFFFFu;
// Tolerance in seconds for comparing clock times. Times summed over many frames land slightly
// beside the exact moment, and without it an event could slip to the next step.
constexpr double kEps = 1e-9;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kMaxEventsPerStep = 100000;

// Generations are unique across every manager of the process, so a stale handle never matches a
// record of another life or of another engine.
uint32_t g_lastGen = 0;
// Zero is skipped when the counter wraps, because it is the generation of a record that has not
// been allocated yet.
uint32_t NextGen() {
    if (++g_lastGen == 0) ++g_lastGen;
    return g_lastGen;
}

enum class Kind : uint8_t {
    Move,
    LocalMove,
    AnchorPos,
    Scale,
    Rotate,
    LocalRotate,
    Fade,
    Color,
    Value,
    Call,
    Frames,
    Sequence
};
enum class State : uint8_t { Free, Alive, Killed };
enum : uint16_t {
    kStarted = 1,
    kRelative = 2,
    kFullTurns = 4,
    kDirty = 8,        // its next event must be scheduled again
    kCompleting = 16,  // inside its own OnComplete
    kHasUpdate = 32,   // has an OnUpdate (saves a look at the cold part every step)
};

// What a step touches for every tween, kept small and together.
struct Hot {
    double startAt = 0;   // top level: clock time at which the delay begins; in a sequence: its place there
    double lastPos = -1;  // in a sequence: the position last applied
    float delay = 0, duration = 0;
    int32_t loops = 1;  // -1: without end
    uint32_t gen = 0;
    // Index of the sequence that owns this tween, or kNone at top level. An owned tween is not
    // scheduled or stepped by itself; its sequence drives it.
    uint32_t parent = kNone;
    // Raised each time the tween is scheduled anew, which makes its earlier heap entries stale
    // without a search for them.
    uint32_t token = 0;  // version of its scheduled event
    uint64_t order = 0;  // creation order: ties and update order
    // `from` is read from the target when the tween starts, except for value tweens, whose builder
    // fills it. For a relative tween `to` holds amounts until then and end values afterwards.
    float from[4] = {0, 0, 0, 0}, to[4] = {0, 0, 0, 0};
    Ref<Object> target;
    int32_t frame = -1;  // sprite frames: the one shown
    Kind kind = Kind::Call;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    uint8_t clock = 0;  // 0 game clock, 1 real time
    // Bit j covers component j: 1, 2 and 4 for x, y and z, and for a colour 8 for alpha as well.
    uint8_t axes = 0;   // which components are written
    State state = State::Free;
    uint16_t flags = 0;
};

struct SeqItem {
    double at = 0;
    double span = 0;  // a tween's delay plus all its plays
    // The generation is kept beside the index so that a record reused for another tween is not
    // taken for this item.
    uint32_t index = kNone, gen = 0;
    int32_t call = -1;  // >= 0: a callback
};

// A moment in one play of a sequence at which something fires. Lock builds the sorted list of them
// once, when the sequence starts.
struct Mark {
    double t;
    uint32_t item;
    uint8_t kind;  // 0 start of a tween, 1 its end, 2 a callback
};
enum : uint8_t { kMarkStart = 0, kMarkEnd = 1, kMarkCall = 2 };

// The rest: callbacks, frames, names, sequence contents. Capacities survive reuse.
struct Cold {
    std::function<void()> onStart, onUpdate, onComplete;
    std::function<void(float)> onValue;
    std::vector<SpritePtr> frames;
    std::string id;
    // sequences
    std::vector<SeqItem> items;
    std::vector<std::function<void()>> calls;
    std::vector<Mark> marks;
    double end = 0;        // while building: where Append goes
    double lastStart = 0;  // while building: where Join goes
    double length = 0;     // one play, fixed when it starts
    int64_t loop = 0;      // playhead: the loop it is in,
    uint32_t mark = 0;     // the next mark of that loop,
    bool entered = false;  // whether that loop has begun
};

// Stable addresses: callbacks may create tweens while a record is in use.
template <class T>
class Chunks {
  public:
    static constexpr uint32_t kSize = 256;
    T& operator[](uint32_t i) { return chunks_[i / kSize][i % kSize]; }
    const T& operator[](uint32_t i) const { return chunks_[i / kSize][i % kSize]; }
    uint32_t size() const { return size_; }
    // Adds a block of 256 records when the last one is full. The vector may move its block
    // pointers as it grows, but the records stay put, so references held across a callback remain
    // good.
    uint32_t Grow() {
        if (size_ % kSize == 0) chunks_.push_back(std::make_unique<T[]>(kSize));
        return size_++;
    }
    void Reset() {
        chunks_.clear();
        size_ = 0;
    }

  private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    uint32_t size_ = 0;
};

struct HeapEntry {
    double at;
    uint64_t order;
    uint32_t index, gen, token;
};
// std heap functions build a max-heap: "less" means later. A type, not a function, so it inlines.
struct LaterThan {
    // Entries at the same time come out in creation order, which makes the order of simultaneous
    // callbacks repeatable.
    bool operator()(const HeapEntry& a, const HeapEntry& b) const {
        return a.at != b.at ? a.at > b.at : a.order > b.order;
    }
};
constexpr LaterThan Later{};

// Brings an angle into the range above -180 up to and including 180: 350 becomes -10, 270 becomes
// -90 and -180 becomes 180.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Without a current engine this is null; with one, the manager is made on first use.
TweenManager* CurrentManager() {
    return Engine::HasCurrent() ? &TweenManager::Of(Engine::Current()) : nullptr;
}
}  // namespace

// Holds the records, which stay in `hot` and `cold` under one shared index. A record goes from
// Alive to Killed when its tween ends, then to Free, and from there back to a pool for the next
// Alloc. Killing marks it at once, while freeing waits until no walk or callback is using it.
struct TweenManager::Impl {
    TweenManager* owner = nullptr;
    Chunks<Hot> hot;
    Chunks<Cold> cold;
    // Sequences recycle their own records, whose item lists keep their capacity.
    std::vector<uint32_t> freeList, freeSequences, pendingFree, active, dirty;
    std::vector<HeapEntry> heap[2];
    // Where each clock stands, game time first and real time second. They move forward when a step
    // has finished, so during a step they still hold its beginning.
    double clock[2] = {0, 0};
    double stepDt[2] = {0, 0};
    // The moment on each clock that running callbacks stand for. It has meaning only while
    // `dispatching` is set.
    double dispatchAt[2] = {0, 0};
    bool stepping = false;
    bool dispatching = false;
    // How many callbacks are running inside one another. Clear looks at it, so that it does not
    // recycle a record whose callback has yet to return.
    int callbackDepth = 0;
    uint64_t nextOrder = 0;

    // ---- records

    bool Alive(uint32_t i, uint32_t gen) const {
        // The generation rejects handles to an earlier life of the record, and the state rejects a
        // tween that was killed but not yet freed.
        return i < hot.size() && hot[i].gen == gen && hot[i].state == State::Alive;
    }
    Hot* Get(const Tween& t) { return Alive(t.index(), t.generation()) ? &hot[t.index()] : nullptr; }

    // The clock time a tween made now starts at: inside a callback, the moment that callback stands
    // for; inside a delayed call or a resumed routine, the moment that stood for; otherwise the
    // engine's time (which is already this frame's end during the updates).
    double Now(int c) const {
        if (dispatching) return dispatchAt[c];
        double t = clock[c];
        if (Engine::HasCurrent()) {
            Engine& e = Engine::Current();
            // The engine's time counts only when this manager is the one the current engine owns;
            // a manager stepped separately goes by its own clock. Taking the later of the two
            // keeps a new tween from starting in the past.
            if (e.FindService<TweenManager>() == owner) t = std::max(t, c ? e.time().unscaledTime : e.LogicalTime());
        }
        return t;
    }

    // Takes a pooled record if there is one and grows both arrays together otherwise, as they
    // share the index. The tween is set to begin now on the game clock and marked dirty, so the
    // next flush schedules it with whatever delay and loops were set in between.
    uint32_t Alloc(Kind kind, Object* target, float duration) {
        uint32_t i;
        auto& pool = kind == Kind::Sequence && !freeSequences.empty() ? freeSequences : freeList;
        if (!pool.empty()) {
            i = pool.back();
            pool.pop_back();
        } else {
            i = hot.Grow();
            cold.Grow();
        }
        Hot& h = hot[i];
        // Clears flags, parent and token from the previous life. The new generation below makes
        // old handles and old heap entries fail their checks.
        h = Hot{};
        h.kind = kind;
        h.gen = NextGen();
        h.state = State::Alive;
        h.order = nextOrder++;
        h.target = Ref<Object>(target);
        // Negative, infinite and NaN durations become 0: such a tween reaches its end as soon as
        // it starts.
        h.duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
        h.startAt = Now(0);
        active.push_back(i);
        MarkDirty(i);
        return i;
    }

    // The flag keeps a record from being listed twice, however many setters touch it before the
    // next flush.
    void MarkDirty(uint32_t i) {
        Hot& h = hot[i];
        if (h.flags & kDirty) return;
        h.flags |= kDirty;
        dirty.push_back(i);
    }

    // Marks a record (and a sequence's tweens) dead; it is recycled at the next step.
    void KillSilently(uint32_t i) {
        // Runs no callbacks, and does nothing to a tween that has already ended. The tweens of a
        // sequence die with it, since nothing else would drive them.
        Hot& h = hot[i];
        if (h.state != State::Alive) return;
        h.state = State::Killed;
        if (h.kind == Kind::Sequence)
            for (auto& it : cold[i].items)
                if (it.call < 0 && Alive(it.index, it.gen)) hot[it.index].state = State::Killed;
    }

    // Empties a record and, for a sequence, those of its tweens that still belong to it. They are
    // freed from here because a step drops owned tweens from the active list. The clear calls keep
    // the vectors' capacity for the next use.
    void Free(uint32_t i) {
        Hot& h = hot[i];
        Cold& c = cold[i];
        if (h.kind == Kind::Sequence)
            for (auto& it : c.items)
                if (it.call < 0 && it.index < hot.size() && hot[it.index].gen == it.gen &&
                    hot[it.index].parent == i && hot[it.index].state != State::Free)
                    Free(it.index);
        c.onStart = nullptr;
        c.onUpdate = nullptr;
        c.onComplete = nullptr;
        c.onValue = nullptr;
        c.frames.clear();
        c.id.clear();
        c.items.clear();
        c.calls.clear();
        c.marks.clear();
        c.end = c.lastStart = c.length = 0;
        c.loop = 0;
        c.mark = 0;
        c.entered = false;
        // The kind is left as it is, because Recycle chooses the pool by it.
        h.state = State::Free;
        h.parent = kNone;
        h.target.reset();
        // During a step the active list may still contain this index. Reusing it at once could
        // list the record twice, so it waits until the walk is over.
        if (stepping)
            pendingFree.push_back(i);
        else
            Recycle(i);
    }

    void Recycle(uint32_t i) { (hot[i].kind == Kind::Sequence ? freeSequences : freeList).push_back(i); }

    // True when a target was set and has since been destroyed. A tween that was given no target is
    // not affected.
    bool TargetGone(const Hot& h) const { return !h.target.IsNull() && !h.target.get(); }

    template <class F>
    void Fire(F& f) {
        if (!f) return;
        ++callbackDepth;
        // Delayed calls and routines started here count from this callback's moment too.
        if (dispatching && Engine::HasCurrent() && Engine::Current().FindService<TweenManager>() == owner) {
            Engine::LogicalTimeScope scope(Engine::Current(), dispatchAt[0]);
            f();
        } else {
            f();
        }
        --callbackDepth;
    }
    // A one-shot callback leaves its record before it runs, so it cannot fire twice and may replace
    // itself safely.
    void FireOnce(std::function<void()>& slot) {
        if (!slot) return;
        std::function<void()> f = std::move(slot);
        slot = nullptr;
        Fire(f);
    }

    // ---- plain tweens

    double Total(const Hot& h) const { return h.loops < 0 ? kInf : double(h.duration) * h.loops; }
    // The delay counts once, before the first play: a delay of 0.5 s and 3 loops of 2 s span 6.5
    // s. Endless tweens give infinity.
    double Span(const Hot& h) const { return h.delay + Total(h); }

    // A yoyo with an even number of plays ends where it began: 2 loops end at 0, 3 loops at 1.
    float EndProgress(const Hot& h) const {
        return h.loopType == LoopType::Yoyo && h.loops > 0 && h.loops % 2 == 0 ? 0.f : 1.f;
    }

    // Progress through the current play (0 to 1) and its direction, for a body position that lies
    // inside the plays. One division: it is most of the cost of a step.
    void LoopPhase(const Hot& h, double body, double& t, bool& back) const {
        // The duration must be above zero. With a duration of 1, body 2.5 gives play 2 and t =
        // 0.5, forwards; body 1.25 gives play 1 and t = 0.25, which a yoyo runs backwards.
        double q = body / h.duration;
        double k = std::floor(q);
        t = std::clamp(q - k, 0.0, 1.0);
        back = h.loopType == LoopType::Yoyo && (int64_t(k) & 1);
    }

    // Runs once, at the start rather than at creation, so the tween begins from wherever its
    // target is by then. The caller makes sure the target still exists, and the kind tells which
    // type it has. For the shortest way, a turn from 350 to 10 has a wrapped difference of 20, so
    // it starts from -10; relative and full-turn rotations keep the angle as read.
    void ReadStart(uint32_t i) {
        Hot& h = hot[i];
        Object* o = h.target.get();
        auto set3 = [&](Vec3 v) {
            h.from[0] = v.x;
            h.from[1] = v.y;
            h.from[2] = v.z;
        };
        switch (h.kind) {
            case Kind::Move:
                set3(static_cast<GameObject*>(o)->position());
                break;
            case Kind::LocalMove:
                set3(static_cast<GameObject*>(o)->localPosition());
                break;
            case Kind::AnchorPos:
                set3(static_cast<GameObject*>(o)->anchoredPosition());
                break;
            case Kind::Scale:
                set3(static_cast<GameObject*>(o)->localScale);
                break;
            case Kind::Rotate: {
                auto* g = static_cast<GameObject*>(o);
                // Only the z angle is in world space here; x and y are the local ones, and Write
                // puts them back the same way.
                set3({g->localEulerAngles.x, g->localEulerAngles.y, g->worldRotationZ()});
                break;
            }
            case Kind::LocalRotate:
                set3(static_cast<GameObject*>(o)->localEulerAngles);
                break;
            case Kind::Fade:
                h.from[0] = static_cast<Graphic*>(o)->color.a;
                break;
            case Kind::Color: {
                Color c = static_cast<Graphic*>(o)->color;
                h.from[0] = c.r, h.from[1] = c.g, h.from[2] = c.b, h.from[3] = c.a;
                break;
            }
            default:
                break;
        }
        // Turns the amounts into end values: from 10 by 5 becomes an end of 15. Doing it twice
        // would add the start twice, which is why SetRelative is refused after the start.
        if (h.flags & kRelative)
            for (int j = 0; j < 4; ++j)
                if (h.axes & (1 << j)) h.to[j] += h.from[j];
        // The shortest way: start from the angle equal to the current one that lies nearest the
        // end, so the end lands exactly on the angle asked for.
        if ((h.kind == Kind::Rotate || h.kind == Kind::LocalRotate) && !(h.flags & (kFullTurns | kRelative)))
            for (int j = 0; j < 3; ++j)
                if (h.axes & (1 << j)) h.from[j] = h.to[j] - WrapDegrees(h.to[j] - h.from[j]);
    }

    // `e` is the eased progress that most kinds use. Sprite frames ignore it and work from `body`
    // and `done`, so easing has no effect on them.
    void Write(uint32_t i, Object* o, float e, double body, bool done) {
        Hot& h = hot[i];
        // At progress 1 and 0 the stored values are returned as they are, so the end is hit
        // exactly and not through a rounded sum. Values beyond 0 and 1 extrapolate, as the Back
        // curves need.
        auto v = [&](int j) {
            if (e == 1.f) return h.to[j];
            if (e == 0.f) return h.from[j];
            return h.from[j] + (h.to[j] - h.from[j]) * e;
        };
        // Components outside the mask keep what the object has now, so a tween of x and another of
        // y can run on one object without undoing each other.
        auto mix = [&](Vec3 cur) {
            if (h.axes & 1) cur.x = v(0);
            if (h.axes & 2) cur.y = v(1);
            if (h.axes & 4) cur.z = v(2);
            return cur;
        };
        switch (h.kind) {
            case Kind::Move: {
                auto* g = static_cast<GameObject*>(o);
                // When all three components are written the current position is not needed, and
                // reading it is skipped.
                g->SetPosition(mix(h.axes == 7 ? Vec3{} : g->position()));
                break;
            }
            case Kind::LocalMove: {
                auto* g = static_cast<GameObject*>(o);
                g->SetLocalPosition(mix(h.axes == 7 ? Vec3{} : g->localPosition()));
                break;
            }
            case Kind::AnchorPos: {
                auto* g = static_cast<GameObject*>(o);
                g->SetAnchoredPosition(mix(g->anchoredPosition()).xy());
                break;
            }
            case Kind::Scale: {
                auto* g = static_cast<GameObject*>(o);
                g->localScale = mix(g->localScale);
                break;
            }
            case Kind::Rotate: {
                auto* g = static_cast<GameObject*>(o);
                // The z given here is a placeholder: it is dropped, and z is set below through the
                // world rotation, if the mask asks for it.
                Vec3 r = mix({g->localEulerAngles.x, g->localEulerAngles.y, 0});
                g->localEulerAngles.x = r.x;
                g->localEulerAngles.y = r.y;
                if (h.axes & 4) g->SetWorldRotationZ(v(2));
                break;
            }
            case Kind::LocalRotate: {
                auto* g = static_cast<GameObject*>(o);
                g->localEulerAngles = mix(g->localEulerAngles);
                break;
            }
            case Kind::Fade:
                static_cast<Graphic*>(o)->color.a = v(0);
                break;
            case Kind::Color:
                static_cast<Graphic*>(o)->color = {v(0), v(1), v(2), v(3)};
                break;
            case Kind::Value: {
                float x = v(0);
                Cold& c = cold[i];
                if (c.onValue) {
                    // Counted here because Fire calls functions without arguments. The callback
                    // may kill this tween, so DrivePlain checks again after Write.
                    ++callbackDepth;
                    c.onValue(x);
                    --callbackDepth;
                }
                break;
            }
            case Kind::Frames: {
                Cold& c = cold[i];
                int n = int(c.frames.size());
                if (n == 0) break;
                int f;
                // At the end the last frame stays, or the first one after an even number of yoyo
                // plays. LoopPhase cannot be used for this, as it would report the beginning of
                // the next play.
                if (done)
                    f = EndProgress(h) == 1.f ? n - 1 : 0;
                else {
                    double t;
                    bool back;
                    LoopPhase(h, body, t, back);
                    // Frame boundaries are exact times; a tiny margin keeps summed steps on them.
                    f = int(std::floor(t * n + 1e-6));
                    // t can be 1 after rounding, which would give index n. With 4 frames, t = 0.25
                    // shows frame 1, and frame 2 when the play runs backwards.
                    f = std::clamp(f, 0, n - 1);
                    if (back) f = n - 1 - f;
                }
                // The sprite is set only when the frame changes. The stored index starts at -1, so
                // the first frame is always set.
                if (f != h.frame) {
                    h.frame = f;
                    static_cast<Graphic*>(o)->SetSprite(c.frames[f]);
                }
                break;
            }
            default:
                break;
        }
    }

    // Brings a plain tween to `pos` seconds after its startAt (delay included). Top-level tweens
    // start and complete here; tweens of a sequence only take their values (the sequence fires
    // their start and end).
    void DrivePlain(uint32_t i, double pos) {
        Hot& h = hot[i];
        // Kept to tell after each callback whether the record still holds this same tween, since a
        // callback may have killed it.
        const uint32_t gen = h.gen;
        Object* o = h.target.get();
        // A destroyed target ends the tween quietly, without its OnComplete.
        if (!o && !h.target.IsNull()) {
            KillSilently(i);
            return;
        }
        if (!(h.flags & kStarted)) {
            // A tween in a sequence waits for its start mark, where FireMark calls Start; reaching
            // the time is not enough.
            if (pos < h.delay - kEps || h.parent != kNone) return;
            Start(i);
            if (!Alive(i, gen)) return;
            o = h.target.get();
            if (!o && !h.target.IsNull()) {  // OnStart destroyed it
                KillSilently(i);
                return;
            }
        }
        // Seconds since the delay ran out. The tolerance below lets a step that ends a hair before
        // the last moment count as the end.
        double body = std::max(0.0, pos - h.delay);
        double total = Total(h);
        bool done = body >= total - kEps;
        float e;
        if (done)
            e = EndProgress(h);
        else if (h.duration <= 0)
            e = 1;
        else {
            double t;
            bool back;
            LoopPhase(h, body, t, back);
            e = Evaluate(h.ease, float(back ? 1 - t : t));
        }
        // The value is written before OnUpdate runs, so that callback sees the target as it is at
        // this moment.
        Write(i, o, e, body, done);
        if (!Alive(i, gen)) return;
        if (h.flags & kHasUpdate) Fire(cold[i].onUpdate);
        // A top-level tween ends itself here. One in a sequence stays alive, because a later loop
        // may play it again.
        if (done && h.parent == kNone && Alive(i, gen)) Finish(i);
    }

    // Start values are read before OnStart runs, so what that callback does to the target does not
    // shift them. The flag is also set first, so delay and loops can no longer be changed from
    // inside it.
    void Start(uint32_t i) {
        Hot& h = hot[i];
        ReadStart(i);
        h.flags |= kStarted;
        FireOnce(cold[i].onStart);
    }

    // The flag tells Complete that OnComplete is already running, so a completing kill from inside
    // it does not drive the tween to its end again.
    void Finish(uint32_t i) {
        Hot& h = hot[i];
        const uint32_t gen = h.gen;
        h.flags |= kCompleting;
        FireOnce(cold[i].onComplete);
        if (Alive(i, gen)) KillSilently(i);
    }

    // ---- sequences

    void Lock(uint32_t i) {
        Hot& h = hot[i];
        Cold& c = cold[i];
        // Begins with the build position rather than zero, so an interval appended after the last
        // item counts in the length.
        double len = c.end;
        c.marks.clear();
        for (uint32_t k = 0; k < c.items.size(); ++k) {
            const SeqItem& it = c.items[k];
            len = std::max(len, it.at + it.span);
            if (it.call >= 0) {
                c.marks.push_back({it.at, k, kMarkCall});
            } else {
                // A tween placed at 1 s with a delay of 0.5 s and a play of 2 s starts at 1.5 s
                // and ends at 3.5 s.
                c.marks.push_back({it.at + hot[it.index].delay, k, kMarkStart});
                c.marks.push_back({it.at + it.span, k, kMarkEnd});
            }
        }
        // At equal times items go in the order they were added, and a tween's start goes before
        // its end, which an instant tween depends on. std::sort does not keep equal elements in
        // order, so the comparison has to settle ties itself.
        std::sort(c.marks.begin(), c.marks.end(), [](const Mark& a, const Mark& b) {
            if (a.t != b.t) return a.t < b.t;
            if (a.item != b.item) return a.item < b.item;
            return a.kind < b.kind;
        });
        c.length = len;
        if (len < 1e-6) h.loops = 1;  // an (almost) empty play cannot repeat
        h.duration = float(len);
        c.loop = 0;
        c.mark = 0;
        c.entered = false;
    }

    // Puts every started tween of the sequence where the sequence's time `local` (in one play) puts it.
    void ApplyChildren(uint32_t i, double local) {
        // Tweens not yet started are passed over, since their start values have not been read.
        Cold& c = cold[i];
        const uint32_t gen = hot[i].gen;
        for (auto& it : c.items) {
            if (it.call >= 0 || !Alive(it.index, it.gen)) continue;
            Hot& ch = hot[it.index];
            if (!(ch.flags & kStarted)) continue;
            // The position within the tween's own span, delay included: 0 before its turn, the
            // full span after it.
            double cp = std::clamp(local - it.at, 0.0, it.span);
            // A tween resting at either end is not written again. This lets a later tween of the
            // same property take over without the finished one overwriting it at every step.
            if (cp == ch.lastPos) continue;
            ch.lastPos = cp;
            DrivePlain(it.index, cp);
            if (!Alive(i, gen)) return;
        }
    }

    void FireMark(uint32_t i, const Mark& m, bool back) {
        Cold& c = cold[i];
        const SeqItem it = c.items[m.item];
        if (m.kind == kMarkCall) {
            // Callbacks placed in a sequence fire in both directions of a yoyo and in every loop.
            Fire(c.calls[it.call]);
            return;
        }
        // Starts and ends of tweens count only while the sequence plays forwards. An item killed
        // on its own is left out, and the rest of the sequence goes on.
        if (back || !Alive(it.index, it.gen)) return;
        Hot& ch = hot[it.index];
        if (m.kind == kMarkStart) {
            if (ch.flags & kStarted) return;
            if (TargetGone(ch)) {
                KillSilently(it.index);
                return;
            }
            Start(it.index);
            if (!Alive(it.index, it.gen)) return;
            // Puts the target at the start value straight away. Recording the position keeps
            // ApplyChildren from writing the same value again.
            ch.lastPos = ch.delay;
            DrivePlain(it.index, ch.delay);
        } else {
            // Fired without leaving the record, because the end mark comes round again in every
            // forward loop. OnStart, by contrast, runs only the first time.
            Fire(cold[it.index].onComplete);
        }
    }

    // Backwards the play is mirrored: in a play of 3 s a mark at 1 s is passed after 2 s.
    double MarkTime(const Cold& c, const Mark& m, bool back) const { return back ? c.length - m.t : m.t; }

    // Brings a sequence to `pos` seconds after its startAt, crossing its marks in order.
    void DriveSeq(uint32_t i, double pos) {
        // Moves the playhead (loop, next mark) forward until the next thing due lies after `pos`,
        // so one long step still fires every mark in order. With a length of 2 s and 2 loops, 3 s
        // passes all marks of loop 0, enters loop 1 at 2 s, and stops 1 s into it. The record is
        // tested after each call that may run a callback, as the sequence may have been killed
        // there.
        Hot& h = hot[i];
        Cold& c = cold[i];
        const uint32_t gen = h.gen;
        if (TargetGone(h)) {
            KillSilently(i);
            return;
        }
        if (!(h.flags & kStarted)) {
            if (pos < h.delay - kEps) return;
            // The contents are fixed from here on: Building refuses additions once the started
            // flag is set.
            Lock(i);
            h.flags |= kStarted;
            FireOnce(c.onStart);
            if (!Alive(i, gen)) return;
        }
        const double len = c.length;
        const bool finite = h.loops >= 0;
        double q = std::max(0.0, pos - h.delay);
        // Keeps a long step from running past the last play.
        if (finite) q = std::min(q, len * h.loops);
        for (;;) {
            double base = double(c.loop) * len;
            bool back = h.loopType == LoopType::Yoyo && (c.loop & 1);
            if (!c.entered) {
                // A restart needs no rewind of its own: every mark and the final application put
                // each tween where the loop-local time puts it, at its start value before its turn.
                if (base > q + kEps) break;
                c.entered = true;
                c.mark = 0;
                continue;
            }
            if (c.mark < c.marks.size()) {
                const Mark m = back ? c.marks[c.marks.size() - 1 - c.mark] : c.marks[c.mark];
                double mt = base + (back ? len - m.t : m.t);
                if (mt > q + kEps) break;
                // Moved on before the mark fires. If its callback completes this sequence, the
                // nested drive continues with the next mark instead of firing this one again.
                ++c.mark;
                // The tweens are brought to the mark's own time first, so its callback sees them
                // as they stand at that moment and not at the end of the step.
                ApplyChildren(i, m.t);
                if (!Alive(i, gen)) return;
                FireMark(i, m, back);
                if (!Alive(i, gen)) return;
                continue;
            }
            if (base + len > q + kEps) break;
            ApplyChildren(i, back ? 0 : len);
            if (!Alive(i, gen)) return;
            ++c.loop;
            c.entered = false;
            // The last play is over: one final OnUpdate with the end values in place, then
            // OnComplete.
            if (finite && c.loop >= h.loops) {
                Fire(c.onUpdate);
                if (Alive(i, gen)) Finish(i);
                return;
            }
        }
        // What is left after the last mark passed is the time inside the current loop, mirrored
        // when that loop runs backwards.
        double u = std::clamp(q - double(c.loop) * len, 0.0, len);
        bool back = h.loopType == LoopType::Yoyo && (c.loop & 1);
        ApplyChildren(i, back ? len - u : u);
        if (!Alive(i, gen)) return;
        Fire(c.onUpdate);
    }

    void Drive(uint32_t i, double pos) {
        if (hot[i].kind == Kind::Sequence)
            DriveSeq(i, pos);
        else
            DrivePlain(i, pos);
    }

    // ---- scheduling

    // The clock time of the next moment at which something fires (a start, a sequence mark, the end).
    double NextEvent(uint32_t i) const {
        // A started plain tween has one event left, its end; the values in between are written in
        // the second part of Step. A sequence reports its next mark: with a length of 2 s, in loop
        // 1 with a mark at 0.5 s, that is 2.5 s after the delay.
        const Hot& h = hot[i];
        if (!(h.flags & kStarted)) return h.startAt + h.delay;
        if (h.kind != Kind::Sequence) return h.loops < 0 ? kInf : h.startAt + h.delay + Total(h);
        const Cold& c = cold[i];
        if (h.loops >= 0 && c.loop >= h.loops) return kInf;
        double base = double(c.loop) * c.length;
        double at;
        if (!c.entered)
            at = base;
        else if (c.mark < c.marks.size()) {
            bool back = h.loopType == LoopType::Yoyo && (c.loop & 1);
            const Mark& m = back ? c.marks[c.marks.size() - 1 - c.mark] : c.marks[c.mark];
            at = base + MarkTime(c, m, back);
        } else
            at = base + c.length;
        return h.startAt + h.delay + at;
    }

    // An entry is void when the record was reused, the tween ended, a sequence took it over, or it
    // has been scheduled again since.
    bool Stale(const HeapEntry& e) const {
        const Hot& h = hot[e.index];
        return h.gen != e.gen || h.state != State::Alive || h.parent != kNone || h.token != e.token;
    }

    void FlushDirty() {
        for (size_t k = 0; k < dirty.size(); ++k) {
            uint32_t i = dirty[k];
            Hot& h = hot[i];
            if (!(h.flags & kDirty)) continue;
            h.flags &= ~kDirty;
            // Tweens in a sequence get no entry of their own, because the sequence's marks stand
            // for their starts and ends.
            if (h.state != State::Alive || h.parent != kNone) continue;
            // Any entry still in the heap for this tween becomes stale here, before the new one is
            // pushed with the raised token.
            ++h.token;
            double at = NextEvent(i);
            if (at == kInf) continue;
            auto& heapc = heap[h.clock];
            heapc.push_back({at, h.order, i, h.gen, h.token});
            std::push_heap(heapc.begin(), heapc.end(), Later);
        }
        dirty.clear();
        // Killed tweens leave entries behind; sweep when they pile up.
        for (auto& heapc : heap)
            if (heapc.size() > 64 + 2 * active.size()) {
                std::erase_if(heapc, [this](const HeapEntry& e) { return Stale(e); });
                // Erasing from the middle breaks the heap order, so it is rebuilt.
                std::make_heap(heapc.begin(), heapc.end(), Later);
            }
    }

    // Stale entries are thrown away when they come to the front, which is cheaper than finding
    // them at the moment a tween is killed. The pointer holds until the heap changes.
    const HeapEntry* Top(int c) {
        auto& h = heap[c];
        while (!h.empty() && Stale(h.front())) {
            std::pop_heap(h.begin(), h.end(), Later);
            h.pop_back();
        }
        return h.empty() ? nullptr : &h.front();
    }

    // Places an event within the step as a share from 0 to 1, so that events of both clocks can be
    // compared. If the game clock moves 0.1 s and real time 0.2 s, 0.05 s in is 0.5 on the first
    // and 0.25 on the second, which therefore goes first. A clock that stands still gives 0.
    double Fraction(int c, double at) const {
        if (stepDt[c] <= 0) return 0;
        return std::clamp((at - clock[c]) / stepDt[c], 0.0, 1.0);
    }

    void Step(double dt, double udt) {
        // A callback that steps the manager is ignored, because the walk under way relies on the
        // active list and the clocks.
        if (stepping) return;
        stepping = true;
        stepDt[0] = std::max(0.0, dt);
        stepDt[1] = std::max(0.0, udt);
        const double end[2] = {clock[0] + stepDt[0], clock[1] + stepDt[1]};

        // Everything due in this step, earliest first, each at its own moment.
        FlushDirty();
        for (int guard = 0;; ++guard) {
            if (guard == kMaxEventsPerStep) {
                LogOnce(LogLevel::Error, "tween-runaway",
                        "tweens: more than 100000 events in one step (a callback that keeps making instant "
                        "tweens?)");
                break;
            }
            const HeapEntry* best = nullptr;
            int bc = 0;
            double bestFrac = 0;
            for (int c = 0; c < 2; ++c) {
                const HeapEntry* e = Top(c);
                if (!e || e->at > end[c] + kEps) continue;
                double f = Fraction(c, e->at);
                if (!best || f < bestFrac || (f == bestFrac && e->order < best->order)) {
                    best = e;
                    bc = c;
                    bestFrac = f;
                }
            }
            if (!best) break;
            // Copied before the pop, since the pointer leads into the heap that is about to
            // change.
            HeapEntry ev = *best;
            std::pop_heap(heap[bc].begin(), heap[bc].end(), Later);
            heap[bc].pop_back();
            dispatchAt[bc] = ev.at;
            // The other clock is set to the same share of its own step, so a tween made in this
            // callback begins at a matching moment whichever clock it uses.
            dispatchAt[1 - bc] = clock[1 - bc] + bestFrac * stepDt[1 - bc];
            dispatching = true;
            Drive(ev.index, ev.at - hot[ev.index].startAt);
            dispatching = false;
            // A sequence may have more marks, and a tween that just started has an end to come, so
            // the next event is scheduled. If it falls within this step, the loop picks it up as
            // well.
            if (Alive(ev.index, ev.gen)) MarkDirty(ev.index);
            FlushDirty();
        }

        // Then every running tween to the end of the step, in creation order.
        dispatching = true;
        dispatchAt[0] = end[0];
        dispatchAt[1] = end[1];
        // Tweens made by callbacks during this walk lie beyond n0 and wait for the next step;
        // those made by the events above are already included.
        const size_t n0 = active.size();
        size_t w = 0;
        for (size_t r = 0; r < n0; ++r) {
            uint32_t i = active[r];
            Hot& h = hot[i];
            // A tween taken by a sequence leaves the active list for good, and its sequence drives
            // and frees it. The list is compacted in place as the walk goes on.
            if (h.state == State::Free || h.parent != kNone) continue;  // recycled, or now in a sequence
            if (h.state == State::Killed) {
                Free(i);
                continue;
            }
            active[w++] = i;
            // A tween that has not started is waiting for its start event and must not be written
            // yet.
            if (h.flags & kStarted) Drive(i, end[h.clock] - h.startAt);
        }
        // Tweens added during the walk are moved down behind the ones that were kept.
        for (size_t r = n0; r < active.size(); ++r) active[w++] = active[r];
        active.resize(w);
        dispatching = false;

        clock[0] = end[0];
        clock[1] = end[1];
        // The active list no longer refers to these records, so they can be given out again.
        for (uint32_t i : pendingFree) Recycle(i);
        pendingFree.clear();
        stepping = false;
    }

    void Clear() {
        // No callbacks run: everything is killed quietly, sequences with their tweens.
        for (uint32_t i = 0; i < hot.size(); ++i) KillSilently(i);
        if (stepping || callbackDepth > 0) return;  // recycled by the next step
        // Top-level records go first and take their tweens along; the second pass picks up any
        // that are left.
        for (uint32_t i = 0; i < hot.size(); ++i)
            if (hot[i].state != State::Free && hot[i].parent == kNone) Free(i);
        for (uint32_t i = 0; i < hot.size(); ++i)
            if (hot[i].state != State::Free) Free(i);
        active.clear();
        dirty.clear();
        heap[0].clear();
        heap[1].clear();
        freeList.clear();
        freeSequences.clear();
        pendingFree.clear();
        // The pools are rebuilt from scratch so that each index is in one of them exactly once.
        // Filled from the top, the list gives out index 0 first.
        for (uint32_t i = hot.size(); i-- > 0;) freeList.push_back(i);
    }

    // ---- operations on handles

    // One play of a sequence before it locks.
    double UnlockedLength(uint32_t i) const {
        // The same maximum that Lock computes, without building the marks, since items may still
        // be added.
        const Cold& c = cold[i];
        double len = c.end;
        for (auto& it : c.items) len = std::max(len, it.at + it.span);
        return len;
    }

    // Ends a tween at once as if its time had run out, with the callbacks still due on the way: a
    // start that has not happened yet, sequence marks not yet passed, and OnComplete.
    void Complete(uint32_t i) {
        Hot& h = hot[i];
        const uint32_t gen = h.gen;
        if (h.flags & kCompleting) {  // asked from its own OnComplete
            KillSilently(i);
            return;
        }
        if (h.parent != kNone) {
            // A tween inside a sequence: its end value and its OnComplete, then it leaves.
            if (TargetGone(h)) {
                KillSilently(i);
                return;
            }
            // It may be asked to end before its turn; its start values have to be read before its
            // end value can be written.
            if (!(h.flags & kStarted)) Start(i);
            if (!Alive(i, gen)) return;
            h.lastPos = Span(h);
            DrivePlain(i, Span(h));
            if (Alive(i, gen)) Finish(i);
            return;
        }
        if (h.loops < 0) {
            // Without end: finish the loop it is in.
            int64_t k = 0;
            if (h.flags & kStarted) {
                if (h.kind == Kind::Sequence)
                    k = cold[i].loop;
                else if (h.duration > 0)
                    k = int64_t(std::floor(std::max(0.0, Now(h.clock) - h.startAt - h.delay) / h.duration));
            }
            // With a play of 2 s, 5 s after the delay it is in play 2, so it gets 3 loops and ends
            // at 6 s. The count is capped to fit the field.
            h.loops = int32_t(std::min<int64_t>(k + 1, std::numeric_limits<int32_t>::max()));
        }
        // A sequence that has started has its length locked. One that has not is measured from its
        // items so far, because Lock runs only inside the drive below.
        double play = h.kind != Kind::Sequence ? h.duration
                      : (h.flags & kStarted)   ? cold[i].length
                                               : UnlockedLength(i);
        // Driving to the last moment takes the ordinary path, so starts, marks and the end fire in
        // their usual order and Finish closes the record.
        Drive(i, h.delay + play * h.loops);
        if (Alive(i, gen)) KillSilently(i);  // its target is gone: it ends without a call
    }

    void KillRecord(uint32_t i, bool complete) {
        if (complete)
            Complete(i);
        else
            KillSilently(i);
    }

    // Returns how many tweens were ended by this call. Without completion no callback can
    // interfere, so one scan over the records is enough.
    template <class Pred>
    int KillWhere(Pred pred, bool complete) {
        if (!complete) {
            int n = 0;
            for (uint32_t i = 0; i < hot.size(); ++i)
                if (hot[i].state == State::Alive && pred(i)) {
                    KillSilently(i);
                    ++n;
                }
            return n;
        }
        // Completions run callbacks that may kill or make tweens: pick first, then complete in
        // creation order whatever is still alive.
        std::vector<std::pair<uint64_t, Tween>> picked;
        // Handles are kept rather than bare indices, so a tween that an earlier completion killed
        // is recognised and passed over.
        for (uint32_t i = 0; i < hot.size(); ++i)
            if (hot[i].state == State::Alive && pred(i))
                picked.push_back({hot[i].order, Tween(i, hot[i].gen)});
        std::sort(picked.begin(), picked.end(), [](auto& a, auto& b) { return a.first < b.first; });
        int n = 0;
        for (auto& [o, t] : picked)
            if (Alive(t.index(), t.generation())) {
                Complete(t.index());
                ++n;
            }
        return n;
    }

    // Sequence building.
    bool Adopt(uint32_t s, const Tween& t, double at, const char* what) {
        // Moves a top-level tween into the sequence at time `at`. It then belongs to the sequence:
        // it takes over its clock, its startAt becomes a place inside the sequence, and an event
        // already scheduled for it no longer counts.
        Hot& sh = hot[s];
        if (!Building(s, what)) return false;
        Hot* ch = Get(t);
        if (!ch) return false;  // a tween that already ended (or a null target): nothing to add
        uint32_t ci = t.index();
        // A started tween has already read its start values and a nested sequence would need marks
        // of its own, so both are refused, as is a tween owned elsewhere.
        if (ci == s || ch->kind == Kind::Sequence || ch->parent != kNone || (ch->flags & kStarted)) {
            LogError(
                std::string("tweens: Sequence::") + what +
                " takes only a tween that has not started and is in no sequence (sequences do not nest)");
            return false;
        }
        Cold& c = cold[s];
        if (ch->loops < 0) {
            LogWarning("tweens: a tween without end inside a sequence plays once");
            ch->loops = 1;
        }
        ch->parent = s;
        ch->startAt = at;
        ch->clock = sh.clock;
        ++ch->token;
        SeqItem it;
        it.at = at;
        // Fixed at this point, which is why delay and loops of a tween can no longer be changed
        // once it is in a sequence.
        it.span = Span(*ch);
        it.index = ci;
        it.gen = ch->gen;
        c.items.push_back(it);
        c.lastStart = at;
        // After appending A (1 s) the end is 1. Joining B (2 s) places it at 0 beside A and moves
        // the end to 2, where the next appended tween goes.
        c.end = std::max(c.end, at + it.span);
        return true;
    }

    // A callback takes no time, but it moves the place for Join: a tween joined after it starts
    // together with it. The function is stored apart, and the item keeps its index.
    void AddCallback(uint32_t s, double at, std::function<void()> f, const char* what) {
        if (!Building(s, what)) return;
        Cold& c = cold[s];
        SeqItem it;
        it.at = at;
        it.call = int32_t(c.calls.size());
        c.calls.push_back(std::move(f));
        c.items.push_back(it);
        c.lastStart = at;
        c.end = std::max(c.end, at);
    }

    bool Building(uint32_t s, const char* what) {
        if (hot[s].flags & kStarted) {
            LogError(std::string("tweens: Sequence::") + what + " after the sequence started; ignored");
            return false;
        }
        return true;
    }

    // Timing may change only before a tween starts, and not once a sequence has taken it.
    Hot* Timing(const Tween& t, const char* what) {
        Hot* h = Get(t);
        if (!h) return nullptr;
        if ((h->flags & kStarted) || h->parent != kNone) {
            LogWarning(std::string("tweens: ") + what +
                       " on a tween that started or is in a sequence; ignored");
            return nullptr;
        }
        return h;
    }
};

// ---------------------------------------------------------------- manager

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {
    // Lets Now and Fire tell whether the current engine's time is the time this manager runs on.
    impl_->owner = this;
}
TweenManager::~TweenManager() = default;

// The first call adds the manager to the engine and hooks its step into the Animate phase. Later
// calls find the same one, so the step is hooked in once.
TweenManager& TweenManager::Of(Engine& e) {
    if (TweenManager* m = e.FindService<TweenManager>()) return *m;
    TweenManager& m = e.AddService<TweenManager>();
    e.AddSystem(Phase::Animate, [&m, &e] {
        const TimeState& t = e.time();
        m.StepFrame(t.frameStart, t.unscaledFrameStart, t.deltaTime, t.unscaledDeltaTime);
    });
    return m;
}

TweenManager* TweenManager::Find(const Engine& e) { return e.FindService<TweenManager>(); }

void TweenManager::Step(double dt, double unscaledDt) {
    impl_->Step(dt, unscaledDt);
}

// Sets both clocks to the engine's frame start before stepping, so they follow the engine's time
// instead of drifting with summed steps. Inside a step they are left alone, because the moments
// being handled are measured from them.
void TweenManager::StepFrame(double gameStart, double realStart, double dt, double unscaledDt) {
    if (!impl_->stepping) {
        impl_->clock[0] = gameStart;
        impl_->clock[1] = realStart;
    }
    impl_->Step(dt, unscaledDt);
}
void TweenManager::Clear() {
    impl_->Clear();
}

// Counts a sequence as one and leaves out the tweens inside it. Killed records can still be in the
// list, hence the test of the state.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t i : impl_->active) {
        const Hot& h = impl_->hot[i];
        if (h.state == State::Alive && h.parent == kNone) ++n;
    }
    return n;
}

// All records made so far, free ones included. Clear puts them back in the pool but does not
// shrink it.
int TweenManager::PoolSize() const {
    return int(impl_->hot.size());
}

// ---------------------------------------------------------------- handles

namespace {
// Null for an empty or ended handle, or when there is no current engine. The handle methods all go
// through this, so calling them on such a handle does nothing.
TweenManager::Impl* ImplOf(const Tween& t) {
    TweenManager* m = CurrentManager();
    if (!m) return nullptr;
    TweenManager::Impl& im = m->impl();
    return im.Get(t) ? &im : nullptr;
}
}  // namespace

// Allowed at any time. On a running tween the new curve applies from the next write, so the value
// may jump.
Tween Tween::SetEase(Ease e) const {
    if (auto* im = ImplOf(*this)) im->Get(*this)->ease = e;
    return *this;
}

Tween Tween::SetDelay(float s) const {
    if (auto* im = ImplOf(*this))
        if (Hot* h = im->Timing(*this, "SetDelay")) {
            // A negative or non-finite delay counts as 0. The start moves with the delay, so the
            // tween has to be scheduled again.
            h->delay = std::isfinite(s) ? std::max(0.f, s) : 0.f;
            im->MarkDirty(index_);
        }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (auto* im = ImplOf(*this))
        if (Hot* h = im->Timing(*this, "SetLoops")) {
            // Any negative count means without end, and 0 counts as one play.
            h->loops = loops < 0 ? -1 : std::max(1, loops);
            h->loopType = type;
            // An instant tween repeated without end would never finish and would have no length to
            // divide by, so it plays once. Lock does the same for a sequence with almost no
            // length.
            if (h->kind != Kind::Sequence && h->duration <= 0 && h->loops < 0) h->loops = 1;
            im->MarkDirty(index_);
        }
    return *this;
}

// The name can be changed at any time. Several tweens may share one, and KillById then ends them
// all.
Tween Tween::SetId(std::string id) const {
    if (auto* im = ImplOf(*this)) im->cold[index_].id = std::move(id);
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (auto* im = ImplOf(*this))
        if (Hot* h = im->Timing(*this, "SetUnscaled")) {
            int c = unscaled ? 1 : 0;
            if (h->clock != c) {
                // The time already waited carries over: a tween made 0.2 s ago on one clock gets a
                // start 0.2 s before now on the other.
                double waited = im->Now(h->clock) - h->startAt;
                h->clock = uint8_t(c);
                h->startAt = im->Now(c) - waited;
                im->MarkDirty(index_);
            }
        }
    return *this;
}

// Does nothing once the tween has started, because the amounts have been turned into end values by
// then. It works inside a sequence, since it does not change any times.
Tween Tween::SetRelative(bool relative) const {
    if (auto* im = ImplOf(*this))
        if (Hot* h = im->Get(*this); h && !(h->flags & kStarted)) {
            if (relative)
                h->flags |= kRelative;
            else
                h->flags &= ~kRelative;
        }
    return *this;
}

// Keeps the angles as given: with it a turn from 0 to 350 goes 350 degrees up, without it 10
// degrees down. Relative rotations go the full way in either case.
Tween Tween::SetFullTurns(bool fullTurns) const {
    if (auto* im = ImplOf(*this))
        if (Hot* h = im->Get(*this); h && !(h->flags & kStarted)) {
            if (fullTurns)
                h->flags |= kFullTurns;
            else
                h->flags &= ~kFullTurns;
        }
    return *this;
}

// Replaces an earlier callback. One set after the start is not called, since a tween starts once
// even when its sequence loops.
Tween Tween::OnStart(std::function<void()> f) const {
    if (auto* im = ImplOf(*this)) im->cold[index_].onStart = std::move(f);
    return *this;
}
// The flag is kept in step with the callback, because plain tweens test it instead of looking at
// the callback itself.
Tween Tween::OnUpdate(std::function<void()> f) const {
    if (auto* im = ImplOf(*this)) {
        Hot& h = *im->Get(*this);
        if (f)
            h.flags |= kHasUpdate;
        else
            h.flags &= ~kHasUpdate;
        im->cold[index_].onUpdate = std::move(f);
    }
    return *this;
}
// Replaces the callback set before, including the function given to DelayedCall. In a sequence it
// runs at the tween's end in each forward play.
Tween Tween::OnComplete(std::function<void()> f) const {
    if (auto* im = ImplOf(*this)) im->cold[index_].onComplete = std::move(f);
    return *this;
}

void Tween::Kill(bool complete) const {
    if (auto* im = ImplOf(*this)) im->KillRecord(index_, complete);
}

bool Tween::IsActive() const {
    return ImplOf(*this) != nullptr;
}

// The tween's own delay is left out. Gives 0 for an ended handle and -1 for an endless tween when
// loops are included. A sequence that has not started is measured from its items so far.
float Tween::Duration(bool includeLoops) const {
    auto* im = ImplOf(*this);
    if (!im) return 0;
    Hot& h = *im->Get(*this);
    double one = h.kind == Kind::Sequence && !(h.flags & kStarted) ? im->UnlockedLength(index_) : h.duration;
    if (!includeLoops) return float(one);
    return h.loops < 0 ? -1.f : float(one * h.loops);
}

// Places the tween where everything added so far ends, so it follows the longest item and not
// merely the last one.
Sequence Sequence::Append(Tween t) const {
    if (auto* im = ImplOf(*this)) im->Adopt(index_, t, im->cold[index_].end, "Append");
    return *this;
}
// Starts together with the item added last, whether that was appended, inserted or a callback.
Sequence Sequence::Join(Tween t) const {
    if (auto* im = ImplOf(*this)) im->Adopt(index_, t, im->cold[index_].lastStart, "Join");
    return *this;
}
// A negative time counts as 0. The end of the sequence moves only if the inserted tween reaches
// beyond it.
Sequence Sequence::Insert(float at, Tween t) const {
    if (auto* im = ImplOf(*this)) im->Adopt(index_, t, std::max(0.f, at), "Insert");
    return *this;
}
// Moves the end but not the place for Join, so a tween joined after an interval still starts with
// the last item.
Sequence Sequence::AppendInterval(float s) const {
    if (auto* im = ImplOf(*this); im && im->Building(index_, "AppendInterval"))
        im->cold[index_].end += std::max(0.f, s);
    return *this;
}
Sequence Sequence::AppendCallback(std::function<void()> f) const {
    if (auto* im = ImplOf(*this))
        im->AddCallback(index_, im->cold[index_].end, std::move(f), "AppendCallback");
    return *this;
}
Sequence Sequence::InsertCallback(float at, std::function<void()> f) const {
    if (auto* im = ImplOf(*this)) im->AddCallback(index_, std::max(0.f, at), std::move(f), "InsertCallback");
    return *this;
}
// A sequence has no target at first. With one, Kill and IsTweening find it by that object, and it
// ends without its OnComplete once the object is destroyed.
Sequence Sequence::SetTarget(Object* target) const {
    if (auto* im = ImplOf(*this)) im->Get(*this)->target = Ref<Object>(target);
    return *this;
}

// ---------------------------------------------------------------- builders

namespace {
TweenManager::Impl* Mgr() {
    TweenManager* m = CurrentManager();
    return m ? &m->impl() : nullptr;
}

Tween Make(Kind kind, Object* target, float duration, const float* to, int n, uint8_t axes,
           const char* what) {
    auto* im = Mgr();
    if (!im) return {};
    // Values, delayed calls and sequences have nothing to write to and may go without a target.
    // The other kinds would write through a null pointer, so they give an empty handle.
    if (!target && kind != Kind::Value && kind != Kind::Call && kind != Kind::Sequence) {
        LogWarning(std::string("tweens: ") + what + " without a target; nothing moves");
        return {};
    }
    uint32_t i = im->Alloc(kind, target, duration);
    Hot& h = im->hot[i];
    for (int j = 0; j < n; ++j) h.to[j] = to[j];
    h.axes = axes;
    return TweenManager::MakeHandle(i, h.gen);
}

Tween Make3(Kind kind, GameObject* go, Vec3 v, float d, uint8_t axes, const char* what) {
    float to[3] = {v.x, v.y, v.z};
    return Make(kind, go, d, to, 3, axes, what);
}
}  // namespace

namespace Tweens {
// Mask 7 covers x, y and z.
Tween Move(GameObject* go, Vec3 to, float d) {
    return Make3(Kind::Move, go, to, d, 7, "Move");
}
// The zeros for y and z are placeholders: mask 1 keeps them from being written.
Tween MoveX(GameObject* go, float x, float d) {
    return Make3(Kind::Move, go, {x, 0, 0}, d, 1, "MoveX");
}
Tween MoveY(GameObject* go, float y, float d) {
    return Make3(Kind::Move, go, {0, y, 0}, d, 2, "MoveY");
}
Tween LocalMove(GameObject* go, Vec3 to, float d) {
    return Make3(Kind::LocalMove, go, to, d, 7, "LocalMove");
}
Tween LocalMoveX(GameObject* go, float x, float d) {
    return Make3(Kind::LocalMove, go, {x, 0, 0}, d, 1, "LocalMoveX");
}
Tween LocalMoveY(GameObject* go, float y, float d) {
    return Make3(Kind::LocalMove, go, {0, y, 0}, d, 2, "LocalMoveY");
}
Tween MoveAxes(GameObject* go, Vec3 to, int axes, float d) {
    return Make3(Kind::Move, go, to, d, uint8_t(axes & 7), "MoveAxes");
}
Tween LocalMoveAxes(GameObject* go, Vec3 to, int axes, float d) {
    return Make3(Kind::LocalMove, go, to, d, uint8_t(axes & 7), "LocalMoveAxes");
}
Tween AnchorPos(GameObject* go, Vec2 to, float d) {
    return Make3(Kind::AnchorPos, go, to, d, 3, "AnchorPos");
}
Tween AnchorPosX(GameObject* go, float x, float d) {
    return Make3(Kind::AnchorPos, go, {x, 0, 0}, d, 1, "AnchorPosX");
}
Tween AnchorPosY(GameObject* go, float y, float d) {
    return Make3(Kind::AnchorPos, go, {0, y, 0}, d, 2, "AnchorPosY");
}
Tween Scale(GameObject* go, Vec3 to, float d) {
    return Make3(Kind::Scale, go, to, d, 7, "Scale");
}
Tween Scale(GameObject* go, float to, float d) {
    return Make3(Kind::Scale, go, {to, to, to}, d, 7, "Scale");
}
Tween Rotate(GameObject* go, Vec3 to, float d) {
    return Make3(Kind::Rotate, go, to, d, 7, "Rotate");
}
Tween LocalRotate(GameObject* go, Vec3 to, float d) {
    return Make3(Kind::LocalRotate, go, to, d, 7, "LocalRotate");
}

// Only alpha is tweened, kept in component 0, so the rest of the colour can be changed meanwhile.
// ColorTo writes all four components.
Tween Fade(Graphic* g, float alpha, float d) {
    return Make(Kind::Fade, g, d, &alpha, 1, 1, "Fade");
}

Tween ColorTo(Graphic* g, Color c, float d) {
    float to[4] = {c.r, c.g, c.b, c.a};
    return Make(Kind::Color, g, d, to, 4, 15, "ColorTo");
}

// The start value comes from the caller rather than from a target. It can be filled in after Make
// because a tween does not start before it is scheduled in a step. A target, if given, just ties
// the tween's life to that object.
Tween Value(float from, float to, float d, std::function<void(float)> update, Object* target) {
    Tween t = Make(Kind::Value, target, d, &to, 1, 1, "Value");
    if (auto* im = Mgr(); im && t.IsActive()) {
        im->hot[t.index()].from[0] = from;
        im->cold[t.index()].onValue = std::move(update);
    }
    return t;
}

// The wait is the tween's duration and the function its OnComplete, so a completing kill runs it
// at once, and a delay set on the handle is added to the wait.
Tween DelayedCall(float delay, std::function<void()> f, Object* target) {
    Tween t = Make(Kind::Call, target, delay, nullptr, 0, 0, "DelayedCall");
    if (auto* im = Mgr(); im && t.IsActive()) im->cold[t.index()].onComplete = std::move(f);
    return t;
}

// Each frame gets an equal share of the duration: 4 frames at 0.1 s make a play of 0.4 s. A time
// of zero or a non-finite one goes straight to the last frame.
Tween SpriteFrames(Graphic* g, std::vector<SpritePtr> frames, float secondsPerFrame) {
    if (frames.empty()) {
        LogWarning("tweens: SpriteFrames without frames; nothing shows");
        return {};
    }
    float spf = std::isfinite(secondsPerFrame) ? std::max(0.f, secondsPerFrame) : 0.f;
    Tween t = Make(Kind::Frames, g, spf * float(frames.size()), nullptr, 0, 0, "SpriteFrames");
    if (auto* im = Mgr(); im && t.IsActive()) im->cold[t.index()].frames = std::move(frames);
    return t;
}

// Starts empty with duration 0; the length is worked out from the items when it begins to play.
dul::Sequence Sequence() {
    auto* im = Mgr();
    if (!im) return {};
    uint32_t i = im->Alloc(Kind::Sequence, nullptr, 0);
    return TweenManager::MakeSequenceHandle(i, im->hot[i].gen);
}

// Matches this exact object. Tweens of a Graphic have the component as target, so asking with its
// GameObject does not find them; KillTree does. Null ends nothing rather than everything without a
// target.
int Kill(Object* target, bool complete) {
    auto* im = Mgr();
    if (!im || !target) return 0;
    Ref<Object> r(target);
    return im->KillWhere([&](uint32_t i) { return im->hot[i].target == r; }, complete);
}

int KillTree(GameObject* go, bool complete, bool includeChildren) {
    auto* im = Mgr();
    if (!im || !go) return 0;
    std::vector<Ref<Object>> targets;
    std::function<void(GameObject*)> gather = [&](GameObject* g) {
        targets.emplace_back(g);
        // Fades, colours and sprite frames target components, so these are gathered beside the
        // object itself. The whole list is made before anything is ended, since completions run
        // callbacks that may change the hierarchy.
        for (auto& c : g->components()) targets.emplace_back(c.get());
        if (includeChildren)
            for (auto* ch : g->children()) gather(ch);
    };
    gather(go);
    return im->KillWhere(
        [&](uint32_t i) {
            const Ref<Object>& t = im->hot[i].target;
            if (t.IsNull()) return false;
            return std::find(targets.begin(), targets.end(), t) != targets.end();
        },
        complete);
}

// An empty name is turned away, because tweens without a name have an empty one and would all
// match.
int KillById(const std::string& id, bool complete) {
    auto* im = Mgr();
    if (!im || id.empty()) return 0;
    return im->KillWhere([&](uint32_t i) { return im->cold[i].id == id; }, complete);
}

// Also true while a tween waits for its delay or its turn in a sequence.
bool IsTweening(Object* target) {
    auto* im = Mgr();
    if (!im || !target) return false;
    Ref<Object> r(target);
    for (uint32_t i = 0; i < im->hot.size(); ++i)
        if (im->hot[i].state == State::Alive && im->hot[i].target == r) return true;
    return false;
}
}  // namespace Tweens

}  // namespace dul
