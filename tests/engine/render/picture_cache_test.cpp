// The picture cache: plain colours without pixels, crops of large pictures, atlas pages, scenes
// prepared ahead and evicted at scene changes, the raster pool's size.
#include <sched.h>

#include <filesystem>
#include <fstream>

#include "engine/render/scene_pictures.h"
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

TEST_F(PictureCacheTest, APreparedSceneDrawsFromOnePageAndGoesAtTheSceneAfterNext) {
    // Turned a little, so the software renderer draws them as triangles, batched by texture.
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
    EXPECT_FALSE(pics[0].centred);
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

}  // namespace
}  // namespace dul::test
