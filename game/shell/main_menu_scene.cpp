/*
 * Drives the main menu from start-up to the hand-over to another scene. Start looks up the sound,
 * music and ad services once, and the click handlers then use what it stored. State that must
 * outlive the scene goes through PlayerPrefs: starting a game sets a flag, and a later Start that
 * finds it schedules the rate dialog. Outgoing links and the parents' corner pass through
 * AskParent, so their work may run later or not at all.
 */
#include "game/shell/main_menu_scene.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/settings.h"
#include "game/ads/test_script.h"
#include "game/shell/constants.h"
#include "game/shell/outbound_link.h"
#include "game/shell/parental_gate.h"
#include "game/shell/parents_corner.h"
#include "game/shell/sound_switches.h"

namespace dulcino {
using namespace dul;

namespace {
constexpr double kRateDialogDelay = 2.0;
// Seconds since the scene loaded: a back key at 3.0 s is dropped, one at 3.6 s opens the exit
// dialog.
constexpr double kBackKeyIgnoredFor = 3.5;
}  // namespace

// Works byte by byte. The unsigned type keeps bytes above 127 positive, so both hex indexes stay
// within 0 to 15: a space becomes %20, and a two-byte UTF-8 letter becomes two %XX groups.
std::string UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Only the publisher name is encoded; the base and "pub:" are joined as they are, so a configured
// base must already end where the query value begins.
std::string MainMenuScene::MoreGamesUrl() {
    return Settings::GetString("storeSearchWeb", "https://play.google.com/store/search?q=") + "pub:" +
           UrlEncode(Settings::GetString("publisherName", "Dulcino Kids Games"));
}

void MainMenuScene::Start() {
    sfx = Sfx::Find();
    ShowSwitchSprites({music.get(), musicOnSprite, musicOffSprite}, {sound.get(), soundOnSprite, soundOffSprite});
    gameMusic = EnsureMusic();
    adsManager = FindOrCreateAdsManager();
    // The method is named by a string, which must keep matching its registered name.
    if (PlayerPrefs().GetInt("isFromGamePlay", 0) == 1) Invoke("ShowRateDialog", float(kRateDialogDelay));
}

void MainMenuScene::Update() {
    if (Engine::Current().KeyDownThisFrame(Key::Escape) && Time::timeSinceLevelLoad() > kBackKeyIgnoredFor)
        if (DialogsScript* d = dialogs.get()) d->ShowExitDialog();
}

void MainMenuScene::PlayButtonSound() {
    if (sfx) sfx->PlayButtonSound();
}

void MainMenuScene::PlayClicked() {
    PlayButtonSound();
    PlayerPrefs().SetInt("isFromGamePlay", 1);
    OpenThroughLoadingScene("CakeMakingScene", /*mayShowAd=*/true);
}

void MainMenuScene::MoreGamesClicked() {
    PlayButtonSound();
    OpenOutboundLink(MoreGamesUrl());
}

// Goes straight to the dialog object's rate handler, without showing the rate dialog first.
void MainMenuScene::RateClicked() {
    if (sfx) sfx->PlayButtonSound("Rate from Settings Clicked");
    if (DialogsScript* d = dialogs.get()) d->RateClicked();
}

void MainMenuScene::MusicClicked() {
    // The namespace is needed: a bare MusicClicked would find this member instead of the shared
    // function.
    dulcino::MusicClicked(sfx, {music.get(), musicOnSprite, musicOffSprite}, gameMusic.get());
}

void MainMenuScene::SoundClicked() { dulcino::SoundClicked(sfx, {sound.get(), soundOnSprite, soundOffSprite}); }

void MainMenuScene::ParentsClicked() {
    PlayButtonSound();
    // The gate may be passed long after this call, so the errand holds a Ref and checks it again
    // then.
    Ref<ParentsCorner> corner = parentsCorner;
    AskParent([corner] {
        if (ParentsCorner* c = corner.get()) c->Open();
    });
}

// A stored 0 means on, so a player without saved preferences sees both switches on. The parents'
// corner calls this after changing either one.
void MainMenuScene::ShowSwitches() {
    if (Image* m = music.get()) m->SetSprite(PlayerPrefs().GetInt("Mfx", 0) == 0 ? musicOnSprite : musicOffSprite);
    if (Image* s = sound.get()) s->SetSprite(PlayerPrefs().GetInt("Sfx", 0) == 0 ? soundOnSprite : soundOffSprite);
}

void MainMenuScene::ShowRateDialog() {
    if (DialogsScript* d = dialogs.get()) d->ShowRateDialog();
}

// A friend of the scene, so that it can register the private ShowRateDialog.
struct MainMenuSceneRegistration {
    static void Fill(TypeBuilder<MainMenuScene>& t) {
        t.field("music", &MainMenuScene::music)
            .field("musicOnSprite", &MainMenuScene::musicOnSprite)
            .field("musicOffSprite", &MainMenuScene::musicOffSprite)
            .field("sound", &MainMenuScene::sound)
            .field("soundOnSprite", &MainMenuScene::soundOnSprite)
            .field("soundOffSprite", &MainMenuScene::soundOffSprite)
            .field("dialogs", &MainMenuScene::dialogs)
            .field("parentsCorner", &MainMenuScene::parentsCorner)
            .method("PlayClicked", &MainMenuScene::PlayClicked)
            .method("MoreGamesClicked", &MainMenuScene::MoreGamesClicked)
            .method("RateClicked", &MainMenuScene::RateClicked)
            .method("MusicClicked", &MainMenuScene::MusicClicked)
            .method("SoundClicked", &MainMenuScene::SoundClicked)
            .method("ParentsClicked", &MainMenuScene::ParentsClicked)
            .method("ShowRateDialog", &MainMenuScene::ShowRateDialog);
    }
};

DUL_REGISTER(MainMenuScene) { MainMenuSceneRegistration::Fill(t); }

}  // namespace dulcino
