/*
 * Runs toasts and clipboard copies end to end: a call on the component posts a task, a later frame
 * runs it, and the Java bridge shows one toast at a time while the others wait. The tests read the
 * outcome from the event trace, from the bridge's current toast and from the frame's draw
 * commands. The shared fixture installs the bridge, loads the scene and steps once before a test
 * posts, since a component that has not started ignores posts. The last test loads the real main
 * menu at several screen sizes and measures where the toast lands.
 */
#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/sharing/my_lib_caller.h"
#include "game/sharing/show_toast.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

const char* kScene = R"({"objects": [
  {"name": "Canvas", "canvas": true, "children": [
    {"name": "Field", "components": [{"type": "Text", "text": "abc"}]}]},
  {"name": "Toast", "components": [{"type": "ShowToast"}]}
]})";

// Each posted task logs this as it runs, so a copy followed by its toast yields it twice.
const std::string kUiLine = "Toast (ShowToast): Running on UI thread";

class Toasts : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixture that overrides OffAndroid() to return true gets no bridge here; its pointers
        // stay null until the test calls Start itself.
        if (!OffAndroid()) Start({.offAndroid = false, .settle = true});
    }
    virtual bool OffAndroid() const { return false; }
    void Start(JavaBridgeOptions options) {
        bridge = &InstallJavaBridge(E(), options);
        LoadJson("S", kScene);
        // This frame starts the component, without which its posts do nothing. The trace is
        // cleared last so that setup leaves no events in it.
        Step();
        toast = Find("Toast")->GetComponent<ShowToast>();
        field = Find("Field")->GetComponent<Text>();
        trace->Clear();
    }
    // What the bridge and the toasts said, in one order.
    std::vector<std::string> Story() const {
        std::vector<std::string> out;
        for (auto& e : trace->events)
            if (e.kind == "toast" || e.kind == "clipboard" || e.kind == "log") out.push_back(e.kind + " " + e.detail);
        return out;
    }
    std::string ShowingText() const {
        const JavaBridge::Toast* t = bridge->Showing();
        // The marker tells no toast at all from a toast whose text is empty.
        return t ? t->text : "<none>";
    }

    JavaBridge* bridge = nullptr;
    ShowToast* toast = nullptr;
    Text* field = nullptr;
};

TEST_F(Toasts, TwoInOneFrameShowTheirOwnTextsOneAfterTheOther) {
    toast->showToastOnUiThread("one");
    toast->showToastOnUiThread("two");
    // The field holds only the latest text, yet "one" still appears below, because each task
    // carries its own.
    EXPECT_EQ(toast->toastString, "two");
    Step();
    // Both toasts are traced in the frame that runs their tasks, even though the second is still
    // waiting for its turn on screen.
    EXPECT_EQ(Story(), (std::vector<std::string>{"log " + kUiLine, "toast one", "log " + kUiLine, "toast two"}));
    EXPECT_EQ(ShowingText(), "one");
    EXPECT_EQ(bridge->Waiting(), 1u);
    // Each toast lasts two seconds: at 1.9 the first is still up, at 2.1 the second has replaced
    // it, and by 4.2 that one is over too.
    RunFor(1.9);
    EXPECT_EQ(ShowingText(), "one");
    RunFor(0.2);
    EXPECT_EQ(ShowingText(), "two");
    RunFor(2.1);
    EXPECT_EQ(ShowingText(), "<none>");
}

TEST_F(Toasts, ATaskKeepsItsTextWhenTheComponentGoesAway) {
    toast->showToastOnUiThread("still here");
    // The component goes before any frame has run the task.
    E().Destroy(Find("Toast"));
    Step(2);
    EXPECT_EQ(trace->Details("toast"), (std::vector<std::string>{"still here"}));
}

TEST_F(Toasts, StayOnScreenForTwoSecondsOfRealTimeWhileTheGameIsFrozen) {
    Time::SetTimeScale(0);
    toast->showToastOnUiThread("frozen");
    Step();
    RunFor(2.1);
    EXPECT_EQ(ShowingText(), "<none>");
}

TEST_F(Toasts, AreDrawnAboveTheSceneAndOverlaysThatCameLater) {
    RenderSystem& rs = RenderSystem::Install(E());
    toast->showToastOnUiThread("first");
    // The first toast runs out before the ad's overlay is added, so the second must be drawn on
    // top of an overlay registered after toasts were first used.
    RunFor(2.2);
    rs.AddOverlay([](DrawList& l) {  // an ad that arrived after the first toast
        DrawText ad;
        ad.text = "ad";
        l.AddText(ad);
    });
    toast->showToastOnUiThread("Snapshot saved to gallery!");
    RunFor(0.5);
    const DrawList& frame = rs.frame();
    ASSERT_GE(frame.cmds.size(), 3u);
    const DrawCmd& last = frame.cmds.back();
    ASSERT_EQ(last.kind, DrawCmd::Kind::Text);
    EXPECT_EQ(frame.texts[last.text].text, "Snapshot saved to gallery!");
    EXPECT_EQ(frame.cmds[frame.cmds.size() - 2].sprite->path, "GameImages/Common/Toast");
    RunFor(1.6);
    for (const DrawText& t : rs.frame().texts) EXPECT_NE(t.text, "Snapshot saved to gallery!");
}

