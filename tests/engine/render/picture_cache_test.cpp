// The picture cache: plain colours without pixels, crops of large pictures, atlas pages, scenes
// prepared ahead and evicted at scene changes, the raster pool's size.
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/scene_pictures.h"
#include "engine/ui/text.h"
#include "platform/sdl/svg_raster.h"
#include "tests/engine/render/render_fixture.h"

namespace dul::test {
namespace {

TEST(FlatSvgColour, OnlyOnePlainOpaqueRectOverTheWholeViewIsFlat) {
    auto svg = [](const std::string& body) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n" + body +
               "\n</svg>\n";
    };
    struct Case {
        const char* body;
        bool flat;
    };
    const Case cases[] = {
        {R"(<rect x="0" y="0" width="64" height="64" fill="#102030"/>)", true},
        {R"(<rect width="64" height="64" fill="#FFFFFF"/>)", true},
        {R"(<rect x="-4" y="-4" width="80" height="80" fill="#000000"/>)", true},  // larger than the view
        {R"(<rect x="1" y="0" width="64" height="64" fill="#000000"/>)", false},   // a gap on the left
        {R"(<rect width="64" height="63" fill="#000000"/>)", false},
        {R"(<rect width="64" height="64" fill="#000000" fill-opacity="0.5"/>)", false},
        {R"(<rect width="64" height="64" fill="#000000" stroke="#FF0000"/>)", false},
        {R"(<rect width="64" height="64" rx="8" fill="#000000"/>)", false},
        {R"x(<rect width="64" height="64" fill="url(#g)"/>)x", false},
        {R"(<rect width="64" height="64" fill="#000000"/><circle r="3" fill="#FFFFFF"/>)", false},
        {R"(<circle cx="32" cy="32" r="64" fill="#000000"/>)", false},
    };
    for (const Case& c : cases) {
        SDL_Color col{0, 0, 0, 0};
        EXPECT_EQ(dulsdl::FlatSvgColour(svg(c.body), col), c.flat) << c.body;
        if (c.flat && std::string(c.body).find("102030") != std::string::npos) {
            EXPECT_TRUE(col.r == 0x10 && col.g == 0x20 && col.b == 0x30 && col.a == 255);
        }
    }
}

TEST(RasteriseSvg, ACropHoldsTheWholeRastersOwnPixels) {
    // Sides that round up by most of a pixel: the whole raster is drawn a little over the scale
    // asked for, and a crop at the scale asked for would drift from it by up to a pixel.
    TempDir dir;
    const std::string file = dir.path() + "/shapes.svg";
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1001" height="999" viewBox="0 0 1001 999">)"
                        << R"(<circle cx="700" cy="650" r="290" fill="#FF0000"/><rect x="40.3" y="30.7" width="300" )"
                        << R"x(height="500" fill="#0000FF"/></svg>)x";
    dulsdl::SvgRequest whole;
    whole.file = file;
    whole.size = {1001, 999};
    whole.scale = 0.4991f;
    dulsdl::RasteriseSvg(whole);
    ASSERT_TRUE(whole.result) << whole.error;
    const SDL_Rect crops[] = {{0, 0, 501, 250}, {250, 240, 250, 258}, {3, 101, 200, 300}};
    for (const SDL_Rect& c : crops) {
        dulsdl::SvgRequest r = whole;
        r.result = nullptr;
        r.x0 = c.x;
        r.y0 = c.y;
        r.x1 = c.x + c.w;
        r.y1 = c.y + c.h;
        dulsdl::RasteriseSvg(r);
        ASSERT_TRUE(r.result) << r.error;
        int worst = 0;
        for (int y = 0; y < c.h && y < r.result->h; ++y)
            for (int x = 0; x < c.w && x < r.result->w; ++x)
                for (int k = 0; k < 4; ++k) {
                    auto at = [&](SDL_Surface* s, int px, int py) {
                        return int(static_cast<const uint8_t*>(s->pixels)[size_t(py) * s->pitch + size_t(px) * 4 + k]);
                    };
                    worst = std::max(worst, std::abs(at(r.result, x, y) - at(whole.result, c.x + x, c.y + y)));
                }
        EXPECT_LE(worst, 2) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        SDL_FreeSurface(r.result);
    }
    SDL_FreeSurface(whole.result);
}

TEST(RasterPool, SizedFromTheCpusTheProcessMayUse) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &saved)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(dulsdl::RasterPool::UsableCpus(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(dulsdl::RasterPool::UsableCpus(), CPU_COUNT(&saved));
}

class PictureCacheTest : public RenderTest {
protected:
    // Four bands across, red, green, blue, white: shows which part of a picture lands where.
    void Bands(const std::string& path, int w, int h) {
        int b = w / 4;
        Svg(path, w, h,
            "<rect width=\"" + std::to_string(b) + "\" height=\"" + std::to_string(h) + "\" fill=\"#FF0000\"/>" +
                "<rect x=\"" + std::to_string(b) + "\" width=\"" + std::to_string(b) + "\" height=\"" +
                std::to_string(h) + "\" fill=\"#00FF00\"/>" + "<rect x=\"" + std::to_string(2 * b) + "\" width=\"" +
                std::to_string(b) + "\" height=\"" + std::to_string(h) + "\" fill=\"#0000FF\"/>" + "<rect x=\"" +
                std::to_string(3 * b) + "\" width=\"" + std::to_string(b) + "\" height=\"" + std::to_string(h) +
                "\" fill=\"#FFFFFF\"/>");
    }
    void Scene(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(assets->path() + "/scenes");
        std::ofstream(assets->path() + "/scenes/" + name + ".json") << json;
    }
    // An empty scene and a new canvas: the next row of a table starts with nothing cached for it.
    void Fresh() {
        Scene("Empty", R"({"objects": []})");
        engine->LoadSceneNow("Empty");
        Frame();
        canvas = engine->CreateObject("Canvas");
        canvas->isCanvas = true;
        canvas->canvasSize = engine->CanvasSize();
    }
};

TEST_F(PictureCacheTest, PlainColoursAreDrawnWithoutPixels) {
    // The black cover stretched over the whole screen, tinted: no raster, no texture.
    Box("Cover", {0, 0}, {2000, 2000}, {0.2f, 0.6f, 1.0f, 1}, "T/White");
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().rasterised, 0);
    EXPECT_EQ(Sdl().TextureBytes(), 0u);
    EXPECT_TRUE(At({0, 0}).Near({51, 153, 255}));
    EXPECT_TRUE(At({300, 450}).Near({51, 153, 255}));
}

TEST_F(PictureCacheTest, LargePicturesHoldOnlyWhatShowsAndGrowWhenMoreShows) {
    // 2560 wide on a 640 wide frame: bands of 640, only the second (green) on screen.
    Bands("T/Huge", 2560, 960);
    Image* img = Box("Huge", {320, 0}, {2560, 960}, {1, 1, 1, 1}, "T/Huge");
    Frame();
    Frame();  // the first frame's whole raster gives way to the crop
    Sdl().FinishPreparing();
    Frame();
    EXPECT_TRUE(At({0, 0}).Near(kGreen));
    EXPECT_TRUE(At({-300, 0}).Near(kGreen));
    EXPECT_LT(Sdl().TextureBytes(), size_t(2560) * 960 * 4 / 2) << Sdl().CacheReport();
    // Moved by a band: what was never rasterised now shows, right from that frame.
    img->gameObject()->SetAnchoredPosition({-320, 0});
    Frame();
    EXPECT_TRUE(At({0, 0}).Near(kBlue)) << At({0, 0});
    EXPECT_TRUE(At({-300, 0}).Near(kBlue));
    EXPECT_TRUE(At({300, 0}).Near(kBlue));
}

TEST_F(PictureCacheTest, ACroppedBackgroundIsDrawnThroughGeometryOnEveryScreen) {
    // A room wider and taller than any screen, shown centred, drawn as the GL renderer draws it
    // (triangles only): the quad is cut to the crop, and the cut must still reach the screen.
    Sdl().SetSoftwareCopies(false);
    Bands("T/Room", 1760, 1520);
    Box("Room", {0, 0}, {1760, 1520}, {1, 1, 1, 1}, "T/Room");
    const Vec2 screens[] = {{1063, 1890}, {640, 960}, {1080, 1920}, {777, 1333}, {1080, 2400}};
    for (Vec2 s : screens) {
        engine->platform().screen = s;
        Frame();
        Sdl().FinishPreparing();
        Frame();
        ASSERT_GT(Sdl().lastFrameStats().quads, 0);
        // The canvas shows x from -320 to 320 of the room's 1760: its second and third bands.
        for (float y : {-400.f, 0.f, 400.f}) {
            EXPECT_TRUE(At({-200, y}).Near(kGreen)) << s.x << "x" << s.y << " at y " << y << " " << At({-200, y});
            EXPECT_TRUE(At({200, y}).Near(kBlue)) << s.x << "x" << s.y << " at y " << y << " " << At({200, y});
        }
    }
}

TEST_F(PictureCacheTest, APreparedSceneDrawsFromOnePageAndGoesAtTheSceneAfterNext) {
    // Turned a little, so the software renderer draws them as triangles, batched by texture (SDL's
    // own drawing, as a window draws: offscreen our fills take them).
    Sdl().SetSoftwareFills(false);
    Scene("Next", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
        {"name": "A0", "rect": {"pos": [-150, 0], "size": [100, 100], "rot": 5},
         "components": [{"type": "Image", "sprite": "T/RedOverBlue"}]},
        {"name": "B", "active": false, "components": [{"type": "Image", "sprite": "T/Wide"}]},
        {"name": "C", "rect": {"pos": [0, -300], "size": [100, 100], "rot": 5},
         "components": [{"type": "Image", "sprite": "T/Textured"}]},
        {"name": "A1", "rect": {"pos": [150, 0], "size": [100, 100], "rot": 5},
         "components": [{"type": "Image", "sprite": "T/RedOverBlue"}]}]}]})");
    auto pics = FindScenePictures("Next");
    ASSERT_EQ(pics.size(), 3u);
    EXPECT_EQ(pics[0].sprite->path, "T/RedOverBlue");
    EXPECT_TRUE(pics[0].shown);
    EXPECT_FALSE(pics[0].placed);
    EXPECT_EQ(pics[1].sprite->path, "T/Textured");
    EXPECT_EQ(pics[2].sprite->path, "T/Wide");
    EXPECT_FALSE(pics[2].shown);  // on an inactive object: named, not shown
    EXPECT_TRUE(FindScenePictures("NoSuchScene").empty());

    Rs().PrepareScene("Next");
    Frame(3);
    Sdl().FinishPreparing();
    size_t prepared = Sdl().TextureBytes();
    EXPECT_GT(prepared, 0u);

    engine->LoadSceneNow("Next");
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().rasterised, 0);
    EXPECT_EQ(Sdl().lastFrameStats().geometryCalls, 1);
    EXPECT_EQ(Sdl().TextureBytes(), prepared);
    EXPECT_TRUE(At({-150, 30}).Near(kRed));
    EXPECT_TRUE(At({-150, -30}).Near(kBlue));
    EXPECT_TRUE(At({150, 30}).Near(kRed));
    EXPECT_TRUE(At({0, -300}).Near(kWhite));

    // Another scene opens: the pictures of the one before go, though nothing timed them out.
    Scene("Other", R"({"objects": [{"name": "Canvas", "canvas": true}]})");
    engine->LoadSceneNow("Other");
    Frame();
    EXPECT_EQ(Sdl().TextureBytes(), 0u) << Sdl().CacheReport();
}

TEST_F(PictureCacheTest, WhatASceneShowsFromCodeIsReadyAtItsFirstFrameAndHiddenPanelsWaitTillTheyShow) {
    // Listed by the file beside its objects (set from code), carried into it from the scene
    // before, drawn by an overlay over every scene; and a large panel that starts hidden.
    Svg("T/Listed", 100, 100, R"(<rect width="100" height="100" fill="#00FF00"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    Svg("T/Carried", 100, 100, R"(<rect width="100" height="100" fill="#0000FF"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    Svg("T/Banner", 600, 100, R"(<rect width="600" height="100" fill="#FF0000"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    Svg("T/Panel", 600, 600, R"(<rect width="600" height="600" fill="#00FF00"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    Scene("Next", R"({"pictures": ["T/Listed"], "objects": [{"name": "Canvas", "canvas": true, "children": [
        {"name": "Shown", "rect": {"pos": [-150, 0], "size": [100, 100]}, "components": [{"type": "Image"}]},
        {"name": "Panel", "active": false, "rect": {"pos": [0, 0], "size": [600, 600]},
         "components": [{"type": "Image", "sprite": "T/Panel"}], "children": [
          {"name": "Icon", "rect": {"pos": [0, 200], "size": [100, 100]},
           "components": [{"type": "Image", "sprite": "T/Icon"}]}]},
        {"name": "Badge", "active": false, "rect": {"pos": [200, 200], "size": [100, 100]},
         "components": [{"type": "Image", "sprite": "T/Badge"}]}]}]})");
    // A small icon on the hidden panel, shown with it; a small badge hidden on its own.
    Svg("T/Icon", 100, 100, R"(<rect width="100" height="100" fill="#0000FF"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    Svg("T/Badge", 100, 100, R"(<rect width="100" height="100" fill="#FF0000"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    auto pics = FindScenePictures("Next");
    ASSERT_EQ(pics.size(), 4u);
    EXPECT_EQ(pics[0].sprite->path, "T/Listed");
    EXPECT_TRUE(pics[0].shown);
    EXPECT_EQ(pics[0].hidden, -1);
    EXPECT_EQ(pics[1].hidden, pics[2].hidden);  // the panel and its icon
    EXPECT_GE(pics[3].hidden, 0);
    EXPECT_NE(pics[3].hidden, pics[1].hidden);

    GameObject* carried = engine->CreateObject("Carried");
    carried->SetAnchoredPosition({150, 0});
    carried->sizeDelta = {100, 100};
    carried->AddComponent<Image>()->sprite = Resources::LoadSprite("T/Carried");
    carried->SetActive(false);  // carried switched off, shown by the scene it goes to
    // A layer of it that is off, and stays off where it goes (a cream never chosen).
    Svg("T/Layer", 600, 600, R"(<rect width="600" height="600" fill="#FF0000"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    GameObject* layer = engine->CreateObject("Layer");
    layer->SetParent(carried, false);
    layer->AddComponent<Image>()->sprite = Resources::LoadSprite("T/Layer");
    layer->SetActive(false);
    engine->DontDestroyOnLoad(carried);
    SpritePtr banner = Resources::LoadSprite("T/Banner");
    Rs().AddOverlay([banner](DrawList& l) { l.AddSprite(banner.get(), {-300, 380, 600, 100}, Affine{}, Color{}); });
    Rs().ShowOverScenes("T/Banner");
    Rs().PrepareScene("Next");
    Frame(3);
    Sdl().FinishPreparing();
    std::string report = Sdl().CacheReport();
    EXPECT_NE(report.find("T/Listed"), std::string::npos) << report;
    EXPECT_NE(report.find("T/Carried"), std::string::npos) << report;
    EXPECT_EQ(report.find("T/Panel"), std::string::npos) << report;
    EXPECT_EQ(report.find("T/Icon"), std::string::npos) << report;
    EXPECT_NE(report.find("T/Badge"), std::string::npos) << report;
    EXPECT_EQ(report.find("T/Layer"), std::string::npos) << report;

    engine->LoadSceneNow("Next");
    Frame();  // opens it
    engine->Find("Shown")->GetComponent<Image>()->SetSprite(Resources::LoadSprite("T/Listed"));
    carried->SetParent(engine->Find("Canvas"), false);  // taken in as the final scene takes the table
    carried->SetActive(true);
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().waited, 0) << Sdl().CacheReport();
    EXPECT_EQ(Sdl().lastFrameStats().rasterised, 0);
    EXPECT_TRUE(At({-150, 0}).Near(kGreen));
    EXPECT_TRUE(At({150, 0}).Near(kBlue));
    EXPECT_TRUE(At({0, 430}).Near(kRed));

    // The panel is made the frame it first shows, and its icon with it.
    engine->Find("Canvas")->Find("Panel")->SetActive(true);
    Frame();
    EXPECT_GE(Sdl().lastFrameStats().rasterised, 2);
    EXPECT_TRUE(At({0, -200}).Near(kGreen));
    EXPECT_TRUE(At({0, 200}).Near(kBlue));
}

TEST_F(PictureCacheTest, ALargePictureTheSceneFileShowsButItsCodeReplacedGoesOnceTheSceneHasSettled) {
    Svg("T/Own", 600, 600, R"(<rect width="600" height="600" fill="#FF0000"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    Svg("T/Later", 600, 600, R"(<rect width="600" height="600" fill="#0000FF"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    Scene("Next", R"({"pictures": ["T/Later"], "objects": [{"name": "Canvas", "canvas": true, "children": [
        {"name": "Table", "rect": {"size": [600, 600]}, "components": [{"type": "Image", "sprite": "T/Own"}]}]}]})");
    Rs().PrepareScene("Next");
    Frame(3);
    Sdl().FinishPreparing();
    engine->LoadSceneNow("Next");
    // Before its first frame its code shows another picture there.
    engine->Find("Table")->GetComponent<Image>()->SetSprite(Resources::LoadSprite("T/Textured"));
    Frame(5);
    EXPECT_NE(Sdl().CacheReport().find("T/Own"), std::string::npos);
    Frame(70);
    std::string report = Sdl().CacheReport();
    EXPECT_EQ(report.find("T/Own"), std::string::npos) << report;
    EXPECT_NE(report.find("T/Later"), std::string::npos) << report;  // listed: its code shows it later
    // Shown after all: made then.
    engine->Find("Table")->GetComponent<Image>()->SetSprite(Resources::LoadSprite("T/Own"));
    Frame();
    EXPECT_TRUE(At({0, 0}).Near(kRed)) << At({0, 0});

