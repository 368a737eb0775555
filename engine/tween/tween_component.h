#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/field_codec.h"
#include "engine/tween/tween.h"

namespace dul {

// A transform tween set up in the scene data and started by one call ("Play"):
//   {"type": "TransformTween", "property": "Scale", "from": [0, 0, 0], "to": [1, 1, 1],
//    "duration": 0.5, "ease": "OutBack", "loops": 1, "loopType": "Yoyo"}
// Play jumps the target to `from` (when `useFrom`), then tweens it to `to` after `delay`. Playing
// again starts over. The target is this object unless `target` names another.
class TransformTween : public Component {
  public:
    enum class Property { LocalPosition, Position, AnchoredPosition, Scale, Rotation, LocalRotation };

    Property property = Property::Scale;
    Ref<GameObject> target;
    Vec3 from{0, 0, 0};
    Vec3 to{1, 1, 1};
    bool useFrom = true;     // false: start from wherever the target is
    bool relative = false;   // `to` is an offset from the start value
    bool fullTurns = false;  // rotations go the given way instead of the shortest one
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Linear;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool playOnStart = false;
    std::string id;
    EventList onComplete;

    void Play();
    void Stop();      // where it is, without the completion
    void Complete();  // to the end, with the completion
    bool IsPlaying() const { return tween_.IsActive(); }
    Tween tween() const { return tween_; }

    void Start() override;
    void OnDestroy() override;

  private:
    GameObject* Target() const;
    Tween tween_;
};

bool ParseTransformProperty(std::string_view name, TransformTween::Property& out);

// Scene data: easings, loop types and properties by name ("OutBack") or by number.
template <>
struct FieldCodec<Ease> {
    static void Read(const json& j, Ease& m, LoadContext& ctx);
};
template <>
struct FieldCodec<LoopType> {
    static void Read(const json& j, LoopType& m, LoadContext& ctx);
};
template <>
struct FieldCodec<TransformTween::Property> {
    static void Read(const json& j, TransformTween::Property& m, LoadContext& ctx);
};

}  // namespace dul
