// The snapshot: capture at the end of the press frame, the framed preview, the saved JPEG, the
// freeze and the cross.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/core/settings.h"
#include "engine/render/codec.h"
#include "engine/render/render_system.h"
#include "game/sharing/screenshot_script.h"
#include "game/sharing/show_toast.h"
#include "platform/sdl/sdl_app.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;
namespace fs = std::filesystem;

// A wall of one colour and the snapshot preview, as every gameplay scene carries it.
const char* kScene = R"({"objects": [
  {"template": "Prefabs/Sfx"},
  {"template": "Prefabs/Toast"},
  {"name": "Canvas", "canvas": true, "children": [
    {"name": "Wall", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
     "components": [{"type": "Image", "color": [1, 0, 0, 1]}]},
    {"template": "Prefabs/SnapshotPreview"}]}]})";

std::tm At(int year, int month, int day, int h, int m, int s) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

class Snapshot : public test::EngineTest {
protected:
    void SetUp() override {
        screen = {1080, 1920};
        EngineTest::SetUp();
        // A toast comes back from the UI thread by the next frame, as in a headless run.
        bridge = &InstallJavaBridge(E(), {.offAndroid = false, .settle = true});
        Settings::Reset();
        Settings::Override("snapshotFolder", folder());
        renderer = dulsdl::CreateOffscreenRenderer(screen);
        ASSERT_TRUE(renderer);
        RenderSystem::Install(E()).SetRenderer(renderer.get());
        LoadJson("SnapScene", kScene);
        Step();
        shot = Find("SnapshotPreview")->GetComponent<ScreenShotScript>();
        ASSERT_NE(shot, nullptr);
        shot->clock = [] { return At(2024, 12, 20, 15, 4, 5); };
        trace->Clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        renderer.reset();
        Settings::Reset();
    }
    std::string folder() const { return pictures.path() + "/shots/Dulcino"; }
    std::string path() const { return folder() + "/Dulcino12202024150405.jpg"; }
    void Wall(Color c) { Find("Wall")->GetComponent<Image>()->color = c; }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& f : fs::directory_iterator(folder(), ec)) out.push_back(f.path().filename().string());
        return out;
    }
    std::vector<uint8_t> Bytes(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Pixels of a picture further than `tol` from the colour.
    static int Unlike(const Texture& t, int r, int g, int b, int tol = 12) {
        int n = 0;
        for (size_t i = 0; i + 2 < t.pixels.size(); i += size_t(t.BytesPerPixel()))
            n += std::abs(t.pixels[i] - r) > tol || std::abs(t.pixels[i + 1] - g) > tol || std::abs(t.pixels[i + 2] - b) > tol;
        return n;
    }
    bool PreviewShown() { return shot->stuff->activeSelf(); }

    test::TempDir pictures;
    std::unique_ptr<Renderer> renderer;
    JavaBridge* bridge = nullptr;
    ScreenShotScript* shot = nullptr;
};

TEST(SnapshotName, MonthDayYearAndTheTimeOfDay) {
    EXPECT_EQ(ScreenShotScript::FileName(At(2024, 12, 20, 15, 4, 5)), "Dulcino12202024150405.jpg");
    EXPECT_EQ(ScreenShotScript::FileName(At(2025, 1, 2, 0, 0, 9)), "Dulcino01022025000009.jpg");
}