    // A file that says its code replaces it: not made ahead at all.
    Scene("Replacing", R"({"replaced": ["T/Own"], "objects": [{"name": "Canvas", "canvas": true, "children": [
        {"name": "Table", "rect": {"size": [600, 600]}, "components": [{"type": "Image", "sprite": "T/Own"}]}]}]})");
    auto pics = FindScenePictures("Replacing");
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_FALSE(pics[0].shown);
    Scene("Empty", R"({"objects": []})");
    engine->LoadSceneNow("Empty");
    Frame();
    Rs().PrepareScene("Replacing");
    Frame(3);
    Sdl().FinishPreparing();
    EXPECT_EQ(Sdl().CacheReport().find("T/Own"), std::string::npos) << Sdl().CacheReport();
}

TEST_F(PictureCacheTest, ASceneIsPreparedWithThePicturesItsCodeSwapsInAsTheChoicesStandThen) {
    Svg("T/Default", 600, 600, R"(<rect width="600" height="600" fill="#FF0000"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    Svg("T/Chosen", 600, 600, R"(<rect width="600" height="600" fill="#0000FF"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    Scene("Final", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
        {"name": "Bg", "rect": {"size": [600, 600]}, "components": [{"type": "Image", "sprite": "T/Default"}]}]}]})");
    std::string chosen = "T/Chosen";
    Rs().SetSceneSwaps("Final", [&] { return RenderSystem::Swaps{{"T/Default", chosen}}; });
    Rs().PrepareScene("Final");
    Frame(3);
    Sdl().FinishPreparing();
    std::string report = Sdl().CacheReport();
    EXPECT_NE(report.find("T/Chosen"), std::string::npos) << report;
    EXPECT_EQ(report.find("T/Default"), std::string::npos) << report;
    // Opened with the chosen picture in place, its first frame waits for nothing.
    engine->LoadSceneNow("Final");
    engine->Find("Bg")->GetComponent<Image>()->SetSprite(Resources::LoadSprite("T/Chosen"));
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().waited, 0);
    EXPECT_TRUE(At({0, 0}).Near(kBlue)) << At({0, 0});

    // A choice that names no picture leaves the file's own.
    Fresh();
    chosen = "T/NoSuchPicture";
    Rs().PrepareScene("Final");
    Frame(3);
    Sdl().FinishPreparing();
    EXPECT_NE(Sdl().CacheReport().find("T/Default"), std::string::npos) << Sdl().CacheReport();
}

