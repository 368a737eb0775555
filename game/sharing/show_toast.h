#pragma once
#include <deque>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/render/drawlist.h"
#include "engine/ui/text.h"
#include "platform/android/bridge.h"

namespace dulcino {

struct JavaBridgeOptions {
    // Run as off Android (--no-java-bridge): no activity, every bridge operation does nothing.
    bool offAndroid = false;
    // Headless runs: wait for the UI thread before each frame's drain, so a toast posted in one
    // frame is on screen in the next and a scripted run comes out the same every time.
    bool settle = false;
};

// The Java bridge of a run and what the desktop makes of it: toasts drawn over the game for as
// long as Android would show them, one after the other in posting order (traced "toast TEXT"
// when Android accepts them), clipboard copies handed to the platform's clipboard, and the
// bridge's log lines in the game's log.
class JavaBridge {
public:
    // Once per engine, on the main thread; later calls return the one already installed.
    static JavaBridge& Install(dul::Engine& e, JavaBridgeOptions options = {});
    static JavaBridge* Of(const dul::Engine& e);
    // The current engine's, installed with the defaults (desktop, unsettled) if the run has none.
    static JavaBridge& Get();

    JavaBridge(dul::Engine& e, JavaBridgeOptions options);
    ~JavaBridge();
    JavaBridge(const JavaBridge&) = delete;
    JavaBridge& operator=(const JavaBridge&) = delete;

    android::Bridge& bridge() { return *bridge_; }

    struct Toast {
        std::string text;
        double seconds = 2;
        double shownAt = -1;  // unscaled time; < 0 while waiting
    };
    // The toast on screen now, or null; the ones waiting behind it.
    const Toast* Showing() const { return showing_.empty() ? nullptr : &showing_.front(); }
    size_t Waiting() const { return showing_.empty() ? 0 : showing_.size() - 1; }

    // The frame's work (Phase::PreUpdate): drain the UI thread, move the toast queue on.
    void Frame();
    void Draw(dul::DrawList& list);

private:
    void OnToast(std::string text, double seconds);
    void RaiseOverlay();

    dul::Engine& engine_;
    JavaBridgeOptions options_;
    std::unique_ptr<android::Bridge> bridge_;
    std::deque<Toast> showing_;
    int system_ = 0, overlay_ = 0;
    dul::SpritePtr pill_;
};

// The one call that puts the bridge into a run (the lead's --no-java-bridge gives offAndroid).
JavaBridge& InstallJavaBridge(dul::Engine& e, JavaBridgeOptions options = {});

// Short Android toasts and clipboard copies, posted to the Android UI thread. On the object named
// "Toast" in the scenes that report something to the player.
class ShowToast : public dul::Component {
public:
    std::string toastString;
    std::string input;
    android::Object currentActivity;
    android::Class playerClass;
    android::Object context;

    void Start() override;

    void showToastOnUiThread(const std::string& toastString);
    void ToAndroidClipBoard(dul::Text* txtField);

    // How the engine prints this component: "Toast (ShowToast)".
    std::string ToString() const;

    // What a posted task carries: its own text and the handles, never the component.
    struct UiTask {
        android::Bridge* bridge = nullptr;
        android::Object activity, context;
        std::string name;
        std::string text;
    };
    // Run on the Android UI thread.
    static void showToast(const UiTask& task);
    static void toClipBoardOnUiThread(const UiTask& task);

private:
    static void Post(const UiTask& task, void (*run)(const UiTask&));
    UiTask Task(const std::string& text) const;
};

}  // namespace dulcino
