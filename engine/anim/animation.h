#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/resources.h"

namespace dul {

// A keyframe clip, as scene data gives it (the Animation component's "clip" field):
//
//   {"length": 3.0, "loop": false, "tracks": [
//     {"path": "", "property": "pos.y", "keys": [[0, 600, "out"], [0.14, 0, "in"], [0.5, 120, "out"]]},
//     {"path": "Face/Eyes", "property": "active", "keys": [[0, false], [3.1, true], [3.2, false]]},
//     {"path": "Shadow", "property": "scale", "ease": "smooth", "keys": [[0, 0.2], [0.14, 1], [0.5, 0.6]]}]}
//
// "length": seconds (default: the time of the last key); "loop": wrap around at the end, else
// hold the last pose. A track animates one property of the animated object ("path" "" or
// absent) or of a descendant ("Face/Eyes", names separated by '/'):
//   "pos.x", "pos.y"                 local position
//   "anchoredPos.x", "anchoredPos.y" anchored position (UI)
//   "scale.x", "scale.y", "scale"    local scale ("scale": x and y together)
//   "rot.z"                          rotation, degrees counter-clockwise
//   "alpha"                          the object's CanvasGroup if it has one, else its graphics
//   "active"                         the object's active flag (values true / false)
//   "sprite"                         the first graphic's picture (values: picture paths)
// A key is [time, value] or [time, value, ease]; keys are in time order. The ease shapes the
// stretch from its key to the next: "linear" (default, or the track's "ease"), "in", "out",
// "inOut" (quadratic), "constant" or "step" (hold the value until the next key), "smooth"
// (cubic Hermite; tangents follow the neighbouring keys and are flat at the ends and at peaks,
// so the curve never overshoots a key). "active" and "sprite" always step. Before the first key
// a track holds the first value, after the last key the last.
enum class AnimEase { Linear, In, Out, InOut, Constant, Smooth };
enum class AnimProperty { PosX, PosY, AnchoredX, AnchoredY, ScaleX, ScaleY, Scale, RotZ, Alpha, Active, Sprite };

struct AnimKey {
    float time = 0;
    float value = 0;  // numbers; active: 0 or 1
    AnimEase ease = AnimEase::Linear;
    SpritePtr sprite;  // sprite tracks
};

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::PosX;
    std::vector<AnimKey> keys;

    bool Stepped() const { return property == AnimProperty::Active || property == AnimProperty::Sprite; }
    // The numeric value at time t.
    float Evaluate(float t) const;
    // The key in force at time t (stepped tracks): the last one at or before t, else the first.
    int KeyAt(float t) const;
};

struct AnimationClip {
    float length = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

template <>
struct FieldCodec<AnimationClip> {
    static void Read(const json& j, AnimationClip& m, LoadContext& ctx);
};

// Plays an AnimationClip on its object. It starts by itself at the scene's start
// (`playOnStart`), or every time it is enabled (`playOnEnable`, for things that appear). Time runs
// on the game clock (or the real one with `useUnscaledTime`) times `speed`. Disabling the
// component freezes the animated objects exactly where they are; enabling it again goes on from
// there. Stop() also leaves them where they are; the next Play() starts from the beginning.
class Animation : public Component {
public:
    AnimationClip clip;
    bool playOnStart = true;
    bool playOnEnable = false;
    float speed = 1;
    bool useUnscaledTime = false;

    void Play();
    void Stop();
    // Jumps to `t` seconds into the clip and poses the objects there.
    void SetTime(float t);
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Sample(float t);
    GameObject* Target(size_t track);

    bool playing_ = false;
    float time_ = 0;
    std::vector<Ref<GameObject>> targets_;
    bool resolved_ = false;
};

}  // namespace dul