TEST_F(PictureCacheTest, APictureInAWideClearBoxHoldsOnlyWhatItDrawsAndDrawsTheSameInEveryPose) {
    // A soft-edged disc in a wide clear box, and the same with two faint corner dots, which no
    // trim may cut: drawn alike, they must land on the same pixels however they are placed.
    const std::string disc = R"(<defs><radialGradient id="g"><stop offset="0.8" stop-color="#FF0000"/>)"
                             R"(<stop offset="1" stop-color="#FF0000" stop-opacity="0"/></radialGradient></defs>)"
                             R"svg(<circle cx="300" cy="260" r="120" fill="url(#g)"/>)svg";
    Svg("T/Disc", 600, 600, disc);
    Svg("T/DiscWhole", 600, 600, disc + R"(<rect width="2" height="2" fill="#FFFFFF" fill-opacity="0.005"/>)"
                                      R"(<rect x="598" y="598" width="2" height="2" fill="#FFFFFF" fill-opacity="0.005"/>)");
    struct Pose {
        Vec2 pos;
        float turn, scale;
    };
    const Pose poses[] = {{{0, 0}, 0, 1}, {{13.3f, -7.6f}, 0, 1}, {{0, 0}, 30, 1}, {{40, 20}, -75, 1.1f}, {{0, 0}, 180, 0.6f}};
    size_t trimmed = 0, whole = 0;
    for (const char* pic : {"T/Disc", "T/DiscWhole"}) {
        Fresh();
        Box("Disc", {0, 0}, {600, 600}, {1, 1, 1, 1}, pic);
        Frame(2);
        Sdl().FinishPreparing();
        Frame();
        (pic == std::string("T/Disc") ? trimmed : whole) = Sdl().TextureBytes();
    }
    EXPECT_LT(trimmed * 2, whole) << Sdl().CacheReport();
    for (const Pose& pose : poses) {
        std::vector<Rgb> seen[2];
        int i = 0;
        for (const char* pic : {"T/Disc", "T/DiscWhole"}) {
            Fresh();
            Image* img = Box("Disc", pose.pos, {600, 600}, {1, 1, 1, 1}, pic);
            img->gameObject()->localEulerAngles = {0, 0, pose.turn};
            img->gameObject()->localScale = {pose.scale, pose.scale, 1};
            Frame(2);
            Sdl().FinishPreparing();
            Frame();
            for (float y = -300; y <= 300; y += 7.5f)
                for (float x = -300; x <= 300; x += 7.5f) seen[i].push_back(At({x, y}));
            ++i;
        }
        int differ = 0;
        for (size_t k = 0; k < seen[0].size(); ++k) differ += !seen[0][k].Near(seen[1][k], 2);
        EXPECT_EQ(differ, 0) << "turned " << pose.turn << " scaled " << pose.scale;
        int red = 0;
        for (const Rgb& c : seen[0]) red += c.Near(kRed);
        EXPECT_GT(red, 100) << "turned " << pose.turn;  // the disc is there at all
    }
}

TEST_F(PictureCacheTest, APictureTheSameTurnedAQuarterHoldsOneQuarterAndStillDrawsWhole) {
    // 1100 square: white, a red square in the middle of each side, a blue one at the centre. The
    // odd one has its red square at the top only.
    const std::string centre = R"(<rect x="450" y="450" width="200" height="200" fill="#0000FF"/>)";
    auto red = [](int x, int y) {
        return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
               "\" width=\"100\" height=\"100\" fill=\"#FF0000\"/>";
    };
    const std::string white = R"(<rect width="1100" height="1100" fill="#FFFFFF"/>)";
    Svg("T/Sun", 1100, 1100, white + red(500, 100) + red(900, 500) + red(500, 900) + red(100, 500) + centre);
    Svg("T/Odd", 1100, 1100, white + red(500, 100) + centre);
    const size_t whole = size_t(1100) * 1100 * 4;
    struct Case {
        const char* sprite;
        bool quarter;
        Rgb bottom;  // at (0, -400): where the bottom square is
    } cases[] = {{"T/Sun", true, kRed}, {"T/Odd", false, kWhite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        Image* img = Box("Rays", {0, 0}, {1100, 1100}, {1, 1, 1, 1}, c.sprite);
        for (float turn : {0.f, 90.f, 30.f}) {
            SCOPED_TRACE(turn);
            img->gameObject()->localEulerAngles = {0, 0, turn};
            Frame();
            EXPECT_TRUE(At({0, 0}).Near(kBlue)) << At({0, 0});
            EXPECT_TRUE(At({0, 200}).Near(kWhite)) << At({0, 200});
            EXPECT_TRUE(At({-120, -120}).Near(kWhite)) << At({-120, -120});
            if (turn == 30) continue;
            // The top square at the top, turned a quarter: the side's (or none, for the odd one).
            EXPECT_TRUE(At({0, 400}).Near(turn == 0 || c.quarter ? kRed : kWhite)) << At({0, 400});
            EXPECT_TRUE(At({0, -400}).Near(c.bottom)) << At({0, -400});
        }
        if (c.quarter) {
            EXPECT_LT(Sdl().TextureBytes(), whole / 3) << Sdl().CacheReport();
        } else {
            EXPECT_GE(Sdl().TextureBytes(), whole) << Sdl().CacheReport();
        }
        engine->Destroy(img->gameObject());
        Frame();
        Fresh();
    }
}

TEST_F(PictureCacheTest, APreparedLargePictureHoldsWhatItsPlaceInTheFileShows) {
    // Four bands of 640 across a 640 wide frame, its left edge anchored 640 left of the frame's:
    // only the second band (green) shows, and only it is made before the scene's first frame.
    Bands("T/Huge", 2560, 960);
    Scene("Next", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
        {"name": "Holder", "rect": {"anchor": [0, 0.5], "pos": [-640, 0]}, "children": [
          {"name": "Huge", "rect": {"pivot": [0, 0.5]}, "components": [{"type": "Image", "sprite": "T/Huge"}]}]}]}]})");
    auto pics = FindScenePictures("Next");
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_TRUE(pics[0].placed);
    EXPECT_EQ(pics[0].anchor.x, 0);
    EXPECT_EQ(pics[0].at.x, -640 + 1280);
    Rs().PrepareScene("Next");
    Frame(3);
    Sdl().FinishPreparing();
    EXPECT_LT(Sdl().TextureBytes(), size_t(2560) * 960 * 4 / 2) << Sdl().CacheReport();
    engine->LoadSceneNow("Next");
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().waited, 0) << Sdl().CacheReport();
    EXPECT_EQ(Sdl().lastFrameStats().rasterised, 0);
    for (float x : {-300.f, 0.f, 300.f}) EXPECT_TRUE(At({x, 0}).Near(kGreen)) << x << ": " << At({x, 0});
}

