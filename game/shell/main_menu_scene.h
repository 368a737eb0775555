#pragma once
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "game/ads/ads_manager.h"
#include "game/shell/dialogs_script.h"
#include "game/shell/sfx.h"

namespace dulcino {

// The hub of the game in "MainMenuScene": play, more games, rate, and the music and sound
// switches. It makes sure the music object and the ad service exist for the rest of the run,
// asks a player back from a game for a rating, and opens the exit dialog on the back key. Its lock
// button opens the parents' corner behind the parental gate.
class ParentsCorner;

class MainMenuScene : public dul::Component {
public:
    dul::Ref<dul::Image> music;
    dul::SpritePtr musicOnSprite, musicOffSprite;
    dul::Ref<dul::Image> sound;
    dul::SpritePtr soundOnSprite, soundOffSprite;
    dul::Ref<DialogsScript> dialogs;
    Sfx* sfx = nullptr;
    dul::Ref<AdsManager> adsManager;
    dul::Ref<dul::AudioSource> gameMusic;
    dul::Ref<ParentsCorner> parentsCorner;

    void Start() override;
    void Update() override;

    void PlayClicked();
    void MoreGamesClicked();
    void RateClicked();
    void MusicClicked();
    void SoundClicked();
    void ParentsClicked();
    // The music and sound buttons show what the preferences say.
    void ShowSwitches();

    // The store's list of the maker's games, from the settings.
    static std::string MoreGamesUrl();

private:
    friend struct MainMenuSceneRegistration;
    void ShowRateDialog();
    void PlayButtonSound();
};

// Percent-encoding of a query value: everything but letters, digits and "-_.~".
std::string UrlEncode(const std::string& text);

}  // namespace dulcino
