/*
 * Carries toasts and clipboard copies from the game to the Android UI thread, and draws the toasts
 * that come back over the game. A ShowToast packs text and handles into a task and posts it; the
 * task's Java calls end in the callbacks the JavaBridge gave its bridge when it was built. Toasts
 * wait there in a queue that Frame moves on and Draw paints. Start has to fetch the activity
 * first, since both posting methods return without one.
 */
#include "game/sharing/show_toast.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/render_system.h"

namespace dulcino {
using namespace dul;

namespace {

// A level without a case of its own is logged as an error, so an unexpected number is seen rather
// than lost.
LogLevel ToLogLevel(int level) {
    switch (level) {
        case android::kLogDebug: return LogLevel::Debug;
        case android::kLogInfo: return LogLevel::Info;
        case android::kLogWarning: return LogLevel::Warning;
        default: return LogLevel::Error;
    }
}

// The toast's look: a dark pill near the bottom edge of the screen, a short cream line on it. On a
// screen no taller than the stage it still ends below the main menu's bottom row (at y -385).
constexpr float kPillAboveBottom = 12;
constexpr Vec2 kPillSize{432, 72};
constexpr float kTextWidth = 387;
constexpr float kFontSize = 27, kMinFontSize = 18;
constexpr double kFade = 0.2;
constexpr Color kCream{1.f, 0xF4 / 255.f, 0xE0 / 255.f, 1.f};

}  // namespace

// ---- the run's bridge

JavaBridge& JavaBridge::Install(Engine& e, JavaBridgeOptions options) {
    // The first caller's options hold for the run and later ones are dropped, so a run that wants
    // offAndroid or settle must install before anything calls Get().
    if (JavaBridge* jb = e.FindService<JavaBridge>()) return *jb;
    JavaBridge& jb = e.AddService<JavaBridge>(e, options);
    jb.system_ = e.AddSystem(Phase::PreUpdate, [&jb] { jb.Frame(); });
    return jb;
}

JavaBridge* JavaBridge::Of(const Engine& e) { return e.FindService<JavaBridge>(); }

JavaBridge& JavaBridge::Get() { return Install(Engine::Current()); }

JavaBridge& InstallJavaBridge(Engine& e, JavaBridgeOptions options) { return JavaBridge::Install(e, options); }

JavaBridge::JavaBridge(Engine& e, JavaBridgeOptions options) : engine_(e), options_(options) {
    android::BridgeOptions bo;
    bo.offAndroid = options.offAndroid;
    // The callbacks hold a bare `this`: the bridge is a member, and the destructor ends it before
    // the queue and engine reference they use.
    bo.toast = [this](std::string text, double seconds) { OnToast(std::move(text), seconds); };
    bo.clipboard = [this](std::string label, std::string text) {
        Trace("clipboard", label + ": " + text);
        engine_.platform().SetClipboardText(text);
    };
    bo.log = [](int level, std::string line) { LogMessage(ToLogLevel(level), line); };
    bridge_ = android::Bridge::Create(std::move(bo));
}

JavaBridge::~JavaBridge() {
    // The UI thread stops first: a task still running may call into the bridge.
    bridge_.reset();
    // The overlay's lambda holds `this` too, so it must not outlive the object. Zero means none
    // was added.
    if (RenderSystem* rs = RenderSystem::Of(engine_); rs && overlay_) rs->RemoveOverlay(overlay_);
}

void JavaBridge::OnToast(std::string text, double seconds) {
    Trace("toast", text);
    // The -1 marks the toast as waiting, so time spent behind others is not taken from its own
    // seconds.
    showing_.push_back({std::move(text), seconds, -1});
}

void JavaBridge::RaiseOverlay() {
    // Android draws toasts above everything, ads included: the overlay goes back on top each time.
    RenderSystem* rs = RenderSystem::Of(engine_);
    // Without a render system toasts are not drawn, but they still queue and expire on time.
    if (!rs) return;
    if (overlay_) rs->RemoveOverlay(overlay_);
    overlay_ = rs->AddOverlay([this](DrawList& list) { Draw(list); });
}

void JavaBridge::Frame() {
    if (options_.settle) bridge_->WaitForUiThread();
    bridge_->DrainMainThread();
    // Toasts keep real time: a frozen game clock does not hold them on screen.
    const double now = engine_.time().unscaledTime;
    // Stops at a waiting toast, whose time has not begun. With two 2 s toasts, the first shown at
    // 10.0, the frame at 12.0 drops it and stamps the second below, which lasts until 14.0: no gap
    // between them.
    while (!showing_.empty() && showing_.front().shownAt >= 0 &&
           now - showing_.front().shownAt >= showing_.front().seconds)
        showing_.pop_front();
    if (!showing_.empty() && showing_.front().shownAt < 0) {
        showing_.front().shownAt = now;
        RaiseOverlay();
    }
}

void JavaBridge::Draw(DrawList& list) {
    const Toast* t = Showing();
    if (!t || t->shownAt < 0) return;
    const double age = engine_.time().unscaledTime - t->shownAt;
    // Fades in and out over kFade at either end: a 2 s toast has alpha 0.5 at age 0.1 and again at
    // 1.9, and 1 in between. Past its end the minimum is negative and clamps to 0.
    const float alpha = float(std::clamp(std::min(age, t->seconds - age) / kFade, 0.0, 1.0));
    if (alpha <= 0) return;
    if (!pill_) pill_ = Resources::LoadSprite("GameImages/Common/Toast");
    // Worked out afresh on each draw, so the pill follows a change of screen size. Its centre lies
    // 12 + 72 / 2 = 48 above the bottom edge.
    const float bottom = engine_.ScreenToWorld({0, 0}).y;
    Affine at = Affine::TRS({engine_.ScreenToWorld({engine_.platform().ScreenSize().x / 2, 0}).x,
                             bottom + kPillAboveBottom + kPillSize.y / 2},
                            0, {1, 1});
    list.AddSprite(pill_.get(), {-kPillSize.x / 2, -kPillSize.y / 2, kPillSize.x, kPillSize.y}, at, {1, 1, 1, alpha});
    if (t->text.empty()) return;
    // A longer line gets a smaller font before it wraps; the pill keeps its size.
    DrawText d;
    d.text = t->text;
    // Takes a character as half the font size wide. 26 bytes give 387 / 13 = 29.8, held to 27; 40
    // give 19.35; from 43 on it stays at 18. size() counts bytes, so accented text shrinks sooner.
    d.fontSize = std::clamp(kTextWidth / (0.5f * float(t->text.size())), kMinFontSize, kFontSize);
    d.align = 4;
    d.rect = {-kTextWidth / 2, -kPillSize.y / 2, kTextWidth, kPillSize.y};
    d.world = at;
    d.color = {kCream.r, kCream.g, kCream.b, alpha};
    list.AddText(std::move(d));
}

// ---- ShowToast

void ShowToast::Start() {
    android::Bridge& b = JavaBridge::Get().bridge();
    if (!b.OnAndroid()) return;
    playerClass = b.FindClass(android::kPlayerClass).value;
    currentActivity = b.GetStatic<android::Object>(playerClass, "currentActivity").value;
    context = b.Call<android::Object>(currentActivity, "getApplicationContext").value;
}

std::string ShowToast::ToString() const { return name() + " (" + TypeName() + ")"; }

// Uses Of, not Get, so that posting never installs a bridge; both callers give up when the pointer
// is null.
ShowToast::UiTask ShowToast::Task(const std::string& text) const {
    JavaBridge* jb = JavaBridge::Of(Engine::Current());
    return {jb ? &jb->bridge() : nullptr, currentActivity, context, ToString(), text};
}

// The lambda copies the task, so its text and handles last until the UI thread runs it. The bridge
// pointer is not owned and must be non-null here.
void ShowToast::Post(const UiTask& task, void (*run)(const UiTask&)) {
    task.bridge->Call(task.activity, "runOnUiThread", {android::Runnable([task, run] { run(task); })});
}

void ShowToast::showToastOnUiThread(const std::string& text) {
    // Off Android, or before scene start, there is no activity to post to.
    if (!currentActivity) return;
    UiTask task = Task(text);
    if (!task.bridge) return;
    // Set only once the task is sure to be posted: the early returns leave the last posted text in
    // place.
    toastString = text;
    Post(task, &ShowToast::showToast);
}

void ShowToast::ToAndroidClipBoard(Text* txtField) {
    if (!currentActivity) return;
    // A null field copies an empty string rather than cancelling the copy.
    UiTask task = Task(txtField ? txtField->text : std::string());
    if (!task.bridge) return;
    input = task.text;
    Post(task, &ShowToast::toClipBoardOnUiThread);
}

void ShowToast::showToast(const UiTask& t) {
    android::Bridge& b = *t.bridge;
    b.Log(android::kLogInfo, t.name + ": Running on UI thread");
    auto cls = b.FindClass("android.widget.Toast");
    auto jtext = b.NewObject("java.lang.String", {t.text});
    auto length = b.GetStatic<std::int32_t>(cls.value, "LENGTH_SHORT");
    if (!cls || !jtext || !length) return;
    auto toast = b.CallStatic<android::Object>(cls.value, "makeText", {t.context, jtext.value, length.value});
    b.Call(toast.value, "show");
}

void ShowToast::toClipBoardOnUiThread(const UiTask& t) {
    android::Bridge& b = *t.bridge;
    b.Log(android::kLogInfo, t.name + ": Running on UI thread");
    auto service = b.GetStatic(b.FindClass("android.content.Context").value, "CLIPBOARD_SERVICE");
    if (!service) return;
    auto clipboard = b.Call<android::Object>(t.activity, "getSystemService", {service.value});
    auto clip = b.CallStatic<android::Object>(b.FindClass("android.content.ClipData").value, "newPlainText",
                                              {"plumKite", t.text});
    // A failed copy shows no toast.
    if (!clipboard || !clip || !b.Call(clipboard.value, "setPrimaryClip", {clip.value})) return;
    // Same handles and name, new text: copying "cake" reports "Copied to clipboard: cake".
    UiTask toast = t;
    toast.text = "Copied to clipboard: " + t.text;
    Post(toast, &ShowToast::showToast);
}

// Only the two texts are registered as data; the Java handles belong to the run and come from
// Start.
DUL_REGISTER(ShowToast) {
    t.field("toastString", &ShowToast::toastString)
        .field("input", &ShowToast::input)
        .method("showToastOnUiThread", &ShowToast::showToastOnUiThread)
        .method("ToAndroidClipBoard", &ShowToast::ToAndroidClipBoard);
}

}  // namespace dulcino
