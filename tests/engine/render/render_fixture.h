/*
 * Builds a small engine that draws offscreen, so a test can place pictures on a canvas, step
 * frames and read colours back. SetUp makes the asset folder, trace, engine, renderer and canvas
 * in that order, and TearDown releases the owned objects in reverse. A test places images with
 * Box, draws with Frame and then samples with At, which reads whatever the renderer holds at that
 * moment. The asset root and the log's quiet flag are set through global calls and not through the
 * engine.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"
#include "tests/support/fixture.h"

namespace dul::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    // The tolerance is inclusive and applies to each channel alone: with 4, a red of 251 still
    // matches 255 and 250 does not.
    bool Near(Rgb o, int tol = 4) const {
        return std::abs(r - o.r) <= tol && std::abs(g - o.g) <= tol && std::abs(b - o.b) <= tol;
    }
    bool operator==(const Rgb&) const = default;
};
// Lets gtest print the channels when a colour comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kMagenta{255, 0, 255};

// An engine drawing offscreen at 640 × 960 (one pixel per canvas unit) from a temporary asset
// root with plain test pictures, with one canvas to put images on.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogQuiet(true);
        assets = std::make_unique<TempDir>();
        std::filesystem::create_directories(assets->path() + "/Resources/T");
        std::filesystem::create_directory_symlink(DULCINO_SOURCE_DIR "/assets/fonts",
                                                  assets->path() + "/fonts");
        Resources::SetAssetRoot(assets->path());
        Svg("T/White", 100, 100, R"(<rect width="100" height="100" fill="#FFFFFF"/>)");
        // Top half red, bottom half blue: shows which way up a picture lands.
        Svg("T/RedOverBlue", 100, 100,
            R"(<rect width="100" height="50" fill="#FF0000"/><rect y="50" width="100" height="50" fill="#0000FF"/>)");
        // White too, but drawn with pixels: a plain one-colour picture needs none.
        Svg("T/Textured", 100, 100,
            R"(<rect width="100" height="100" fill="#FFFFFF"/><rect width="1" height="1" fill="#FEFEFE"/>)");
        Svg("T/Wide", 200, 100, R"(<rect width="200" height="100" fill="#FFFFFF"/>)");
        trace = std::make_unique<TraceLog>();
        engine = std::make_unique<Engine>();
        // The platform and the renderer get the same size, so the points WorldToScreen gives line
        // up with the pixels At reads.
        engine->platform().screen = screen;
        renderer = dulsdl::CreateOffscreenRenderer(screen);
        ASSERT_TRUE(renderer);
        // The render system gets a raw pointer while the fixture keeps ownership, which is why
        // TearDown drops the engine before the renderer.
        RenderSystem::Install(*engine).SetRenderer(renderer.get());
        canvas = engine->CreateObject("Canvas");
        canvas->isCanvas = true;
        canvas->canvasSize = engine->CanvasSize();
    }
    void TearDown() override {
        engine.reset();
        renderer.reset();
        trace.reset();
        assets.reset();
        SetLogQuiet(false);
    }

    void Svg(const std::string& path, int w, int h, const std::string& body) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on return. The folder must exist already; SetUp creates only T.
        std::ofstream(assets->path() + "/Resources/" + path + ".svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
            << "\" viewBox=\"0 0 " << w << " " << h << "\">" << body << "</svg>";
    }

    // An image under `parent` (the canvas if null) at `pos` with a rect of `size`.
    Image* Box(const std::string& name, Vec2 pos, Vec2 size, Color c = {1, 1, 1, 1},
               const char* sprite = nullptr, GameObject* parent = nullptr) {
        GameObject* g = engine->CreateObject(name, parent ? parent : canvas);
        g->SetAnchoredPosition(pos);
        g->sizeDelta = size;
        auto* img = g->AddComponent<Image>();
        img->color = c;
        // Without a sprite name the image keeps its default sprite and only the colour is set.
        if (sprite) img->sprite = Resources::LoadSprite(sprite);
        return img;
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60);
    }
    // The drawn colour at a canvas point.
    Rgb At(Vec2 world) {
        // Flooring picks the pixel that contains the point. If the read fails, the test is marked
        // as failed and black is returned.
        Vec2 px = engine->WorldToScreen(world);
        uint8_t p[3] = {0, 0, 0};
        EXPECT_TRUE(renderer->ReadPixels(int(std::floor(px.x)), int(std::floor(px.y)), 1, 1, p))
            << world.x << "," << world.y;
        return {p[0], p[1], p[2]};
    }
    dulsdl::SdlRenderer& Sdl() { return static_cast<dulsdl::SdlRenderer&>(*renderer); }
    RenderSystem& Rs() { return *RenderSystem::Of(*engine); }
    // Log lines that mention `what`.
    int LinesAbout(const std::string& what) {
        int n = 0;
        // Adds a bool, so a line that mentions the text twice still counts once.
        for (auto& l : LogLines(*trace)) n += l.find(what) != std::string::npos;
        return n;
    }

    Vec2 screen{640, 960};
    std::unique_ptr<TempDir> assets;
    std::unique_ptr<TraceLog> trace;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    GameObject* canvas = nullptr;
};

}  // namespace dul::test
