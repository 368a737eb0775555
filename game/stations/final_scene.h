#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "game/shell/dialogs_script.h"
#include "game/stations/station.h"

namespace dulcino {

// The end of the line: the table that the decoration station carried over ("Table", with the cake
// and every piece on it) stands in front of the background chosen there, with the rays turning
// behind it, a chime, applause and a celebration that passes behind the cake. The rate dialog
// opens 2 s in; the scene's own menu (home, snapshot, rate, the maker's page) replaces the gear.
//
// Started on its own, without a carried table, it shows the plain cake on the default table: the
// scene's "DefaultTable" is renamed "Table" and used instead (otherwise it is dropped, so there
// is never a second "Table").
class FinalScene : public Station {
public:
    // --- scene data
    dul::Ref<dul::GameObject> rays;
    dul::Ref<dul::Image> bg;
    dul::Ref<dul::GameObject> menu;
    dul::AudioClipPtr applaudeSound, chimeSound;
    dul::Ref<DialogsScript> dialogs;
    dul::Ref<dul::GameObject> defaultTable;  // holds "TableImage" and "Cake"
    std::vector<dul::Ref<dul::ParticleSystem>> applauseParticles;  // the burst with the applause
    std::vector<dul::Ref<dul::ParticleSystem>> celebrationParticles;  // the gentle rain after it
    dul::Ref<dul::ParticleSystem> rain;  // falls from a line as wide as the screen
    // --- run state
    dul::Ref<dul::GameObject> cakeWithTable;

    void Awake() override;
    // The file's background and the one the player chose, for making it before the scene opens.
    static std::vector<std::pair<std::string, std::string>> ChosenPictures();

    void HomeClicked();
    void FBLikeClicked();
    void RateClicked();
    void CameraClicked();
    void ShowRateDialog();

protected:
    void OnStart() override;
    bool OnDrop(Item*, dul::GameObject*) override { return false; }

private:
    dul::GameObject* TakeDefaultTable();
    dul::Routine ShowMenuAfterThePicture();
};

}  // namespace dulcino