TEST_F(PictureCacheTest, APreparedCropOfARoomCentredOnTheScreenServesItsFirstFrameOnEveryScreen) {
    // The room's raster has its sides rounded up to whole pixels, so its rows drift from the
    // scale asked for towards its far edge: the crop must still hold all that the frame shows.
    Bands("T/Room", 1760, 1520);
    Scene("Room", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
        {"name": "Room", "components": [{"type": "Image", "sprite": "T/Room"}]}]}]})");
    for (Vec2 s : {Vec2{518, 921}, Vec2{1080, 1920}, Vec2{1063, 1890}, Vec2{777, 1333}, Vec2{1080, 2400}}) {
        SCOPED_TRACE(testing::Message() << s.x << "x" << s.y);
        engine->platform().screen = s;
        Fresh();
        Rs().PrepareScene("Room");
        Frame(3);
        Sdl().FinishPreparing();
        engine->LoadSceneNow("Room");
        Frame();
        EXPECT_EQ(Sdl().lastFrameStats().waited, 0) << Sdl().CacheReport();
        EXPECT_EQ(Sdl().lastFrameStats().rasterised, 0);
        EXPECT_LT(Sdl().TextureBytes(), size_t(1760) * 1520 * 4 * engine->CanvasScale() * engine->CanvasScale() / 2)
            << Sdl().CacheReport();
        for (float y : {-500.f, 500.f}) {
            EXPECT_TRUE(At({-200, y}).Near(kGreen)) << At({-200, y});
            EXPECT_TRUE(At({200, y}).Near(kBlue)) << At({200, y});
        }
    }
}

