#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/ui/image.h"

namespace dulcino {

// A draggable item: picked up into its hold pose, follows the finger, snaps back at release
// unless the station took it over, and reports to the object named "SceneManager" by message.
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

private:
    void Send(const char* message, const dul::Value& arg);
    void RemoveBody();
    void ShowSprite(const dul::SpritePtr& s);
    void EndIdleCycle();
    dul::Image* FrontImage() const;

    dul::Ref<dul::GameObject> startParent_;
    int siblingIndex_ = 0;
    dul::Ref<dul::Rigidbody2D> rigidBody_;
    dul::Ref<dul::GameObject> shadow_;
    bool isHoldingItem_ = false;
    dul::Ref<dul::GameObject> sceneManager_;
};

}  // namespace dulcino
