#include "game/stations/final_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace dulcino {
using namespace dul;

namespace {
constexpr const char* kTableName = "Table";
constexpr int kTableSiblingIndex = 3;
constexpr const char* kBackgrounds = "GameImages/DecorationScene/Backgrounds/Images/";
constexpr const char* kTables = "GameImages/DecorationScene/Backgrounds/Tables/";
constexpr int kDefaultBg = 1;
constexpr float kApplauseDelay = 0.55f;
constexpr float kCelebrationDelay = 1.2f;  // the rain once the burst has come down
constexpr float kRateDialogDelay = 2;
constexpr const char* kGearName = "SettingsButton";

// The carried table: the only object of that name when the decoration station sent it. It may
// come switched off, so that the loading scene does not show it.
GameObject* FindCarriedTable() {
    Engine& e = Engine::Current();
    if (GameObject* t = e.Find(kTableName)) return t;
    GameObject* found = nullptr;
    e.ForEachObject([&](GameObject* g) {
        if (!found && g->name == kTableName) found = g;
    });
    return found;
}
}  // namespace

void FinalScene::Awake() {
    GameObject* table = FindCarriedTable();
    if (table) {
        if (GameObject* d = defaultTable.get()) {
            d->SetActive(false);
            Engine::Current().Destroy(d);
        }
    } else {
        table = TakeDefaultTable();
    }
    cakeWithTable = table;
    GameObject* place = bg ? bg->gameObject()->parent() : nullptr;
    if (!table || !place) return;
    // From now on it belongs to this scene and ends with it.
    table->dontDestroyOnLoad = false;
    table->SetParent(place, false);
    table->SetSiblingIndex(kTableSiblingIndex);
    table->SetAnchoredPosition({0, 0});
    if (!table->activeSelf()) table->SetActive(true);
}

// The plain cake on the table that matches the background, or on the neutral one from the data.
GameObject* FinalScene::TakeDefaultTable() {
    GameObject* d = defaultTable.get();
    if (!d) return nullptr;
    d->name = kTableName;
    std::string picture = kTables + std::to_string(PlayerPrefs().GetInt("Bg", kDefaultBg));
    if (GameObject* img = d->Find("TableImage"))
        if (Image* i = img->GetComponent<Image>(); i && Resources::SpriteExists(picture))
            i->SetSprite(Resources::LoadSprite(picture));
    return d;
}

std::vector<std::pair<std::string, std::string>> FinalScene::ChosenPictures() {
    return {{kBackgrounds + std::to_string(kDefaultBg), kBackgrounds + std::to_string(PlayerPrefs().GetInt("Bg", kDefaultBg))}};
}

void FinalScene::OnStart() {
    int n = PlayerPrefs().GetInt("Bg", kDefaultBg);
    std::string picture = kBackgrounds + std::to_string(n);
    if (Image* b = bg.get()) {
        if (Resources::SpriteExists(picture))
            b->SetSprite(Resources::LoadSprite(picture));
        else
            LogWarning(Format("no background %d (%s); the scene's own is shown", n, picture.c_str()));
    }
    GameObject* table = cakeWithTable.get();
    if (GameObject* r = rays.get(); r && table) {
        r->SetParent(table, false);
        r->SetAsFirstSibling();  // drawn first: behind the table and the cake, and moving with them
    }
    if (ParticleSystem* r = rain.get()) r->spawnBox.x = Engine::Current().CanvasSize().x;
    Play(chimeSound);
    Play(applaudeSound, kApplauseDelay);
    After(kApplauseDelay, [](FinalScene& s) {
        for (auto& p : s.applauseParticles)
            if (ParticleSystem* ps = p.get()) ps->Play();
    });
    After(kCelebrationDelay, [](FinalScene& s) {
        for (auto& p : s.celebrationParticles)
            if (ParticleSystem* ps = p.get()) ps->Play();
    });
    if (SettingsButton* bar = settingsButton.get())
        if (GameObject* gear = bar->gameObject()->Find(kGearName)) gear->SetActive(false);
    Invoke("ShowRateDialog", kRateDialogDelay);
}

void FinalScene::ShowRateDialog() {
    if (DialogsScript* d = dialogs.get()) d->ShowRateDialog();
}

void FinalScene::HomeClicked() {
    if (SettingsButton* bar = settingsButton.get()) bar->HomeClicked();
}

void FinalScene::FBLikeClicked() {
    if (SettingsButton* bar = settingsButton.get()) bar->FBLikeClicked();
}

void FinalScene::RateClicked() {
    if (SettingsButton* bar = settingsButton.get()) bar->RateClicked();
}

void FinalScene::CameraClicked() {
    if (GameObject* m = menu.get()) m->SetActive(false);
    if (SettingsButton* bar = settingsButton.get()) bar->CamerClicked();
    StartCoroutine(ShowMenuAfterThePicture());
}

// The picture is taken at the end of this frame, so the menu stays out of it and comes back
// right after (started after the capture, this resumes after it).
Routine FinalScene::ShowMenuAfterThePicture() {
    co_await EndOfFrame();
    if (GameObject* m = menu.get()) m->SetActive(true);
}

DUL_REGISTER(FinalScene) {
    t.base("Station")
        .field("rays", &FinalScene::rays)
        .field("bg", &FinalScene::bg)
        .field("menu", &FinalScene::menu)
        .field("applaudeSound", &FinalScene::applaudeSound)
        .field("chimeSound", &FinalScene::chimeSound)
        .field("dialogs", &FinalScene::dialogs)
        .field("defaultTable", &FinalScene::defaultTable)
        .field("applauseParticles", &FinalScene::applauseParticles)
        .field("celebrationParticles", &FinalScene::celebrationParticles)
        .field("rain", &FinalScene::rain)
        .method("HomeClicked", &FinalScene::HomeClicked)
        .method("FBLikeClicked", &FinalScene::FBLikeClicked)
        .method("RateClicked", &FinalScene::RateClicked)
        .method("CameraClicked", &FinalScene::CameraClicked)
        .method("ShowRateDialog", &FinalScene::ShowRateDialog);
}

}  // namespace dulcino