TEST_F(PictureCacheTest, APanelWithAPlainMiddleHoldsWhatLiesAroundItAndDrawsWhole) {
    // 400 x 300: a red frame 10 wide round a blue middle, green on the top halves of its sides
    // and a green mark in one corner of the middle.
    Svg("T/Panel", 400, 300,
        R"(<rect width="400" height="300" fill="#FF0000"/><rect x="10" y="10" width="380" height="280" fill="#0000FF"/>)"
        R"(<rect x="10" y="10" width="20" height="20" fill="#00FF00"/><rect y="20" width="10" height="130" fill="#00FF00"/>)"
        R"(<rect x="390" y="20" width="10" height="130" fill="#00FF00"/>)");
    const size_t whole = size_t(400) * 300 * 4;
    struct Case {
        float turn, size;
        bool hollow;
    } cases[] = {{0, 1, true}, {0, 0.5f, true}, {30, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << c.turn << ", size " << c.size);
        Image* img = Box("Panel", {0, 0}, {400 * c.size, 300 * c.size}, {1, 1, 1, 1}, "T/Panel");
        img->gameObject()->localEulerAngles = {0, 0, c.turn};
        Frame();
        Frame();
        EXPECT_TRUE(At({0, 0}).Near(kBlue)) << At({0, 0});
        if (c.turn == 0) {
            float k = c.size;
            for (Vec2 red : {Vec2{-195, -60}, Vec2{195, -60}, Vec2{0, 145}, Vec2{0, -145}})
                EXPECT_TRUE(At(red * k).Near(kRed)) << red.x << "," << red.y << ": " << At(red * k);
            for (Vec2 red : {Vec2{-195, 60}, Vec2{195, 60}})
                EXPECT_TRUE(At(red * k).Near(kGreen)) << red.x << "," << red.y << ": " << At(red * k);
            for (Vec2 red : {Vec2{-195, -140}, Vec2{195, 140}})
                EXPECT_TRUE(At(red * k).Near(kRed)) << red.x << "," << red.y << ": " << At(red * k);
            for (Vec2 blue : {Vec2{-180, 0}, Vec2{180, 0}, Vec2{0, 135}, Vec2{0, -135}, Vec2{150, -100}})
                EXPECT_TRUE(At(blue * k).Near(kBlue)) << blue.x << "," << blue.y << ": " << At(blue * k);
            EXPECT_TRUE(At(Vec2{-180, 130} * k).Near(kGreen)) << At(Vec2{-180, 130} * k);
        }
        if (c.hollow) {
            EXPECT_LT(Sdl().TextureBytes(), whole / 2) << Sdl().CacheReport();
        }
        engine->Destroy(img->gameObject());
        Frame();
        Fresh();
    }
}

// A dialog's panel is shaded from top to bottom inside: it is drawn as the frame around a middle
// with a colour at each of its corners. A line across the shade is no part of it.
TEST_F(PictureCacheTest, APanelShadedEvenlyInsideHoldsWhatLiesAroundItAndDrawsItsShade) {
    const char* shade = R"svg(<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="10" x2="0" y2="290">)svg"
                        R"svg(<stop offset="0" stop-color="#0000FF"/><stop offset="1" stop-color="#00C8FF"/></linearGradient></defs>)svg"
                        R"svg(<rect width="400" height="300" fill="#FF0000"/><rect x="10" y="10" width="380" height="280" fill="url(#g)"/>)svg";
    Svg("T/Shaded", 400, 300, shade);
    Svg("T/Lined", 400, 300, std::string(shade) + R"(<rect x="10" y="60" width="380" height="3" fill="#00FF00"/>)");
    const size_t whole = size_t(400) * 300 * 4;
    for (const char* picture : {"T/Shaded", "T/Lined"}) {
        SCOPED_TRACE(picture);
        Image* img = Box("Panel", {0, 0}, {400, 300}, {1, 1, 1, 1}, picture);
        Frame();
        Frame();
        // Raster row y shows at 150 - y; the shade runs from row 10 to row 289.
        for (float y : {12.f, 100.f, 150.f, 200.f, 287.f}) {
            int g = int(std::lround(200 * (y - 10) / 280));
            EXPECT_TRUE(At({-100, 150 - y}).Near({0, g, 255}, 6)) << y << ": " << At({-100, 150 - y});
        }
        EXPECT_TRUE(At({0, 149}).Near(kRed));
        EXPECT_LT(Sdl().TextureBytes(), whole * 3 / 4) << Sdl().CacheReport();
        if (std::string(picture) == "T/Lined") {
            EXPECT_TRUE(At({100, 150 - 61.5f}).Near(kGreen)) << At({100, 88.5f});
        }
        engine->Destroy(img->gameObject());
        Frame();
        Fresh();
    }
}

// The loading scene comes after every station: what it shows in its first frames is kept for it,
// a large picture it shows only later (an interstitial) is not, and is made when it shows again.
TEST_F(PictureCacheTest, AScenesLargePictureShownOnlyAfterItsFirstFramesIsNotKeptForItsNextVisit) {
    const char* mark = R"(<rect width="1" height="1" fill="#FEFEFE"/>)";
    Svg("T/Wall", 640, 960, std::string(R"(<rect width="640" height="960" fill="#00FF00"/>)") + mark);
    Svg("T/Late", 600, 600, std::string(R"(<rect width="600" height="600" fill="#0000FF"/>)") + mark);
    Svg("T/Room", 640, 960, std::string(R"(<rect width="640" height="960" fill="#FF0000"/>)") + mark);
    auto scene = [&](const char* name, const char* picture) {
        Scene(name, std::string(R"({"objects": [{"name": "Canvas", "canvas": true, "children": [)"
                                R"({"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},)"
                                R"( "components": [{"type": "Image", "sprite": ")") +
                        picture + R"("}]}]}]})");
    };
    scene("Loading", "T/Wall");
    scene("Station", "T/Room");
    auto late = [&] { return Box("Late", {0, 0}, {600, 600}, {1, 1, 1, 1}, "T/Late", engine->Find("Canvas")); };
    engine->LoadSceneNow("Loading");
    Frame(40);
    late();
    Frame();
    EXPECT_TRUE(At({0, 0}).Near(kBlue));
    engine->LoadSceneNow("Station");
    Rs().PrepareScene("Loading");  // as every station does
    Frame(3);
    Sdl().FinishPreparing();
    std::string report = Sdl().CacheReport();
    EXPECT_NE(report.find("T/Wall"), std::string::npos) << report;
    EXPECT_EQ(report.find("T/Late"), std::string::npos) << report;
    engine->LoadSceneNow("Loading");
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().waited, 0) << Sdl().CacheReport();
    EXPECT_TRUE(At({0, 0}).Near(kGreen));
    late();
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().rasterised, 1);
    EXPECT_TRUE(At({0, 0}).Near(kBlue));
}

