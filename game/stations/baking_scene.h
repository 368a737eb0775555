#pragma once
#include <vector>

#include "engine/ui/button.h"
#include "game/stations/station.h"

namespace dulcino {

// The baking station: the oven is opened, the filled moulds slide in one at a time and are
// dragged into it, the lid is closed, the knob panel is opened from the oven's heat knob, the
// large heat knob and then the large time knob are turned to their marks, and the cakes bake for
// 15 s while the baked ones fade in. The oven then opens and the next button leads on to the
// decoration station.
class BakingScene : public Station {
public:
    // --- scene data
    dul::Ref<dul::GameObject> oven;
    dul::Ref<dul::GameObject> lidOpen;   // first child: the close control
    dul::Ref<dul::GameObject> lidClose;  // first child: the open control
    std::vector<dul::Ref<dul::GameObject>> cakes;
    dul::Ref<dul::GameObject> bakedCakes;
    dul::Ref<dul::GameObject> heatKnobOven;
    dul::Ref<dul::Button> heatKnobButton;
    dul::Ref<dul::GameObject> timeKnobOven;
    dul::Ref<dul::GameObject> knobSettings;
    dul::Ref<dul::GameObject> timeKnob;
    dul::Ref<dul::GameObject> heatKnobHelp;
    dul::Ref<dul::GameObject> timeKnobHelp;
    dul::Ref<dul::GameObject> progressbar;
    dul::Ref<dul::GameObject> progressbarFiller;
    dul::AudioClipPtr comingInSound, cakePlaceSound, lidCloseSound, lidOpenSound, knobSound, ovenSound,
        ovenDingSound;
    // --- run state
    int cakeCount = 0;

    // Bound to the scene's controls.
    void OpenLid();
    void CloseLid();
    void HeatKnobClicked();
    void RotateKnob(dul::GameObject* knob);

    // Called by name after the bake.
    void DoneBakingCake();
    void ShowBakedCake();
    void ShowNextButton();

    bool bakeEnded() const { return bakeEnded_; }

protected:
    void OnStart() override;
    bool OnDrop(Item* item, dul::GameObject* target) override;

private:
    void ShowCake();
    void PlaceCakeInOven();
    void ShowLidCloseHelp();
    void ShowOvenHelp();
    void BakeCake();
    void BlinkAt(dul::GameObject* control, float delay);

    bool bakeEnded_ = false;
};

}  // namespace dulcino