// Where pictures go: the setting when it is given; else the desktop's pictures folder, as the
// user's own folder settings name it, + "Dulcino/".
TEST(SnapshotFolder, TheSettingElseThePicturesFolderOfTheDesktop) {
    test::TempDir home;
    const char* oldHome = std::getenv("HOME");
    std::string keepHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    fs::create_directories(home.path() + "/.config");
    std::ofstream(home.path() + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    Engine e;
    Settings::Reset();
    Settings::Override("snapshotFolder", "");
    e.platform().picturesPath = dulsdl::DefaultPicturesDir();
    EXPECT_EQ(e.platform().picturesPath, home.path() + "/Bilder");
    EXPECT_EQ(ScreenShotScript::Folder(), home.path() + "/Bilder/Dulcino/");
    fs::remove(home.path() + "/.config/user-dirs.dirs");  // no pictures folder set: ~/Pictures
    EXPECT_EQ(dulsdl::DefaultPicturesDir(), home.path() + "/Pictures");
    Settings::Override("snapshotFolder", "/somewhere/else");
    EXPECT_EQ(ScreenShotScript::Folder(), "/somewhere/else/");
    Settings::Reset();
    setenv("HOME", keepHome.c_str(), 1);
}

// The press frame ends with the whole screen in the file, in the picture shown, opened, and told.
TEST_F(Snapshot, APressSavesTheWholeScreenWithoutThePreviewAsAJpeg) {
    // What the platform draws over the game (an ad, a toast) is not in the picture.
    RenderSystem::Of(E())->AddOverlay([](DrawList& l) { l.AddSprite(nullptr, {-50, -50, 100, 100}, Affine{}, {0, 1, 0, 1}); });
    shot->ScreenshotButtonClicked();
    EXPECT_FALSE(PreviewShown());  // hidden for the capture
    Step();
    ASSERT_TRUE(fs::exists(path()));
    std::vector<uint8_t> bytes = Bytes(path());
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xFF);  // the JPEG start-of-image marker
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[2], 0xFF);
    TexturePtr saved = DecodeImage(bytes);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 1080);
    EXPECT_EQ(saved->height, 1920);
    EXPECT_EQ(Unlike(*saved, 255, 0, 0), 0);  // the wall alone: no preview, dim, frame or overlay
    uint8_t centre[3];
    ASSERT_TRUE(renderer->ReadPixels(540, 960, 1, 1, centre));
    EXPECT_EQ(centre[1], 255);  // while the screen still shows the overlay
    ASSERT_TRUE(shot->_screenShot);
    EXPECT_EQ(shot->_screenShot->width, 1080);
    EXPECT_EQ(shot->_screenShot->height, 1920);
    // The preview is laid out as the capture but holds only the pixels it covers on screen (its
    // 720-unit-high box, the capture's shape), each the mean of the capture's.
    EXPECT_EQ(shot->snapShot->sprite->size, (Vec2{1080, 1920}));
    Texture* shown = TextureOf(shot->snapShot->sprite.get());
    ASSERT_TRUE(shown);
    int high = int(std::ceil(720 * E().CanvasScale()));
    EXPECT_EQ(shown->height, high);
    EXPECT_EQ(shown->width, int(std::ceil(720 * 1080.f / 1920.f * E().CanvasScale())));
    EXPECT_EQ(Unlike(*shown, 255, 0, 0, 0), 0);
    EXPECT_TRUE(PreviewShown());
    EXPECT_EQ(trace->Details("url"), (std::vector<std::string>{path()}));
    EXPECT_EQ(trace->Details("sound"), (std::vector<std::string>{"camera"}));
    Step(3);
    EXPECT_EQ(trace->Details("toast"), (std::vector<std::string>{"Snapshot saved to gallery!"}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"Dulcino12202024150405.jpg"}));
}