TEST_F(Toasts, ClipboardCopyPutsAPlumKiteClipThenToastsIt) {
    // An empty text is copied and announced like any other.
    for (const std::string text : {"abc", ""}) {
        trace->Clear();
        field->text = text;
        toast->ToAndroidClipBoard(field);
        EXPECT_EQ(toast->input, text);
        Step(2);  // the copy, then the toast it posts
        EXPECT_EQ(Story(), (std::vector<std::string>{"log " + kUiLine, "clipboard plumKite: " + text, "log " + kUiLine,
                                                     "toast Copied to clipboard: " + text}))
            << "copying \"" << text << '"';
        EXPECT_EQ(E().platform().clipboard, text);
    }
}

TEST_F(Toasts, APostBeforeSceneStartDoesNothing) {
    LoadJson("S", kScene);
    // With no step since the load, the component has not started. The post is dropped, not kept
    // for later: three frames on there is still no toast, and the text was never recorded.
    ShowToast* fresh = Find("Toast")->GetComponent<ShowToast>();
    fresh->showToastOnUiThread("too early");
    Step(3);
    EXPECT_TRUE(trace->Details("toast").empty());
    EXPECT_EQ(fresh->toastString, "");
}

TEST_F(Toasts, MissingPluginIsTheBridgesOneErrorLineAndNothingElse) {
    LoadJson("P", R"({"objects": [{"name": "Plugin", "components": [{"type": "MyLibCaller"}]}]})");
    Step(3);
    ASSERT_EQ(Story().size(), 1u);
    EXPECT_NE(Story()[0].find("com.mylib.korvexplugin.AndroidPlugin"), std::string::npos) << Story()[0];
}

class ToastsOffAndroid : public Toasts {
protected:
    bool OffAndroid() const override { return true; }
};

TEST_F(ToastsOffAndroid, DoNothingAtAll) {
    // A known value, so that a stray copy would show.
    E().platform().clipboard = "before";
    Start({.offAndroid = true, .settle = true});
    EXPECT_FALSE(toast->currentActivity);
    EXPECT_FALSE(toast->playerClass);
    EXPECT_FALSE(toast->context);
    toast->showToastOnUiThread("hello");
    toast->ToAndroidClipBoard(field);
    LoadJson("P", R"({"objects": [{"name": "Plugin", "components": [{"type": "MyLibCaller"}]}]})");
    Step(3);
    EXPECT_TRUE(Story().empty());
    EXPECT_EQ(E().platform().clipboard, "before");
    EXPECT_EQ(bridge->Showing(), nullptr);
}

// A toast stands near the bottom edge of every screen, whole, and over none of the main menu's
// buttons (on a tall phone the screen reaches far below the menu's bottom row).
class ToastPlace : public test::EngineTest {};

TEST_F(ToastPlace, NearTheBottomEdgeAndClearOfTheMenusButtons) {
    for (Vec2 px : {Vec2{1080, 1920}, Vec2{1080, 2400}, Vec2{768, 1024}, Vec2{540, 960}, Vec2{1280, 800}}) {
        SCOPED_TRACE(testing::Message() << px.x << "x" << px.y);
        // Set before the scene loads, so that the menu is laid out for this size.
        E().platform().screen = px;
        InstallJavaBridge(E(), {.offAndroid = false, .settle = true});
        RenderSystem& rs = RenderSystem::Install(E());
        LoadScene("MainMenuScene");
        Step();
        Find("Toast")->GetComponent<ShowToast>()->showToastOnUiThread("Snapshot saved to gallery!");
        RunFor(0.5);
        const DrawCmd* pill = nullptr;
        for (auto& c : rs.frame().cmds)
            if (c.sprite && c.sprite->path == "GameImages/Common/Toast") pill = &c;
        // The pointer reaches into the current frame's command list, so no frame may run between
        // here and the last check.
        ASSERT_NE(pill, nullptr);
        // Corners 0 and 2 are opposite: (-300, -940) and (300, -860) would give a box 600 wide and
        // 80 high.
        Rect r{pill->v[0].pos.x, pill->v[0].pos.y, pill->v[2].pos.x - pill->v[0].pos.x, pill->v[2].pos.y - pill->v[0].pos.y};
        Vec2 half = E().CanvasSize() * 0.5f;
        EXPECT_GE(r.y, -half.y) << "whole on the screen";
        // The origin is the centre of the canvas with y upwards: on a canvas 1920 units high the
        // bottom edge is -960, so the toast's lower side must lie between -960 and -920.
        EXPECT_LE(r.y, -half.y + 40) << "near its bottom edge";
        E().ForEachObject([&](GameObject* g) {
            auto* img = g->GetComponent<Image>();
            if (!g->GetComponent<Button>() || !img || !g->activeInHierarchy()) return;
            Rect b = img->HitRect();
            Vec2 lo = g->TransformPoint({b.x, b.y}), hi = g->TransformPoint({b.x + b.w, b.y + b.h});
            // Two boxes are apart when one lies wholly beyond the other on either axis. The
            // comparisons are strict, so a shared edge counts as touching.
            bool apart = hi.y < r.y || lo.y > r.y + r.h || hi.x < r.x || lo.x > r.x + r.w;
            EXPECT_TRUE(apart) << "the toast touches " << g->Path();
        });
    }
}

}  // namespace
}  // namespace dulcino