// Back, Next and Home open the loading scene at once: it is on standby. While a station is on
// screen its large pictures hold no texture, only compressed copies; its first frame makes them
// again from those, drawn exactly as rasterised and without a raster; leaving it parks them again.
// Opened before it was on standby, it has no copies: they are made by a raster in the background.
// A copy that no longer unpacks is rasterised again (one log line), drawn the same.
TEST_F(PictureCacheTest, AStandbySceneHoldsItsLargePicturesAsCopiesWhileAnotherSceneShows) {
    const char* mark = R"(<rect width="1" height="1" fill="#FEFEFE"/>)";
    Bands("T/Wall", 640, 960);
    Svg("T/Panel", 600, 300,
        std::string(R"(<defs><linearGradient id="g"><stop offset="0" stop-color="#FF8000"/>)"
                    R"(<stop offset="1" stop-color="#0080FF"/></linearGradient></defs>)"
                    R"x(<rect width="600" height="300" rx="40" fill="url(#g)"/>)x") + mark);
    Svg("T/Room", 640, 960, std::string(R"(<rect width="640" height="960" fill="#808080"/>)") + mark);
    auto image = [](const std::string& picture, const char* rect) {
        return R"({"name": "I", "rect": )" + std::string(rect) + R"(, "components": [{"type": "Image", "sprite": ")" +
               picture + R"("}]})";
    };
    const char* full = R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})";
    Scene("Loading", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [)" + image("T/Wall", full) + ", " +
                         image("T/Panel", R"({"size": [600, 300], "pos": [0, 100]})") + "]}]}");
    Scene("Station", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [)" + image("T/Room", full) + "]}]}");
    const size_t room = size_t(640) * 960 * 4;
    auto frame = [&] {
        std::vector<uint8_t> rgb(size_t(640) * 960 * 3);
        EXPECT_TRUE(renderer->ReadPixels(0, 0, 640, 960, rgb.data()));
        return rgb;
    };
    auto parked = [&](const char* path) {
        std::string report = Sdl().CacheReport();
        size_t at = report.find(path);
        return at != std::string::npos && report.find("parked", at) < report.find('\n', at);
    };
    auto station = [&] {
        engine->LoadSceneNow("Station");
        Rs().PrepareScene("Loading", true);  // as every station does
        Frame(3);
        Sdl().FinishPreparing();
        Frame();
    };
    engine->LoadSceneNow("Loading");
    Frame(2);
    const std::vector<uint8_t> shown = frame();
    ASSERT_TRUE(At({-280, -300}).Near(kRed));

    station();
    EXPECT_EQ(LinesAbout("no copy to park"), 2);
    EXPECT_TRUE(parked("T/Wall") && parked("T/Panel")) << Sdl().CacheReport();
    EXPECT_LE(Sdl().TextureBytes(), room + 64 * 1024) << Sdl().CacheReport();
    EXPECT_GT(Sdl().ParkedBytes(), 0u);
    EXPECT_LT(Sdl().ParkedBytes(), room / 20);
    struct Case {
        const char* what;
        bool spoiled;
    };
    for (const Case c : {Case{"from their copies", false}, Case{"again", false}, Case{"from spoiled copies", true}}) {
        SCOPED_TRACE(c.what);
        if (c.spoiled) Sdl().SpoilParkedCopies();
        engine->LoadSceneNow("Loading");
        Frame();
        const auto& st = Sdl().lastFrameStats();
        EXPECT_EQ(st.restored, c.spoiled ? 0 : 2);
        EXPECT_EQ(st.rasterised, c.spoiled ? 2 : 0);
        EXPECT_EQ(LinesAbout("again from its copy"), c.spoiled ? 2 : 0);
        EXPECT_TRUE(frame() == shown);
        EXPECT_FALSE(parked("T/Wall") || parked("T/Panel"));
        station();
        EXPECT_TRUE(parked("T/Wall") && parked("T/Panel")) << Sdl().CacheReport();
        EXPECT_LE(Sdl().TextureBytes(), room + 64 * 1024) << Sdl().CacheReport();
    }
}

// The decoration station's player picks another background while the textures held are over the
// live budget: the one it replaced goes before the new one is made, and comes back if picked again.
// A full-screen ad at the end of a wait: its pictures are made while the scene on screen shows,
// at the size they will be drawn, and come into picture memory only in the frame that first draws
// them, which then waits for nothing; what never showed goes with the scene.
TEST_F(PictureCacheTest, APictureMadeAheadForTheSceneOnScreenComesInWhenItFirstShowsAndGoesWithIt) {
    Scene("Waiting", R"({"objects": [{"name": "Canvas", "canvas": true}]})");
    Scene("After", R"({"objects": [{"name": "Canvas", "canvas": true}]})");
    Bands("T/Ad", 200, 300);
    Svg("T/Never", 100, 100, R"(<rect width="100" height="100" fill="#FF0000"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    engine->LoadSceneNow("Waiting");
    Frame(2);
    const size_t before = Sdl().TextureBytes();
    // Drawn at twice its native size; a picture that does not exist is passed over quietly.
    Rs().PrepareOnScreen({{"T/Ad", {400, 600}}, {"T/Never", {100, 100}}, {"T/NoSuchPicture", {50, 50}}});
    Frame(2);
    Sdl().FinishPreparing();
    Frame();
    EXPECT_EQ(Sdl().TextureBytes(), before) << Sdl().CacheReport();
    std::string report = Sdl().CacheReport();
    EXPECT_NE(report.find("T/Ad "), std::string::npos) << report;
    EXPECT_EQ(report.find("T/NoSuchPicture"), std::string::npos) << report;

    SpritePtr ad = Resources::LoadSprite("T/Ad");
    int overlay = Rs().AddOverlay([ad](DrawList& l) { l.AddSprite(ad.get(), {-200, -300, 400, 600}, Affine{}, Color{}); });
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().waited, 0);
    EXPECT_EQ(Sdl().TextureBytes() - before, size_t(400) * 600 * 4) << Sdl().CacheReport();
    EXPECT_TRUE(At({-150, 0}).Near(kRed)) << At({-150, 0});
    EXPECT_TRUE(At({150, 0}).Near(kWhite)) << At({150, 0});
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().rasterised, 0);  // made at the size it is drawn
    EXPECT_TRUE(LogLines(*trace).empty()) << LogLines(*trace)[0];

    Rs().RemoveOverlay(overlay);
    engine->LoadSceneNow("After");
    Frame(2);
    report = Sdl().CacheReport();
    EXPECT_EQ(report.find("T/Ad "), std::string::npos) << report;
    EXPECT_EQ(report.find("T/Never"), std::string::npos) << report;
    EXPECT_LE(Sdl().TextureBytes(), before);
}

TEST_F(PictureCacheTest, OverTheBudgetALargePictureTheSceneNoLongerDrawsMakesRoomForANewOne) {
    Fresh();
    const size_t one = size_t(640) * 960 * 4, budget = dulsdl::SdlRenderer::kLiveBudget;
    const int held = int(budget / one) + 1;  // just over the budget together
    std::vector<Image*> backs;
    for (int i = 0; i <= held; ++i) {
        std::string path = "T/Back" + std::to_string(i);
        // Each its own shade of grey (and a mark, so it needs pixels).
        int v = 10 + 10 * i;
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%02X%02X%02X", v, v, v);
        Svg(path, 640, 960, std::string("<rect width=\"640\" height=\"960\" fill=\"") + fill +
                                "\"/><rect width=\"1\" height=\"1\" fill=\"#FEFEFE\"/>");
        backs.push_back(Box("Back", {0, 0}, {640, 960}, {1, 1, 1, 1}, path.c_str()));
        backs.back()->gameObject()->SetActive(i < held);
    }
    Frame();
    ASSERT_GT(Sdl().TextureBytes(), budget);
    ASSERT_LE(Sdl().TextureBytes(), budget + one);
    auto grey = [&](int i) { return Rgb{10 + 10 * i, 10 + 10 * i, 10 + 10 * i}; };
    // The topmost replaced by the new one: held as before, and drawn.
    backs[held - 1]->gameObject()->SetActive(false);
    backs[held]->gameObject()->SetActive(true);
    Frame();
    EXPECT_LE(Sdl().TextureBytes(), budget + one) << Sdl().CacheReport();
    EXPECT_TRUE(At({100, 100}).Near(grey(held))) << At({100, 100});
    // Picked again: made again, and drawn.
    backs[held]->gameObject()->SetActive(false);
    backs[held - 1]->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().rasterised, 1);
    EXPECT_TRUE(At({100, 100}).Near(grey(held - 1))) << At({100, 100});
    EXPECT_LE(Sdl().TextureBytes(), budget + one) << Sdl().CacheReport();
}

