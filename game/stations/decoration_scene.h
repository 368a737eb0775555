#pragma once
#include "engine/ui/image.h"
#include "game/ads/ads_manager.h"
#include "game/stations/decoration_item.h"
#include "game/stations/station.h"

namespace dulcino {

// The decoration station: the baked cake on its table in front of a background (the one chosen
// last, on this visit or an earlier one, as the final scene shows it), the category buttons and
// their grid. The way on to the final scene is open from the start; when it is taken the table,
// with the cake and everything placed on it, is lifted out and carried there.
class DecorationScene : public Station {
public:
    dul::Ref<dul::GameObject> tableWithCake;  // named "Table": the final scene finds it by name
    dul::Ref<dul::Image> tableImage;
    dul::Ref<DecorationItem> bgItem;
    dul::Ref<AdsManager> adsManager;

    void BgClicked(int num);
    void NextClicked();

    static constexpr const char* kTables = "GameImages/DecorationScene/Backgrounds/Tables/";

protected:
    void OnStart() override;
    bool OnDrop(Item*, dul::GameObject*) override { return false; }

private:
    void ShowStoredBackground();
};

}  // namespace dulcino
