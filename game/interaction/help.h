#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace dulcino {

// The hint hand: points from one place to another, blinks in place, or slides back and forth,
// each repeating until StopHelp. Moves and scales are applied to this hint object; the hand (its
// first child) is only shown and hidden.
class Help : public dul::Component {
public:
    bool isShowingHelp = false;

    void Awake() override;

    void ShowHelp(float delay);
    void ShowHelp(dul::GameObject* from, dul::GameObject* to, dul::Vec3 fromOffset, dul::Vec3 toOffset);
    void ShowHelp(dul::Vec3 startPos, dul::Vec3 endPos, float delay, bool isLocal);
    void ShowHelp(dul::Vec3 startPos, dul::Vec3 endPos, float delay) { ShowHelp(startPos, endPos, delay, false); }
    void ShowBlinkHelp(float delay);
    void ShowBackNForthHelp(dul::Vec3 pos, float delay, float tweenTime);
    void StopHelp();

    // One cycle of each hint; run by name as delayed calls.
    void PointingCycle();
    void BlinkCycle();
    void BackNForthCycle();

    dul::GameObject* hand() const { return helpHand_.get(); }

private:
    void SetHand(bool on);
    void PlaceAt(dul::Vec3 p);
    void MoveTo(dul::Vec3 p, float duration, float delay);

    dul::Ref<dul::GameObject> helpHand_;
    dul::Vec3 helpStartPos_, helpEndPos_;
    bool isLocal_ = false;
    dul::Vec3 position_;
    float t_ = 1;
    std::vector<dul::Tween> blinkActions_;
};

}  // namespace dulcino
