/*
 * Loads keyframe clips from JSON and plays them onto a game object and the objects below it.
 * Reading turns each track into time-ordered keys and drops tracks left without any, which lets
 * sampling index keys without checking for emptiness. Play, SetTime and Update each settle the
 * current time first and then hand it to Sample, which asks Target for each track's object and
 * writes the track's value at that time. Target looks the objects up once and keeps them in a list
 * parallel to the clip's tracks, until Play or a changed track count forces a new lookup.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/graphic.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/canvas_group.h"

namespace dul {

DUL_REGISTER(Animation) {
    t.field("clip", &Animation::clip)
        .field("playOnStart", &Animation::playOnStart)
        .field("playOnEnable", &Animation::playOnEnable)
        .field("speed", &Animation::speed)
        .field("useUnscaledTime", &Animation::useUnscaledTime)
        .method("Play", &Animation::Play)
        .method("Stop", &Animation::Stop);
}

namespace {

// Searched both ways: the clip reader goes from name to property, PropertyName goes back for log
// text. The reader's "unknown property" message spells these names out by hand, so a new entry has
// to be added there too.
const std::pair<const char*, AnimProperty> kProperties[] = {
    {"pos.x", AnimProperty::PosX},         {"pos.y", AnimProperty::PosY},
    {"anchoredPos.x", AnimProperty::AnchoredX}, {"anchoredPos.y", AnimProperty::AnchoredY},
    {"scale.x", AnimProperty::ScaleX},     {"scale.y", AnimProperty::ScaleY},
    {"scale", AnimProperty::Scale},        {"rot.z", AnimProperty::RotZ},
    {"alpha", AnimProperty::Alpha},        {"active", AnimProperty::Active},
    {"sprite", AnimProperty::Sprite},
};

// "constant" and "step" are two spellings of the same ease. The bad-ease message for keys repeats
// this list by hand.
const std::pair<const char*, AnimEase> kEases[] = {
    {"linear", AnimEase::Linear},     {"in", AnimEase::In},         {"out", AnimEase::Out},
    {"inOut", AnimEase::InOut},       {"constant", AnimEase::Constant}, {"step", AnimEase::Constant},
    {"smooth", AnimEase::Smooth},
};

const char* PropertyName(AnimProperty p) {
    for (auto& [n, v] : kProperties)
        if (v == p) return n;
    return "?";
}

// Leaves out untouched on failure, and callers rely on that: they fill in a fallback first, so an
// unknown ease is reported and the fallback stays in force.
bool ParseEase(const json& j, AnimEase& out) {
    if (!j.is_string()) return false;
    for (auto& [n, v] : kEases)
        if (j.get<std::string>() == n) {
            out = v;
            return true;
        }
    return false;
}

// Maps progress s in 0..1 to eased progress, keeping 0 at 0 and 1 at 1. At s = 0.5, In gives 0.25,
// Out 0.75 and InOut 0.5. Constant and Smooth never depend on the default here, because Evaluate
// handles both itself.
float Shape(AnimEase e, float s) {
    switch (e) {
        case AnimEase::In: return s * s;
        case AnimEase::Out: return 1 - (1 - s) * (1 - s);
        case AnimEase::InOut: return s < 0.5f ? 2 * s * s : 1 - 2 * (1 - s) * (1 - s);
        default: return s;
    }
}

}  // namespace

// ---- evaluation

int AnimTrack::KeyAt(float t) const {
    // upper_bound finds the first key later than t, so the one before it is the last key at or
    // before t. With keys at 0, 1, 1, 2 and t = 1 the result is index 2: of keys sharing a time,
    // the later one wins. A time before the first key gives 0, which is also the result for an
    // empty list, so callers must have keys before indexing.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey& k) { return x < k.time; });
    return it == keys.begin() ? 0 : int(it - keys.begin()) - 1;
}

float AnimTrack::Evaluate(float t) const {
    if (keys.empty()) return 0;
    // Outside the keys the end values hold. These two returns also guarantee that t lies strictly
    // between the first and last key below, so keys[i + 1] exists.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = size_t(KeyAt(t));
    const AnimKey& a = keys[i];
    const AnimKey& b = keys[i + 1];
    float h = b.time - a.time;
    if (h <= 0) return b.value;
    float s = (t - a.time) / h;
    // The ease on a key governs the stretch that starts at it; the ease of the last key is never
    // used.
    if (a.ease == AnimEase::Constant) return a.value;
    if (a.ease != AnimEase::Smooth) return Lerp(a.value, b.value, Shape(a.ease, s));

    // Hermite with automatic tangents: the neighbours' slope, flat at the ends and at peaks,
    // then limited (Fritsch-Carlson) so the stretch stays between its two keys.
    auto slope = [&](size_t k) -> float {
        if (k == 0 || k + 1 >= keys.size()) return 0;
        const AnimKey &p = keys[k - 1], &c = keys[k], &n = keys[k + 1];
        // A sign change or a level side makes the product zero or negative, so the curve is flat
        // at that key and doesn't overshoot it. Otherwise keys (0, 0), (1, 1), (3, 5) give the
        // middle one a slope of 5 / 3.
        if ((c.value - p.value) * (n.value - c.value) <= 0 || n.time <= p.time) return 0;
        return (n.value - p.value) / (n.time - p.time);
    };
    float m0 = slope(i), m1 = slope(i + 1);
    float d = (b.value - a.value) / h;
    // A level stretch has no slope to divide by, so it skips the ratios below.
    if (d == 0) {
        m0 = m1 = 0;
    } else {
        // Both tangents are measured as multiples of the straight slope d and shrunk together when
        // the pair is longer than 3. Ratios 4 and 3 give r = 25 and k = 0.6, so the tangents
        // become 2.4 d and 1.8 d.
        float al = m0 / d, be = m1 / d, r = al * al + be * be;
        if (r > 9) {
            float k = 3 / std::sqrt(r);
            m0 = k * al * d;
            m1 = k * be * d;
        }
    }
    // Cubic Hermite blend. The tangents are in value per second while s runs 0..1, hence the
    // factor h. With both tangents flat, going from 0 to 10 at s = 0.25 gives 1.5625.
    float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * h * m0 + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * h * m1;
}

// ---- scene data

void FieldCodec<AnimationClip>::Read(const json& j, AnimationClip& m, LoadContext& ctx) {
    // Starts from a fresh clip so nothing of an earlier one survives. Errors are reported and
    // loading goes on with whatever is usable: a bad key costs that key, a bad track that track.
    m = AnimationClip{};
    if (!j.is_object()) {
        ctx.Error("expected a clip {\"length\", \"loop\", \"tracks\"}, got " + detail::Describe(j));
        return;
    }
    for (auto& [k, v] : j.items())
        if (k != "length" && k != "loop" && k != "tracks") ctx.Error("unknown clip entry \"" + k + "\"");
    bool haveLength = false;
    if (j.contains("length")) {
        double d;
        if (detail::ReadNumber(j["length"], d) && d >= 0) {
            // A given length stands even if the keys end earlier or later. Without a valid one,
            // the time of the latest key is used at the end.
            m.length = float(d);
            haveLength = true;
        } else {
            ctx.Error("clip length must be seconds ≥ 0, got " + detail::Describe(j["length"]));
        }
    }
    if (j.contains("loop")) FieldCodec<bool>::Read(j["loop"], m.loop, ctx);
    const json* tracks = j.contains("tracks") ? &j["tracks"] : nullptr;
    if (tracks && !tracks->is_array()) {
        ctx.Error("clip tracks must be a list, got " + detail::Describe(*tracks));
        tracks = nullptr;
    }
    float last = 0;
    for (size_t ti = 0; tracks && ti < tracks->size(); ++ti) {
        const json& tj = (*tracks)[ti];
        std::string where = "track " + std::to_string(ti);
        if (!tj.is_object()) {
            ctx.Error(where + ": expected {\"path\", \"property\", \"keys\"}, got " + detail::Describe(tj));
            continue;
        }
        AnimTrack tr;
        for (auto& [k, v] : tj.items())
            if (k != "path" && k != "property" && k != "keys" && k != "ease") ctx.Error(where + ": unknown entry \"" + k + "\"");
        if (tj.contains("path")) {
            if (tj["path"].is_string()) tr.path = tj["path"].get<std::string>();
            else ctx.Error(where + ": path must be a text, got " + detail::Describe(tj["path"]));
        }
        std::string prop = tj.contains("property") && tj["property"].is_string() ? tj["property"].get<std::string>() : "";
        auto pit = std::find_if(std::begin(kProperties), std::end(kProperties),
                                [&](auto& p) { return prop == p.first; });
        if (pit == std::end(kProperties)) {
            ctx.Error(where + ": unknown property " + (tj.contains("property") ? detail::Describe(tj["property"]) : "(none)") +
                      " (pos.x, pos.y, anchoredPos.x, anchoredPos.y, scale.x, scale.y, scale, rot.z, alpha, active, sprite)");
            continue;
        }
        tr.property = pit->second;
        where += " (" + prop + ")";
        // Default for the track's keys; a third element in a key overrides it for that key.
        AnimEase trackEase = AnimEase::Linear;
        if (tj.contains("ease") && !ParseEase(tj["ease"], trackEase))
            ctx.Error(where + ": unknown ease " + detail::Describe(tj["ease"]));
        if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty()) {
            ctx.Error(where + ": needs a list of keys [time, value]");
            continue;
        }
        bool inOrder = true;
        for (auto& kj : tj["keys"]) {
            double t;
            if (!kj.is_array() || kj.size() < 2 || kj.size() > 3 || !detail::ReadNumber(kj[0], t)) {
                ctx.Error(where + ": a key is [time, value] or [time, value, ease], got " + detail::Describe(kj));
                continue;
            }
            AnimKey key;
            key.time = float(t);
            key.ease = trackEase;
            const json& v = kj[1];
            double d;
            bool good = true;
            if (tr.property == AnimProperty::Sprite) {
                if (v.is_string()) key.sprite = Resources::LoadSprite(v.get<std::string>());
                else good = v.is_null();  // null: no picture
            } else if (tr.property == AnimProperty::Active) {
                // Switches are stored as 0 or 1 in the same float other tracks use, and any
                // nonzero number counts as on.
                if (v.is_boolean()) key.value = v.get<bool>() ? 1.f : 0.f;
                else if (v.is_number()) key.value = v.get<double>() != 0 ? 1.f : 0.f;
                else good = false;
            } else if (detail::ReadNumber(v, d)) {
                key.value = float(d);
            } else {
                good = false;
            }
            if (!good) {
                ctx.Error(where + ": bad key value " + detail::Describe(v));
                continue;
            }
            if (kj.size() == 3 && !ParseEase(kj[2], key.ease))
                ctx.Error(where + ": unknown ease " + detail::Describe(kj[2]) +
                          " (linear, in, out, inOut, constant, step, smooth)");
            // Reported once per track; after the first key out of order the sort below puts things
            // right, so further checks would only repeat the message.
            if (inOrder && !tr.keys.empty() && key.time < tr.keys.back().time) {
                ctx.Error(where + ": keys out of time order at " + detail::Describe(kj[0]));
                inOrder = false;
            }
            tr.keys.push_back(std::move(key));
        }
        // KeyAt's binary search needs ascending times. The sort must be stable because the order
        // of keys with equal times decides which one wins.
        if (!inOrder)
            std::stable_sort(tr.keys.begin(), tr.keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
        // Every key was rejected. Sample indexes keys of stepped tracks directly, so an empty
        // track must not get into the clip.
        if (tr.keys.empty()) continue;
        last = std::max(last, tr.keys.back().time);
        m.tracks.push_back(std::move(tr));
    }
    if (!haveLength) m.length = last;
}

// ---- playing

void Animation::Play() {
    // Restarts even when already playing. Backward play begins at the clip's end, and the first
    // pose is applied at once instead of at the next Update.
    resolved_ = false;  // objects may have come or gone since the last play
    playing_ = true;
    time_ = speed < 0 ? clip.length : 0;
    Sample(time_);
}

// Rewinds without sampling, so the objects keep the pose they had.
void Animation::Stop() {
    playing_ = false;
    time_ = 0;
}

// Moves to a time and shows that pose without starting or stopping playback. In a looping clip of
// length 2, 5 becomes 1 and -0.5 becomes 1.5, since fmod keeps the sign and the length is added
// back; other clips clamp to their ends.
void Animation::SetTime(float t) {
    float len = clip.length;
    if (clip.loop && len > 0) {
        t = std::fmod(t, len);
        if (t < 0) t += len;
    } else {
        t = std::clamp(t, 0.f, len);
    }
    time_ = t;
    Sample(t);
}

void Animation::OnEnable() {
    if (playOnEnable) Play();
}

void Animation::Start() {
    // A clip already running, for example from OnEnable, isn't thrown back to its beginning.
    if (playOnStart && !playing_) Play();
}

void Animation::Update() {
    if (!playing_) return;
    auto& ts = Engine::Current().time();
    float dt = float(useUnscaledTime ? ts.unscaledDeltaTime : ts.deltaTime) * speed;
    float len = clip.length;
    time_ += dt;
    // A looping clip of length 0 can't wrap, as fmod by zero gives NaN, so it takes the branches
    // below and ends like a one-shot clip.
    if (clip.loop && len > 0) {
        time_ = std::fmod(time_, len);
        if (time_ < 0) time_ += len;
    } else if (time_ >= len) {
        time_ = len;
        // Clearing the flag before the Sample below still lets the end pose be written in this
        // same update.
        playing_ = false;  // once: hold the last pose
    } else if (time_ <= 0 && speed < 0) {
        time_ = 0;
        playing_ = false;
    }
    Sample(time_);
}

// Resolves all tracks on the first call, with an empty path meaning the animated object itself.
// Misses are kept as null, so an object that appears later isn't picked up until the next lookup.
// Needs a valid gameObject(), which Sample checks first.
GameObject* Animation::Target(size_t track) {
    if (!resolved_) {
        resolved_ = true;
        targets_.assign(clip.tracks.size(), Ref<GameObject>());
        GameObject* self = gameObject();
        for (size_t i = 0; i < clip.tracks.size(); ++i) {
            const std::string& path = clip.tracks[i].path;
            GameObject* g = path.empty() ? self : self->Find(path);
            if (!g)
                LogOnce(LogLevel::Warning, "anim:" + self->Path() + ":" + path,
                        Format("Animation on \"%s\": no object \"%s\" below it; its %s track does nothing",
                               self->Path().c_str(), path.c_str(), PropertyName(clip.tracks[i].property)));
            targets_[i] = g;
        }
    }
    return track < targets_.size() ? targets_[track].get() : nullptr;
}

void Animation::Sample(float t) {
    if (!gameObject()) return;
    if (resolved_ && targets_.size() != clip.tracks.size()) resolved_ = false;  // the clip was replaced
    // Tracks are applied in clip order, so when two drive the same property of one object, the
    // later track has the last word.
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        GameObject* g = Target(i);
        if (!g) continue;
        const AnimTrack& tr = clip.tracks[i];
        if (tr.Stepped()) {
            // No blending: the key in force at t counts, and before the first key that is the
            // first one.
            const AnimKey& k = tr.keys[tr.KeyAt(t)];
            if (tr.property == AnimProperty::Active) {
                bool on = k.value != 0;
                // Sets the state only when it differs, so holding a key doesn't call SetActive
                // every frame.
                if (g->activeSelf() != on) g->SetActive(on);
            } else {
                // The picture goes to the first Graphic among the components only, whereas alpha
                // below reaches all of them.
                for (auto& c : g->components())
                    if (auto* gr = dynamic_cast<Graphic*>(c.get())) {
                        if (gr->sprite != k.sprite) gr->SetSprite(k.sprite);
                        break;
                    }
            }
            continue;
        }
        float v = tr.Evaluate(t);
        switch (tr.property) {
            case AnimProperty::PosX:
            case AnimProperty::PosY: {
                // Reads the whole position and replaces one axis, so separate x and y tracks can
                // work on the same object without undoing each other.
                Vec3 p = g->localPosition();
                (tr.property == AnimProperty::PosX ? p.x : p.y) = v;
                g->SetLocalPosition(p);
                break;
            }
            case AnimProperty::AnchoredX:
            case AnimProperty::AnchoredY: {
                Vec2 p = g->anchoredPosition();
                (tr.property == AnimProperty::AnchoredX ? p.x : p.y) = v;
                g->SetAnchoredPosition(p);
                break;
            }
            case AnimProperty::ScaleX: g->localScale.x = v; break;
            case AnimProperty::ScaleY: g->localScale.y = v; break;
            case AnimProperty::Scale: g->localScale.x = g->localScale.y = v; break;
            // Angles are blended as plain numbers, not by the shortest turn: halfway from 350 to
            // 10 is 180. Keys 350 and 370 would turn by only 20 degrees.
            case AnimProperty::RotZ: g->localEulerAngles.z = v; break;
            case AnimProperty::Alpha: {
                // A CanvasGroup takes the alpha in place of the object's graphics, whose own alpha
                // then stays as it is.
                CanvasGroup* group = g->GetComponent<CanvasGroup>();
                if (group) {
                    group->alpha = v;
                    break;
                }
                for (auto& c : g->components())
                    if (auto* gr = dynamic_cast<Graphic*>(c.get())) gr->SetAlpha(v);
                break;
            }
            default: break;
        }
    }
}

}  // namespace dul
