#pragma once
#include <vector>

#include "game/stations/station.h"

namespace dulcino {

// The pouring station: the bowl of batter is dragged onto each mould in turn; it tilts over the
// mould, the batter runs out, the mould fills while the bowl's batter sinks, and the bowl goes
// back. When every mould is full the settings bar offers the way to the baking station.
class PouringScene : public Station {
public:
    dul::Ref<dul::GameObject> bowl;
    std::vector<dul::Ref<dul::GameObject>> molds;
    dul::Ref<dul::GameObject> bowlMixture;
    dul::AudioClipPtr pouringSound;

    int moldCount = 0;  // pours completed

protected:
    void OnStart() override;
    bool OnDrop(Item* item, dul::GameObject* target) override;

private:
    void PourMixtureInMold(Item* item, dul::GameObject* mold);
    void EndPour(Item* item);
    void ShowNextButton();
    void OfferNext(dul::Vec3 hintTo);
    bool Filled(dul::GameObject* mold) const;
    dul::GameObject* NextMold() const;

    std::vector<dul::Ref<dul::GameObject>> filled_;
};

}  // namespace dulcino
