#include "game/stations/decoration_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace dulcino {
using namespace dul;

void DecorationScene::OnStart() {
    if (GameObject* ads = Engine::Current().Find("AdsManager")) {
        adsManager = ads->GetComponent<AdsManager>();
        if (AdsManager* a = adsManager.get()) a->HideBanner();
    }
    // The player may leave the station at any time. Straight to the bar: this way on is no
    // reward for the hint hand to point at.
    if (SettingsButton* bar = settingsButton.get()) bar->ShowNextButton("FinalScene", false);
    ShowStoredBackground();
    if (DecorationItem* bg = bgItem.get()) {
        Ref<DecorationScene> self(this);
        Ref<DecorationItem> item(bg);
        bg->additionalEvent.AddListener([self, item] {
            DecorationScene* s = self.get();
            DecorationItem* b = item.get();
            if (s && b) s->BgClicked(b->selectedSubItemNum);
        });
    }
}

// The final scene shows the background stored under "Bg", chosen on this visit or an earlier one:
// the station starts with it (and its table), so the cake is decorated in front of the room it
// will be shown in. A number without pictures leaves the scene's own.
void DecorationScene::ShowStoredBackground() {
    DecorationItem* bg = bgItem.get();
    if (!bg || !PlayerPrefs().HasKey("Bg")) return;
    int n = PlayerPrefs().GetInt("Bg");
    std::string picture = bg->ImagePath(n), table = kTables + std::to_string(n);
    if (!Resources::SpriteExists(picture) || !Resources::SpriteExists(table)) return;
    if (GameObject* back = bg->respectiveItem.get())
        if (Image* img = back->GetComponent<Image>()) img->SetSprite(Resources::LoadSprite(picture));
    if (Image* img = tableImage.get()) img->SetSprite(Resources::LoadSprite(table));
    bg->selectedSubItemNum = n;  // its thumbnail is the one shown: pressed again, it does nothing
}

void DecorationScene::BgClicked(int num) {
    PlayerPrefs().SetInt("Bg", num);
    if (Image* img = tableImage.get()) img->SetSprite(Resources::LoadSprite(kTables + std::to_string(num)));
}

void DecorationScene::NextClicked() {
    GameObject* table = tableWithCake.get();
    if (!table) return;
    Engine::Current().DontDestroyOnLoad(table, true);
}

DUL_REGISTER(DecorationScene) {
    t.base("Station")
        .field("tableWithCake", &DecorationScene::tableWithCake)
        .field("tableImage", &DecorationScene::tableImage)
        .field("bgItem", &DecorationScene::bgItem)
        .method("BgClicked", &DecorationScene::BgClicked)
        .method("NextClicked", &DecorationScene::NextClicked);
}

}  // namespace dulcino
