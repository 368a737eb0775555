#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dulcino {

class MainMenuScene;

// The parents' corner of the main menu, behind the parental gate: the music and sound switches
// (the same preferences as the menu's own), "Extra help" and "Tap to place" (preferences
// "ExtraHelp" and "TapToPlace", off by default), and a short note on what the game collects and
// how its ads are asked for. The back key or its cross closes it. The banner stays away while it
// is open. Its object starts hidden in the
// scene data and is shown by Open.
class ParentsCorner : public dul::Component {
public:
    dul::Ref<dul::Image> music, sound, extraHelp, tapToPlace;
    dul::SpritePtr musicOnSprite, musicOffSprite, soundOnSprite, soundOffSprite, switchOnSprite, switchOffSprite;
    dul::Ref<dul::Text> note;
    dul::Ref<MainMenuScene> menu;  // its own switches show the same state

    void Update() override;

    void Open();
    void Close();
    void CloseClicked();
    void MusicClicked();
    void SoundClicked();
    void ExtraHelpClicked();
    void TapToPlaceClicked();

    bool isOpen() const { return gameObject()->activeSelf(); }
    // What the note says, from the settings the ads are asked with.
    static std::string NoteText();

private:
    void ShowSwitches();
    void Toggle(const char* key);
    bool bannerHidden_ = false;  // by Open, shown again by Close
};

}  // namespace dulcino