// Over the live budget, a picture made ahead takes, when it comes in, the room of a large picture
// the scene no longer draws (the panel a wait showed), as one made in its own frame does.
TEST_F(PictureCacheTest, OverTheBudgetAPictureMadeAheadTakesTheRoomOfWhatTheSceneNoLongerDraws) {
    Fresh();
    const size_t one = size_t(640) * 960 * 4, budget = dulsdl::SdlRenderer::kLiveBudget;
    const int held = int(budget / one) + 1;  // just over the budget together
    std::vector<Image*> backs;
    for (int i = 0; i < held; ++i) {
        std::string path = "T/Back" + std::to_string(i);
        Svg(path, 640, 960, R"(<rect width="640" height="960" fill="#808080"/><rect width="1" height="1" fill="#FEFEFE"/>)");
        backs.push_back(Box("Back", {0, 0}, {640, 960}, {1, 1, 1, 1}, path.c_str()));
    }
    Frame();
    ASSERT_GT(Sdl().TextureBytes(), budget);
    backs.back()->gameObject()->SetActive(false);
    Svg("T/FullAd", 640, 960, R"(<rect width="640" height="960" fill="#0000FF"/><rect width="1" height="1" fill="#FEFEFE"/>)");
    Rs().PrepareOnScreen({{"T/FullAd", {640, 960}}});
    Frame(2);
    Sdl().FinishPreparing();
    Frame();
    const size_t waiting = Sdl().TextureBytes();
    SpritePtr ad = Resources::LoadSprite("T/FullAd");
    Rs().AddOverlay([ad](DrawList& l) { l.AddSprite(ad.get(), {-320, -480, 640, 960}, Affine{}, Color{}); });
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().waited, 0);
    EXPECT_LE(Sdl().TextureBytes(), waiting) << Sdl().CacheReport();
    EXPECT_TRUE(At({100, 100}).Near(kBlue)) << At({100, 100});
}

// The decoration station's player goes through its categories while the textures held are over
// the live budget: the page of the category left goes whole when another needs making; a page
// with a picture still drawn stays; a category shown again is made again.
TEST_F(PictureCacheTest, OverTheBudgetAnAtlasPageTheSceneNoLongerDrawsGoesWhole) {
    Fresh();
    const size_t one = size_t(640) * 960 * 4, budget = dulsdl::SdlRenderer::kLiveBudget;
    for (int i = 0; i <= int(budget / one); ++i) {
        std::string path = "T/Back" + std::to_string(i);
        Svg(path, 640, 960, "<rect width=\"640\" height=\"960\" fill=\"#202020\"/><rect width=\"1\" height=\"1\" fill=\"#FEFEFE\"/>");
        Box("Back", {0, 0}, {640, 960}, {1, 1, 1, 1}, path.c_str());
    }
    const Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const char* fills[] = {"#FF0000", "#00FF00", "#0000FF"};
    std::vector<GameObject*> groups;
    for (int g = 0; g < 3; ++g) {
        groups.push_back(engine->CreateObject("Group", canvas));
        for (int i = 0; i < 4; ++i) {
            std::string path = "T/Thumb" + std::to_string(g) + "_" + std::to_string(i);
            Svg(path, 100, 100, std::string("<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"") + fills[g] + "\"/>");
            Box("Thumb", {-150.f + 100 * i, 300}, {100, 100}, {1, 1, 1, 1}, path.c_str(), groups.back());
        }
        groups.back()->SetActive(g == 0);
    }
    // A bar drawn all along, first drawn with the first group: on its page.
    Svg("T/Bar", 100, 100, R"(<circle cx="50" cy="50" r="50" fill="#FFFF00"/>)");
    Box("Bar", {0, -300}, {100, 100}, {1, 1, 1, 1}, "T/Bar");
    auto show = [&](int g, int frames) {
        for (int i = 0; i < 3; ++i) groups[size_t(i)]->SetActive(i == g);
        Frame();
        int made = Sdl().lastFrameStats().rasterised;
        Frame(frames - 1);
        return made;
    };
    auto held = [&](int g) { return Sdl().CacheReport().find("T/Thumb" + std::to_string(g)) != std::string::npos; };
    show(0, 40);
    ASSERT_GT(Sdl().TextureBytes(), budget);
    EXPECT_EQ(show(1, 40), 4);
    EXPECT_EQ(show(2, 40), 4);
    EXPECT_TRUE(held(0) && !held(1) && held(2)) << Sdl().CacheReport();
    size_t bytes = Sdl().TextureBytes();
    EXPECT_EQ(show(0, 40), 0);  // its page holds the bar
    EXPECT_TRUE(At({-150, 300}).Near(colours[0]));
    EXPECT_EQ(show(1, 40), 4);
    EXPECT_TRUE(At({-150, 300}).Near(colours[1]));
    EXPECT_TRUE(held(0) && held(1) && !held(2)) << Sdl().CacheReport();
    EXPECT_LE(Sdl().TextureBytes(), bytes + 100 * 1024) << Sdl().CacheReport();
}

// A picture two scenes showed (the decorated cake) is kept through the loading scene while there is
// room; when the scene prepared next needs that room, it goes first, and what the scene on screen
// and the one to come show stays.
TEST_F(PictureCacheTest, OverTheBudgetAPictureNoSceneOnScreenOrToComeNamesGoesFirst) {
    const size_t one = size_t(640) * 960 * 4, budget = dulsdl::SdlRenderer::kLiveBudget;
    const char* mark = R"(<rect width="1" height="1" fill="#FEFEFE"/>)";
    auto back = [&](const std::string& picture) {
        return R"({"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},)"
               R"( "components": [{"type": "Image", "sprite": ")" + picture + R"("}]})";
    };
    auto scene = [&](const char* name, const std::vector<std::string>& pictures) {
        std::string objects;
        for (auto& p : pictures) objects += (objects.empty() ? "" : ", ") + back(p);
        Scene(name, R"({"objects": [{"name": "Canvas", "canvas": true, "children": [)" + objects + "]}]}");
    };
    Svg("T/Cake", 640, 960, std::string(R"(<rect width="640" height="960" fill="#FF0000"/>)") + mark);
    Svg("T/Wall", 640, 960, std::string(R"(<rect width="640" height="960" fill="#00FF00"/>)") + mark);
    std::vector<std::string> menu;
    for (int i = 0; i < int(budget / one) - 1; ++i) {
        menu.push_back("T/Menu" + std::to_string(i));
        Svg(menu.back(), 640, 960, std::string(R"(<rect width="640" height="960" fill="#0000FF"/>)") + mark);
    }
    scene("Decoration", {"T/Cake"});
    scene("Final", {"T/Cake"});
    scene("Loading", {"T/Wall"});
    scene("Menu", menu);
    engine->LoadSceneNow("Decoration");
    Frame(2);
    engine->LoadSceneNow("Final");
    Frame(2);
    engine->LoadSceneNow("Loading");
    Frame(2);
    ASSERT_NE(Sdl().CacheReport().find("T/Cake"), std::string::npos) << "kept while there is room";
    Rs().PrepareScene("Menu");
    Frame(3);
    Sdl().FinishPreparing();
    std::string report = Sdl().CacheReport();
    EXPECT_EQ(report.find("T/Cake"), std::string::npos) << report;
    EXPECT_NE(report.find("T/Wall"), std::string::npos) << report;
    EXPECT_EQ(Sdl().TextureBytes(), (menu.size() + 1) * one) << report;
    engine->LoadSceneNow("Menu");
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().waited, 0);
    EXPECT_TRUE(At({0, 0}).Near(kBlue));
}

// The final scene over the live budget, the loading scene prepared to follow: the scene's own
// background, which its code replaced, goes once its first frames are past; a preview that takes
// it over the peak borrows the loading scene's background while it shows, and once it is closed
// the background is made again, the preview's picture goes, and the loading scene opens at once.
TEST_F(PictureCacheTest, OverThePeakAPreviewBorrowsWhatOnlyTheSceneToFollowNeedsUntilItCloses) {
    const size_t one = size_t(640) * 960 * 4;
    const char* mark = R"(<rect width="1" height="1" fill="#FEFEFE"/>)";
    auto full = [&](const std::string& name, const std::string& picture, bool active = true) {
        return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
               R"(, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},)"
               R"( "components": [{"type": "Image", "sprite": ")" + picture + R"("}]})";
    };
    auto svg = [&](const std::string& path, const char* fill) {
        Svg(path, 640, 960, std::string(R"(<rect width="640" height="960" fill=")") + fill + "\"/>" + mark);
    };
    svg("T/LoadBack", "#00FF00");
    svg("T/Own", "#FF0000");
    svg("T/Carried", "#FFFFFF");
    svg("T/Preview", "#0000FF");
    std::string objects = full("Table", "T/Own");
    const int backs = int(dulsdl::SdlRenderer::kLiveBudget / one);
    for (int i = 0; i < backs; ++i) {
        svg("T/Back" + std::to_string(i), "#202020");
        objects += ", " + full("Back", "T/Back" + std::to_string(i));
    }
    objects += ", " + full("Preview", "T/Preview", false);
    Scene("Loading", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [)" + full("Back", "T/LoadBack") + "]}]}");
    Scene("Final", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [)" + objects + "]}]}");
    engine->LoadSceneNow("Final");
    engine->Find("Table")->GetComponent<Image>()->SetSprite(Resources::LoadSprite("T/Carried"));
    GameObject* preview = engine->Find("Canvas")->GetChild(backs + 1);
    ASSERT_EQ(preview->name, "Preview");
    Rs().PrepareScene("Loading");
    Frame(5);
    Sdl().FinishPreparing();
    auto holds = [&](const char* path) { return Sdl().CacheReport().find(path) != std::string::npos; };
    EXPECT_FALSE(holds("T/Own")) << Sdl().CacheReport();
    ASSERT_TRUE(holds("T/LoadBack"));
    ASSERT_GT(Sdl().TextureBytes() + one, dulsdl::SdlRenderer::kPeakBudget);

    preview->SetActive(true);
    Frame();
    EXPECT_TRUE(At({0, 0}).Near(kBlue));
    EXPECT_FALSE(holds("T/LoadBack")) << Sdl().CacheReport();
    EXPECT_LE(Sdl().TextureBytes(), dulsdl::SdlRenderer::kPeakBudget);
    Frame(10);
    EXPECT_FALSE(holds("T/LoadBack")) << "not while the preview shows";

    preview->SetActive(false);
    Frame();
    Sdl().FinishPreparing();
    EXPECT_TRUE(holds("T/LoadBack")) << Sdl().CacheReport();
    EXPECT_FALSE(holds("T/Preview")) << Sdl().CacheReport();
    engine->LoadSceneNow("Loading");
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().waited, 0);
    EXPECT_EQ(Sdl().lastFrameStats().rasterised, 0);
    EXPECT_TRUE(At({0, 0}).Near(kGreen));
}