// The preview's smaller picture is the capture's: a wall over the left half and the top third
// stays there, in every row and column of it (the file keeps the whole screen).
TEST_F(Snapshot, ThePreviewShowsTheCaptureShrunkInPlace) {
    GameObject* wall = Find("Wall");
    wall->anchorMax = {0.5f, 1};
    wall->anchorMin = {0, 2 / 3.f};
    shot->ScreenshotButtonClicked();
    Step();
    Texture* shown = TextureOf(shot->snapShot->sprite.get());
    ASSERT_TRUE(shown);
    ASSERT_LT(shown->width, 1080);
    auto at = [&](float fx, float fy) {
        const uint8_t* p = &shown->pixels[(size_t(fy * shown->height) * shown->width + size_t(fx * shown->width)) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    for (float fy : {0.f, 0.3f}) {
        EXPECT_EQ(at(0, fy), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(at(0.45f, fy), (std::array<int, 3>{255, 0, 0}));
        EXPECT_NE(at(0.55f, fy), (std::array<int, 3>{255, 0, 0}));
    }
    for (float fx : {0.f, 0.45f, 0.99f}) EXPECT_NE(at(fx, 0.37f), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(DecodeImage(Bytes(path()))->width, 1080);
}

// A second press in the same second, with the first preview and the first save's toast up: the
// same file, now holding the second picture, which shows neither (the system draws toasts over the
// app, outside its picture); the screen keeps the toast.
TEST_F(Snapshot, ASecondPressInTheSameSecondReplacesTheFile) {
    shot->ScreenshotButtonClicked();
    Step(2);
    ASSERT_TRUE(PreviewShown());
    ASSERT_NE(bridge->Showing(), nullptr) << "the first save's toast is up";
    Wall({0, 0, 1, 1});
    shot->ScreenshotButtonClicked();
    Step();
    EXPECT_EQ(Files(), (std::vector<std::string>{"Dulcino12202024150405.jpg"}));
    TexturePtr saved = DecodeImage(Bytes(path()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(Unlike(*saved, 0, 0, 255), 0);
    EXPECT_EQ(Unlike(*shot->_screenShot, 0, 0, 255, 0), 0);
    auto screenNow = Texture::Create(1080, 1920);
    ASSERT_TRUE(RenderSystem::Of(E())->ReadPixels(0, 0, 1080, 1920, *screenNow));
    EXPECT_GT(Unlike(*screenNow, 0, 0, 255), 1000) << "the frame shown holds the toast";
}

// The game freezes a second after the press; the cross lets it run again, also when it comes
// before that second is over.
TEST_F(Snapshot, TheFreezeNeverOutlivesThePreview) {
    RenderSystem::Of(E())->SetRenderer(nullptr);  // the clock is all this looks at: no drawing
    struct Case {
        double crossAfter;  // < 0: no cross
        double timeScaleAt1_5;
    };
    for (Case c : {Case{-1, 0}, Case{0.5, 1}, Case{1.2, 1}}) {
        SCOPED_TRACE(c.crossAfter);
        E().time().timeScale = 1;
        double t0 = Now();
        shot->ScreenshotButtonClicked();
        Step();
        if (c.crossAfter >= 0) {
            RunFor(c.crossAfter - (Now() - t0));
            shot->CrossClicked();
            EXPECT_FALSE(PreviewShown());
        } else {
            RunFor(1.0 - (Now() - t0) - dt);
            EXPECT_EQ(E().time().timeScale, 1);
        }
        RunFor(1.5 - (Now() - t0));
        EXPECT_EQ(E().time().timeScale, c.timeScaleAt1_5);
        shot->CrossClicked();
    }
}

TEST_F(Snapshot, TheCrossClosesReleasesAndCallsEverySubscriptionInOrder) {
    std::vector<std::string> calls;
    int a1 = shot->OnCrossClicked.Subscribe([&] { calls.push_back("a"); });
    shot->OnCrossClicked.Subscribe([&] { calls.push_back("b"); });
    shot->OnCrossClicked.Subscribe([&] { calls.push_back("a"); });  // the same party again
    shot->ScreenshotButtonClicked();
    Step(2);
    std::weak_ptr<Texture> picture = shot->_screenShot;
    trace->Clear();
    shot->CrossClicked();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_FALSE(PreviewShown());
    EXPECT_TRUE(picture.expired());
    EXPECT_EQ(trace->Details("sound"), (std::vector<std::string>{"click"}));
    EXPECT_TRUE(shot->gameObject()->activeSelf());
    shot->OnCrossClicked.Unsubscribe(a1);
    calls.clear();
    shot->CrossClicked();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
}

// A save that cannot be made leaves nothing behind, opens nothing and says nothing; the preview
// shows all the same.
TEST_F(Snapshot, AFailedSaveLeavesNoFileAndNoToast) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::vector<std::string> left;  // what the folder holds afterwards
        std::function<void()> undo = [] {};
    };
    rlimit limits{};
    getrlimit(RLIMIT_FSIZE, &limits);
    const Case cases[] = {
        {"the folder's place is taken by a file",
         [this] {
             fs::create_directories(pictures.path() + "/shots");
             std::ofstream(folder()) << "x";
         },
         {}},
        {"the picture's name is taken by a folder", [this] { fs::create_directories(path() + "/inside"); },
         {"Dulcino12202024150405.jpg"}},
        {"the disk fills up part of the way",
         [&] {
             std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
             rlimit small = limits;
             small.rlim_cur = 4096;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         {},
         [&] { setrlimit(RLIMIT_FSIZE, &limits); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(pictures.path() + "/shots", ec);
        c.spoil();
        trace->Clear();
        shot->ScreenshotButtonClicked();
        Step();
        c.undo();
        Step(2);
        EXPECT_EQ(Files(), c.left);  // no temporary file either
        EXPECT_TRUE(trace->Details("url").empty());
        EXPECT_TRUE(trace->Details("toast").empty());
        EXPECT_TRUE(PreviewShown());
        EXPECT_TRUE(shot->lastSaved().empty());
        auto lines = test::LogLines(*trace);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("snapshot") != std::string::npos; }), 1);
        shot->CrossClicked();
    }
}

TEST_F(Snapshot, GetSpriteLoadsAPictureFromTheDataFolderAtItsOwnSize) {
    auto t = Texture::Create(3, 2);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(*t, png));
    ASSERT_TRUE(WriteFileBytes(data->path() + "/pic.png", png));
    SpritePtr s = ScreenShotScript::GetSprite(100, 100, "/pic.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size, (Vec2{3, 2}));
    EXPECT_EQ(ScreenShotScript::GetSprite(100, 100, "/none.png"), nullptr);
    EXPECT_EQ(test::LogLines(*trace).size(), 1u);
}

}  // namespace
}  // namespace dulcino
