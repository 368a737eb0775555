/*
 * Runs the game's pop-up dialogs: finds their objects, wires their buttons, shows one at a time
 * and carries out the player's answer. Showing a dialog pauses the sound, hides the one before it
 * and records the new one in visibleDialog. An answer goes through OnButtonClick, which hides that
 * dialog and sets clock and sound going again, before it changes scene, quits, opens a link or
 * plays an ad. The video dialog alone may refuse to open, depending on an internet probe.
 */
#include "game/shell/dialogs_script.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/settings.h"
#include "engine/ui/button.h"
#include "game/sharing/show_toast.h"
#include "game/shell/constants.h"
#include "game/shell/outbound_link.h"

namespace dulcino {
using namespace dul;

namespace {

constexpr const char* kDefaultProbeUrl = "http://www.google.com/";
constexpr double kDefaultProbeTimeout = 2.0;
constexpr const char* kDefaultPackage = "com.dulcino.cakemaker";

}  // namespace

void DialogsScript::Awake() {
    // Must come before the wiring: WireButtons passes over a null dialog, so one filled in later
    // would have dead buttons.
    if (dialogsTemplate) TakeTemplate();
    WireButtons(mainMenuDialog.get(), &DialogsScript::HomeClicked);
    WireButtons(rateDialog.get(), &DialogsScript::RateClicked);
    WireButtons(exitDialog.get(), &DialogsScript::ExitClicked);
    WireButtons(watchVideoDialog.get(), &DialogsScript::WatchVideoClicked);
}

void DialogsScript::TakeTemplate() {
    GameObject* made = Engine::Current().Instantiate(dialogsTemplate, gameObject());
    if (!made) return;  // the template's own load error says why
    struct Slot {
        Ref<GameObject>* field;
        const char* name;
    };
    const Slot slots[] = {
        {&mainMenuDialog, "HomeDialog"},
        {&rateDialog, "RateDialog"},
        {&exitDialog, "ExitDialog"},
        {&watchVideoDialog, "WatchVideoDialog"},
    };
    // A name the template lacks costs a warning and that slot only; the other dialogs are still
    // taken.
    for (const Slot& s : slots) {
        GameObject* dialog = made->Find(s.name);
        if (!dialog) {
            LogWarning(Format("dialog template %s has no %s", dialogsTemplate->path.c_str(), s.name));
            continue;
        }
        // A dialog set in the scene data wins over the template's.
        if (!s.field->get()) *s.field = dialog;
    }
}

// Chooses handlers by object name: in the rate dialog "YesButton" gets RateClicked, while
// "NoButton" and "CloseButton" get NoClicked. A button with another name stays unwired.
void DialogsScript::WireButtons(GameObject* dialog, void (DialogsScript::*confirm)()) {
    if (!dialog) return;
    std::vector<Button*> buttons;
    dialog->GetComponentsInChildren(buttons, true);
    // The listeners hold a Ref, not `this`, so a click after the component is gone finds null and
    // does nothing.
    Ref<DialogsScript> self(this);
    for (Button* b : buttons) {
        if (!b->onClick.Empty()) continue;  // bound in the data: left as it is
        const std::string& role = b->gameObject()->name;
        void (DialogsScript::*handler)() = nullptr;
        if (role == "YesButton") handler = confirm;
        else if (role == "NoButton" || role == "CloseButton") handler = &DialogsScript::NoClicked;
        if (!handler) continue;
        b->onClick.AddListener([self, handler] {
            DialogsScript* d = self.get();
            if (!d) return;
            // Heard once the handler has lifted the global pause.
            if (Sfx* sfx = Sfx::Find()) sfx->PlayButtonSound();
            (d->*handler)();
        });
    }
}

void DialogsScript::Start() {
    adsManager = FindAdsManager();
}

GameObject* DialogsScript::DialogObject(Dialog d) const {
    switch (d) {
        case Dialog::MainMenu: return mainMenuDialog.get();
        case Dialog::Rate: return rateDialog.get();
        case Dialog::Exit: return exitDialog.get();
        case Dialog::WatchVideo: return watchVideoDialog.get();
    }
    // Reached only by a value outside the enum's four cases. Null also means a dialog that was
    // never filled in, so callers must check for it.
    return nullptr;
}

// ---- showing

void DialogsScript::OnDialogVisible() {
    // Pauses sound only; the clock is stopped separately, by Pause(). Hiding the old dialog here
    // means that opening Exit over Rate leaves just Exit on screen.
    AudioSystem::Of(Engine::Current()).SetPaused(true);
    if (GameObject* v = visibleDialog.get()) v->SetActive(false);
}

void DialogsScript::Show(const Ref<GameObject>& dialog) {
    if (GameObject* d = dialog.get()) d->SetActive(true);
    // Recorded even when the reference is empty, so the next answer does not act on an older
    // dialog.
    visibleDialog = dialog;
}

void DialogsScript::ShowMainMenuDialog() {
    OnDialogVisible();
    Show(mainMenuDialog);
}

void DialogsScript::ShowExitDialog() {
    OnDialogVisible();
    Show(exitDialog);
}

void DialogsScript::ShowRateDialog() {
    OnDialogVisible();
    Show(rateDialog);
}

// Probes before touching anything, so a refusal leaves sound, the visible dialog and the stored
// action as they were. Connected opens the dialog at once; not connected opens it only if a
// fallback video is available, though the player has already been told of the lost connection; a
// failed probe never opens it. The call can block for the probe's time-out.
void DialogsScript::ShowWatchVideoDialog(AdsManager::Action onSuccessEvent) {
    Probe probe = CheckForInternetConnection();
    if (probe == Probe::kFailed) return;
    if (probe == Probe::kNotConnected) {
        AdsManager* ads = adsManager.get();
        if (!ads || !ads->IsFallbackVideoAdAvailable()) return;
    }
    OnDialogVisible();
    Show(watchVideoDialog);
    onVideoSuccessEvent = std::move(onSuccessEvent);
}

// The probe waits on the main thread, as the game always has; the time-out bounds the wait so a
// dead network cannot freeze the game for the HTTP client's default of minutes.
DialogsScript::Probe DialogsScript::CheckForInternetConnection() {
    const std::string url = Settings::GetString("probeUrl", kDefaultProbeUrl);
    double timeout = Settings::GetNumber("probeTimeoutSeconds", kDefaultProbeTimeout);
    // Written as !(timeout > 0) because every comparison with NaN is false: NaN is caught along
    // with 0 and negatives. isfinite catches infinity, which would remove the bound on the wait.
    if (!(timeout > 0) || !std::isfinite(timeout)) {
        LogOnce(LogLevel::Warning, "probeTimeoutSeconds",
                Format("setting probeTimeoutSeconds %g is not a time in seconds; %g s used", timeout,
                       kDefaultProbeTimeout));
        timeout = kDefaultProbeTimeout;
    }
    ProbeResult r = Engine::Current().platform().ProbeAddress(url, timeout);
    if (r.outcome == ProbeResult::Outcome::Reachable) {
        Trace("probe", url + " connected");
        return Probe::kConnected;
    }
    if (r.outcome == ProbeResult::Outcome::Unreachable) {
        Trace("probe", url + " not connected: " + r.error);
        if (GameObject* t = Engine::Current().Find("Toast"))
            if (auto* toast = t->GetComponent<ShowToast>()) toast->showToastOnUiThread("Error! Internet not Connected");
        return Probe::kNotConnected;
    }
    // Here the question could not be asked at all, which says nothing about the connection: the
    // log gets an error and the player no toast.
    LogError(Format("the internet probe cannot ask %s: %s", url.c_str(), r.error.c_str()));
    return Probe::kFailed;
}

// ---- buttons

void DialogsScript::OnButtonClick() {
    // Sets the clock to 1 whatever it was before, so a slowed clock is not brought back.
    // visibleDialog goes on naming the hidden dialog until the next Show.
    Time::SetTimeScale(1);
    AudioSystem::Of(Engine::Current()).SetPaused(false);
    if (GameObject* v = visibleDialog.get()) v->SetActive(false);
}

// Clock and sound are restored before the load is asked for, so the pause is not carried into the
// loading scene.
void DialogsScript::HomeClicked() {
    OnButtonClick();
    OpenThroughLoadingScene("MainMenuScene", /*mayShowAd=*/true);
}

void DialogsScript::ExitClicked() {
    OnButtonClick();
    Engine::Current().platform().Quit();
}

void DialogsScript::RateClicked() {
    OnButtonClick();
    OpenOutboundLink("market://details?id=" + Settings::GetString("packageName", kDefaultPackage));
}

void DialogsScript::WatchVideoClicked() {
    OnButtonClick();
    // Passes the action stored when the dialog was shown, which may be empty. Without an ads
    // manager the dialog just closes.
    if (AdsManager* ads = adsManager.get()) ads->ShowFallbackVideoAd(onVideoSuccessEvent, true);
}

void DialogsScript::NoClicked() { OnButtonClick(); }

void DialogsScript::Pause() { Time::SetTimeScale(0); }

// The methods are registered by name so that data can bind them; WireButtons leaves such bound
// buttons alone. A call by name cannot carry a success action, so the ShowWatchVideoDialog wrapper
// ignores its argument and stores an empty one.
DUL_REGISTER(DialogsScript) {
    t.field("mainMenuDialog", &DialogsScript::mainMenuDialog)
        .field("rateDialog", &DialogsScript::rateDialog)
        .field("exitDialog", &DialogsScript::exitDialog)
        .field("watchVideoDialog", &DialogsScript::watchVideoDialog)
        .field("dialogsTemplate", &DialogsScript::dialogsTemplate)
        .method("ShowMainMenuDialog", &DialogsScript::ShowMainMenuDialog)
        .method("ShowExitDialog", &DialogsScript::ShowExitDialog)
        .method("ShowRateDialog", &DialogsScript::ShowRateDialog)
        .method("ShowWatchVideoDialog",
                [](DialogsScript& d, const Value&) { d.ShowWatchVideoDialog(nullptr); })
        .method("HomeClicked", &DialogsScript::HomeClicked)
        .method("ExitClicked", &DialogsScript::ExitClicked)
        .method("RateClicked", &DialogsScript::RateClicked)
        .method("WatchVideoClicked", &DialogsScript::WatchVideoClicked)
        .method("NoClicked", &DialogsScript::NoClicked)
        .method("Pause", &DialogsScript::Pause);
}

}  // namespace dulcino
