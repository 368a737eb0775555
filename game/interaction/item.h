#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace dulcino {

// A draggable item: picked up into its hold pose, follows the finger, snaps back at release
// unless the station took it over, and reports to the object named "SceneManager" by message.
//
// What a small hand needs, for every station:
// - An item without a trigger shape of its own touches with its picture (a box fitted to the
//   picture it shows while held), so a target takes it wherever the two visibly overlap.
// - The body it gets at pick-up wakes only once the item moves: an item picked up where it rests
//   (beside the bowl, or in front of it) is not dropped by the touch alone.
// - With the parents' "Tap to place" on, a tap without a drag carries the item to its target (the
//   first object of itemsToInteractWith in the scene) over 0.4 s; there the body wakes, so the
//   station gets the same messages as for a drag, and an item nobody takes goes back as after a
//   missed drop. Items whose move needs motion (the spatula) set placeOnTap false.
// - Reset ends the gesture in progress: the rest of it (moves, the lift) is ignored until the
//   next press, so a station that gives an item back while the finger stays down never sees it
//   dragged about without its body or hears a let-go.
class Item : public dul::Component {
public:
    enum class AnimationType { Scale = 0, Bounce = 1, Wave = 2, None = 3 };

    std::vector<std::string> itemsToInteractWith;
    dul::Vec3 holdRotation{0, 0, 0};
    bool useDefaultRotation = true;
    dul::Vec3 holdScale{1, 1, 1};
    bool useDefaultScale = true;
    dul::SpritePtr holdSprite;
    dul::Vec3 startPosition, startRotation, startScale{1, 1, 1};
    dul::SpritePtr origionalSprite;
    bool canDrag = true;
    bool canAnimate = false;
    AnimationType animType = AnimationType::Scale;
    bool placeOnTap = true;

    void Awake() override;
    unsigned PointerEvents() const override { return kPointerDown | kPointerUp | kDrag; }
    void OnPointerDown(dul::PointerEventData&) override;
    void OnDrag(dul::PointerEventData&) override;
    void OnPointerUp(dul::PointerEventData&) override;
    void OnTriggerEnter2D(dul::Collider2D* other) override;
    void OnTriggerExit2D(dul::Collider2D* other) override;

    void EnableDrag(bool flag) { canDrag = flag; }
    void DoAnimate(bool flag);
    void Reset();
    void ResetStartPosition();
    void ResetSprite();
    void ResetParent();
    void Animate();

    bool isHoldingItem() const { return isHoldingItem_; }
    dul::GameObject* shadow() const { return shadow_.get(); }
    bool HasBody() const { return rigidBody_.get() != nullptr; }
    // Its body touches: the item has moved since the pick-up.
    bool BodyAwake() const;
    bool isFlying() const { return flying_; }

    static constexpr float kPlaceSeconds = 0.4f;
    // The parents' switch for carrying items on a tap (preference "TapToPlace").
    static bool TapToPlaceOn();

private:
    void Send(const char* message, const dul::Value& arg);
    void RemoveBody();
    void ShowSprite(const dul::SpritePtr& s);
    void EndIdleCycle();
    dul::Image* FrontImage() const;
    void FitContactToPicture();
    void WakeBody();
    bool StartPlacing();
    void AfterPlacing();
    void SnapBack();

    dul::Ref<dul::GameObject> startParent_;
    int siblingIndex_ = 0;
    dul::Ref<dul::Rigidbody2D> rigidBody_;
    dul::Ref<dul::GameObject> shadow_;
    bool isHoldingItem_ = false;
    bool moved_ = false, flying_ = false;
    dul::Tween flight_;
    dul::Ref<dul::BoxCollider2D> pictureContact_;
    dul::Ref<dul::GameObject> sceneManager_;
};

}  // namespace dulcino