// A dialog's pop overshoots by a tenth for a few frames; the rays breathe a few percent for good;
// a picture zoomed in stays larger.
TEST_F(PictureCacheTest, APictureShownBrieflyLargerIsNotRasterisedAgainButOneThatStaysLargerIsOnceAtItsTop) {
    auto rasters = [&](Image* img, const std::vector<float>& scales) {
        int n = 0;
        for (float k : scales) {
            img->gameObject()->localScale = {k, k, 1};
            Frame();
            n += Sdl().lastFrameStats().rasterised;
        }
        return n;
    };
    auto side = [&] { return std::sqrt(double(Sdl().TextureBytes() / 4)); };  // of the square raster
    Image* img = Box("Pop", {0, 0}, {200, 200}, {1, 1, 1, 1}, "T/Textured");
    Frame();
    ASSERT_NEAR(side(), 200, 1);
    // Popped 10 % for 6 frames, then back, twice: drawn from the raster it has.
    std::vector<float> pop(6, 1.1f);
    pop.resize(40, 1.0f);
    pop.insert(pop.end(), pop.begin(), pop.end());
    EXPECT_EQ(rasters(img, pop), 0);
    EXPECT_NEAR(side(), 200, 1);
    EXPECT_TRUE(At({0, 0}).Near(kWhite));
    // Grown 10 % for good: rasterised once, at that size, once it has lasted.
    EXPECT_EQ(rasters(img, std::vector<float>(60, 1.1f)), 1);
    EXPECT_NEAR(side(), 220, 1.5) << Sdl().CacheReport();
    // A slow swing of 4 % above that, three times over: once, at its top.
    std::vector<float> swing;
    for (int i = 0; i < 3 * 120; ++i) swing.push_back(1.1f * (1.02f - 0.02f * std::cos(i * 3.14159265f / 60)));
    EXPECT_EQ(rasters(img, swing), 1);
    EXPECT_NEAR(side(), 1.1 * 1.04 * 200, 1.5) << Sdl().CacheReport();
    // Twice as large: at once.
    EXPECT_EQ(rasters(img, {2.2f}), 1);
}

TEST_F(PictureCacheTest, APictureDrawnInManySizesInOneFrameIsRasterisedOnceForTheLargest) {
    // Particles of one picture: a small one drawn before a large one, frame after frame.
    Box("Small", {-300, 0}, {200, 200}, {1, 1, 1, 1}, "T/Textured");
    Image* large = Box("Large", {300, 0}, {200, 200}, {1, 1, 1, 1}, "T/Textured");
    Frame();
    large->gameObject()->localScale = {1.6f, 1.6f, 1};
    int rasterised = 0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        rasterised += Sdl().lastFrameStats().rasterised;
    }
    EXPECT_EQ(rasterised, 1) << Sdl().CacheReport();
    EXPECT_GE(std::sqrt(double(Sdl().TextureBytes() / 4)), 320) << Sdl().CacheReport();
}

TEST_F(PictureCacheTest, ATextThatChangesSizeHoldsOnlyTheImagesOfTheSizesItIsDrawnAt) {
    // One popping as a dialog's title does, one beside it with the same words at a steady size.
    auto label = [&](const char* name, float size) {
        GameObject* g = engine->CreateObject(name, canvas);
        g->sizeDelta = {600, 120};
        auto* t = g->AddComponent<Text>();
        t->text = "Pop";
        t->fontSize = size;
        return t;
    };
    Text* pop = label("Popping", 20);
    label("Steady", 30);
    for (int i = 0; i < 12; ++i) {
        pop->fontSize = 20.f + 4 * i;
        Frame();
    }
    std::string report = Sdl().CacheReport();
    EXPECT_NE(report.find("texts 2 ("), std::string::npos) << report;
    pop->gameObject()->SetActive(false);
    Frame();
    EXPECT_GT(Sdl().TextureBytes(), 0u);  // the steady one stays
}

}  // namespace
}  // namespace dul::test
