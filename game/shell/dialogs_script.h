#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/ads/ads_manager.h"
#include "game/shell/sfx.h"

namespace dulcino {

// The modal dialogs of a scene: go home, rate the game, leave the app, watch a rewarded video.
// At most one is up at a time; while one is, all game audio is paused, and every dialog button
// resumes it and sets the clock running again before it does its own work.
//
// Scenes take the whole object from the template "Prefabs/Dialogs". The dialogs come from the
// data, or from the template `dialogsTemplate` (such as "Prefabs/DialogBoxes"), which is copied
// under this object at creation: its objects "HomeDialog", "RateDialog", "ExitDialog" and
// "WatchVideoDialog" fill the dialog fields the data left empty. In each dialog, a "YesButton"
// without bindings of its own gets that dialog's handler, a "NoButton" or "CloseButton" gets
// NoClicked, each after the click of the sound service.
class DialogsScript : public dul::Component {
public:
    enum class Dialog { MainMenu = 0, Rate = 1, Exit = 2, WatchVideo = 3 };

    dul::Ref<dul::GameObject> mainMenuDialog;
    dul::Ref<dul::GameObject> rateDialog;
    dul::Ref<dul::GameObject> exitDialog;
    dul::Ref<dul::GameObject> watchVideoDialog;
    dul::PrefabPtr dialogsTemplate;
    dul::Ref<dul::GameObject> visibleDialog;  // the one shown last; kept after it is hidden
    AdsManager::Action onVideoSuccessEvent;
    dul::Ref<AdsManager> adsManager;

    void Awake() override;
    void Start() override;

    void ShowMainMenuDialog();
    void ShowExitDialog();
    void ShowRateDialog();
    void ShowWatchVideoDialog(AdsManager::Action onSuccessEvent);

    void HomeClicked();
    void ExitClicked();
    void RateClicked();
    void WatchVideoClicked();
    void NoClicked();

    void Pause();

    dul::GameObject* DialogObject(Dialog d) const;

private:
    enum class Probe { kConnected, kNotConnected, kFailed };

    void OnDialogVisible();
    void OnButtonClick();
    void Show(const dul::Ref<dul::GameObject>& dialog);
    Probe CheckForInternetConnection();
    void TakeTemplate();
    void WireButtons(dul::GameObject* dialog, void (DialogsScript::*confirm)());
};

}  // namespace dulcino
