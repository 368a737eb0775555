/*
 * Shows the grown-ups' settings panel and stores what is switched there. PlayerPrefs holds the
 * truth: a click changes the preference, and the pictures are drawn from it, on this panel and,
 * for music and sound, on the main menu too. Open fills the panel before activating it and hides a
 * visible ad banner; Close undoes both, using bannerHidden_ to remember whether there is a banner
 * to bring back. The close button and the back key both end in Close.
 */
#include "game/shell/parents_corner.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/settings.h"
#include "game/ads/admob_script.h"
#include "game/ads/ads_manager.h"
#include "game/shell/main_menu_scene.h"
#include "game/shell/sound_switches.h"

namespace dulcino {
using namespace dul;

namespace {
void ShowState(Image* img, bool on, const SpritePtr& onSprite, const SpritePtr& offSprite) {
    if (img) img->SetSprite(on ? onSprite : offSprite);
}
// Looked up by tag on each music click, so the panel keeps no pointer to the source; null when no
// tagged object has one.
AudioSource* TheMusic() {
    GameObject* m = Engine::Current().FindWithTag("Music");
    return m ? m->GetComponent<AudioSource>() : nullptr;
}
}  // namespace

// Built from the ad settings at each opening, so the text follows them; without settings it says
// child-directed and rated G.
std::string ParentsCorner::NoteText() {
    bool childDirected = Settings::GetBool("childDirected", true);
    std::string rating = Settings::GetString("maxAdContentRating", "G");
    return std::string("Dulcino collects nothing: no names, no accounts, no tracking. Snapshots stay on this "
                       "device. Its ads are asked for as ") +
           (childDirected ? "child-directed" : "general") + ", rated " + rating +
           " at most, and every link out of the game waits behind the grown-ups' gate.";
}

void ParentsCorner::Open() {
    ShowSwitches();
    if (Text* t = note.get()) t->SetText(NoteText());
    // The panel uses the whole height of a landscape screen: no banner over its top (and none
    // while a grown-up reads).
    bannerHidden_ = false;
    if (AdsManager* ads = FindAdsManager()) {
        AdMobScript* provider = ads->admob.get();
        // Only a banner that is showing is hidden and remembered, so Close cannot bring up one
        // that was not there before.
        if (provider && provider->bannerView && provider->bannerView->IsVisible()) {
            ads->HideBanner();
            bannerHidden_ = true;
        }
    }
    gameObject()->SetActive(true);
}

// Makes no sound itself, so the back key closes the panel silently while the button adds its click
// first.
void ParentsCorner::Close() {
    gameObject()->SetActive(false);
    if (bannerHidden_)
        if (AdsManager* ads = FindAdsManager()) ads->ShowBanner();
    bannerHidden_ = false;
}

void ParentsCorner::CloseClicked() {
    if (Sfx* s = Sfx::Find()) s->PlayButtonSound();
    Close();
}

void ParentsCorner::Update() {
    // The back key closes the corner, not the game.
    if (Engine::Current().ConsumeKeyDown(Key::Escape)) Close();
}

// The two pairs read in opposite senses: 0 means on for music and sound, but off for extra help
// and tap to place. With nothing saved, the first two show on and the last two off.
void ParentsCorner::ShowSwitches() {
    Prefs& p = PlayerPrefs();
    ShowState(music.get(), p.GetInt("Mfx", 0) == 0, musicOnSprite, musicOffSprite);
    ShowState(sound.get(), p.GetInt("Sfx", 0) == 0, soundOnSprite, soundOffSprite);
    ShowState(extraHelp.get(), p.GetInt("ExtraHelp", 0) != 0, switchOnSprite, switchOffSprite);
    ShowState(tapToPlace.get(), p.GetInt("TapToPlace", 0) != 0, switchOnSprite, switchOffSprite);
}

void ParentsCorner::MusicClicked() {
    dulcino::MusicClicked(Sfx::Find(), {music.get(), musicOnSprite, musicOffSprite}, TheMusic());
    // The shared function was given only this panel's picture, so the menu has to redraw its own
    // from the preferences.
    if (MainMenuScene* m = menu.get()) m->ShowSwitches();
}

void ParentsCorner::SoundClicked() {
    dulcino::SoundClicked(Sfx::Find(), {sound.get(), soundOnSprite, soundOffSprite});
    if (MainMenuScene* m = menu.get()) m->ShowSwitches();
}

// Meant for keys where non-zero is on: a missing key or 0 becomes 1, and any other value becomes
// 0. The write must come before ShowSwitches, which reads the preferences again.
void ParentsCorner::Toggle(const char* key) {
    Prefs& p = PlayerPrefs();
    p.SetInt(key, p.GetInt(key, 0) != 0 ? 0 : 1);
    ShowSwitches();
    if (Sfx* s = Sfx::Find()) s->PlayButtonSound();
}

// The menu has no pictures for these two switches, so unlike music and sound they need no redraw
// there.
void ParentsCorner::ExtraHelpClicked() { Toggle("ExtraHelp"); }
void ParentsCorner::TapToPlaceClicked() { Toggle("TapToPlace"); }

// The order also lies after the parental gate's -50, so a gate standing over the panel takes the
// back key first.
DUL_REGISTER(ParentsCorner) {
    t.order(-40)  // before the menu's own update, so the back key is the corner's while it is open
        .field("music", &ParentsCorner::music)
        .field("sound", &ParentsCorner::sound)
        .field("extraHelp", &ParentsCorner::extraHelp)
        .field("tapToPlace", &ParentsCorner::tapToPlace)
        .field("musicOnSprite", &ParentsCorner::musicOnSprite)
        .field("musicOffSprite", &ParentsCorner::musicOffSprite)
        .field("soundOnSprite", &ParentsCorner::soundOnSprite)
        .field("soundOffSprite", &ParentsCorner::soundOffSprite)
        .field("switchOnSprite", &ParentsCorner::switchOnSprite)
        .field("switchOffSprite", &ParentsCorner::switchOffSprite)
        .field("note", &ParentsCorner::note)
        .field("menu", &ParentsCorner::menu)
        .method("Open", &ParentsCorner::Open)
        .method("CloseClicked", &ParentsCorner::CloseClicked)
        .method("MusicClicked", &ParentsCorner::MusicClicked)
        .method("SoundClicked", &ParentsCorner::SoundClicked)
        .method("ExtraHelpClicked", &ParentsCorner::ExtraHelpClicked)
        .method("TapToPlaceClicked", &ParentsCorner::TapToPlaceClicked);
}

}  // namespace dulcino
