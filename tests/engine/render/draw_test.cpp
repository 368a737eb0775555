// Drawing from the hierarchy to pixels, checked on offscreen frames.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/routine.h"
#include "engine/data/loader.h"
#include "engine/render/canvas_group.h"
#include "engine/render/codec.h"
#include "engine/render/rect_mask_2d.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/raycast.h"
#include "engine/ui/text.h"
#include "tests/engine/render/render_fixture.h"

namespace dul::test {
namespace {

TEST_F(RenderTest, RotatedScaledTintedSpriteLandsOnItsPixels) {
    Image* img = Box("Item", {100, 50}, {100, 100}, {0.2f, 0.6f, 1.0f, 1}, "T/White");
    img->gameObject()->localEulerAngles.z = 45;
    img->gameObject()->localScale = {2, 1, 1};
    Frame();
    const Rgb tint{51, 153, 255};
    // Offsets from the centre, in canvas units, and whether the turned 200 × 100 box covers them.
    struct Case {
        Vec2 offset;
        bool inside;
    };
    const float c = std::cos(45 * kDeg2Rad), s = std::sin(45 * kDeg2Rad);
    auto turned = [&](Vec2 local) { return Vec2{local.x * c - local.y * s, local.x * s + local.y * c}; };
    const Case cases[] = {
        {{0, 0}, true},
        {turned({90, 0}), true},  // far along the stretched axis
        {turned({0, 45}), true},
        {turned({0, -45}), true},
        {turned({0, 60}), false},   // beyond the short side
        {turned({110, 0}), false},  // beyond the long side
        {{-90, 40}, false},         // inside the box as it would be unturned
        {{90, -40}, false},
    };
    for (const Case& k : cases) {
        Rgb got = At(Vec2{100, 50} + k.offset);
        EXPECT_TRUE(got.Near(k.inside ? tint : kBlack)) << k.offset.x << "," << k.offset.y << " got " << got;
    }
}

TEST_F(RenderTest, PicturesKeepTheirOrientationWhenTurnedOrMirrored) {
    // Quadrants: red top left, green top right, blue bottom left, white bottom right.
    Svg("T/Quads", 100, 100,
        R"(<rect width="50" height="50" fill="#FF0000"/><rect x="50" width="50" height="50" fill="#00FF00"/>)"
        R"(<rect y="50" width="50" height="50" fill="#0000FF"/><rect x="50" y="50" width="50" height="50" fill="#FFFFFF"/>)");
    Image* img = Box("Quads", {30, -40}, {120, 80}, {1, 1, 1, 1}, "T/Quads");
    GameObject* g = img->gameObject();
    g->pivot = {0.25f, 0.5f};
    struct Corner {
        Vec2 local;  // a quadrant's middle, in the object's local space
        Rgb colour;
    };
    // The rect runs from -30 to 90 across and from -40 to 40 up.
    const Corner corners[] = {{{0, 20}, kRed}, {{60, 20}, kGreen}, {{0, -20}, kBlue}, {{60, -20}, kWhite}};
    for (float angle : {0.f, 90.f, 180.f, 270.f, 30.f}) {
        for (float mirror : {1.f, -1.f}) {
            g->localEulerAngles.z = angle;
            g->localScale = {mirror, 1, 1};
            Frame();
            for (const Corner& c : corners) {
                Rgb got = At(g->TransformPoint(c.local));
                EXPECT_TRUE(got.Near(c.colour)) << "angle " << angle << " mirror " << mirror << " at "
                                                << c.local.x << "," << c.local.y << " got " << got;
            }
        }
    }
}

TEST_F(RenderTest, LargePicturesKeepTheirMappingAcrossTheFrameAndClips) {
    // A large picture (as backgrounds are) of four bands across: red, green, blue, white.
    Svg("T/Bands", 640, 960,
        R"(<rect width="160" height="960" fill="#FF0000"/><rect x="160" width="160" height="960" fill="#00FF00"/>)"
        R"(<rect x="320" width="160" height="960" fill="#0000FF"/><rect x="480" width="160" height="960" fill="#FFFFFF"/>)");
    // 1000 wide on a 640 wide canvas: bands of 250 from -500, over both edges of the frame;
    // filled to 90 %, so only part of the picture is mapped.
    Image* wide = Box("Wide", {0, 0}, {1000, 960}, {1, 1, 1, 1}, "T/Bands");
    wide->fillAmount = 0.9f;
    Frame();
    for (float y : {-400.f, -200.f, 0.f, 200.f, 400.f})
        for (auto [x, colour] : {std::pair{-300.f, kRed}, {-150.f, kGreen}, {100.f, kBlue}, {300.f, kWhite}})
            EXPECT_TRUE(At({x, y}).Near(colour)) << x << "," << y << " " << At({x, y});

    wide->gameObject()->SetActive(false);
    Image* mask = Box("Mask", {0, 0}, {400, 400}, {0, 0, 0, 0});
    mask->gameObject()->AddComponent<RectMask2D>();
    Box("Clipped", {0, 0}, {1000, 960}, {1, 1, 1, 1}, "T/Bands", mask->gameObject())->fillAmount = 0.9f;
    Frame();
    for (float y : {-150.f, 0.f, 150.f})
        for (auto [x, colour] : {std::pair{-150.f, kGreen}, {100.f, kBlue}, {-300.f, kBlack}})
            EXPECT_TRUE(At({x, y}).Near(colour)) << x << "," << y << " " << At({x, y});
}

TEST_F(RenderTest, UpIsTheTopOfTheFrame) {
    // SDL counts rows from the top: a box high on the canvas is in the frame's first rows.
    Box("High", {0, 400}, {100, 100}, {1, 0, 0, 1});
    Frame();
    uint8_t px[3];
    SDL_Rect r{320, 960 - (480 + 440), 1, 1};
    SDL_SetRenderTarget(Sdl().sdl(), Sdl().frameTexture());
    ASSERT_EQ(SDL_RenderReadPixels(Sdl().sdl(), &r, SDL_PIXELFORMAT_RGB24, px, 3), 0);
    EXPECT_TRUE((Rgb{px[0], px[1], px[2]}.Near(kRed)));
    EXPECT_TRUE(At({0, 440}).Near(kRed));
    EXPECT_TRUE(At({0, -440}).Near(kBlack));
}

TEST_F(RenderTest, HierarchyOrderDecidesWhatIsOnTop) {
    Image* parent = Box("Parent", {0, 0}, {200, 200}, {1, 0, 0, 1});
    Box("Child", {0, 0}, {100, 100}, {0, 1, 0, 1}, nullptr, parent->gameObject());
    Image* later = Box("Later", {80, 0}, {100, 100}, {0, 0, 1, 1});
    Frame();
    EXPECT_TRUE(At({-80, 0}).Near(kRed));
    EXPECT_TRUE(At({0, 0}).Near(kGreen));  // a child over its parent
    EXPECT_TRUE(At({40, 0}).Near(kBlue));  // a later sibling over the earlier one's whole subtree

    later->gameObject()->SetAsFirstSibling();
    Frame();
    EXPECT_TRUE(At({40, 0}).Near(kGreen));
    EXPECT_TRUE(At({110, 0}).Near(kBlue));

    // Inactive objects (with their children) and disabled graphics are not drawn.
    parent->SetEnabled(false);
    Frame();
    EXPECT_TRUE(At({-80, 0}).Near(kBlack));
    EXPECT_TRUE(At({0, 0}).Near(kGreen));
    parent->gameObject()->SetActive(false);
    Frame();
    EXPECT_TRUE(At({0, 0}).Near(kBlack));
    EXPECT_TRUE(At({110, 0}).Near(kBlue));
}

TEST_F(RenderTest, CanvasGroupAlphaMultipliesDownTheSubtree) {
    GameObject* outer = engine->CreateObject("Outer", canvas);
    auto* g1 = outer->AddComponent<CanvasGroup>();
    g1->alpha = 0.5f;
    GameObject* inner = engine->CreateObject("Inner", outer);
    auto* g2 = inner->AddComponent<CanvasGroup>();
    g2->alpha = 0.5f;
    Box("Half", {-100, 0}, {50, 50}, {1, 1, 1, 1}, nullptr, outer);
    Box("Quarter", {0, 0}, {50, 50}, {1, 1, 1, 1}, nullptr, inner);
    Box("Eighth", {100, 0}, {50, 50}, {1, 1, 1, 0.5f}, nullptr, inner);  // its own alpha too
    Frame();
    EXPECT_TRUE(At({-100, 0}).Near({128, 128, 128}, 3)) << At({-100, 0});
    EXPECT_TRUE(At({0, 0}).Near({64, 64, 64}, 3)) << At({0, 0});
    EXPECT_TRUE(At({100, 0}).Near({32, 32, 32}, 3)) << At({100, 0});

    g2->ignoreParentGroups = true;
    Frame();
    EXPECT_TRUE(At({0, 0}).Near({128, 128, 128}, 3)) << At({0, 0});
    g1->SetEnabled(false);
    g2->SetEnabled(false);
    Frame();
    EXPECT_TRUE(At({-100, 0}).Near(kWhite));
    EXPECT_TRUE(CanvasGroup::IsInteractable(inner));
    g1->SetEnabled(true);
    g1->interactable = false;
    EXPECT_FALSE(CanvasGroup::IsInteractable(inner));
    g2->SetEnabled(true);  // ignores the groups above
    EXPECT_TRUE(CanvasGroup::IsInteractable(inner));
}

TEST_F(RenderTest, RectMaskClipsItsChildrenOnly) {
    Image* maskImg = Box("Mask", {0, 0}, {100, 100}, {0, 0, 1, 1});
    maskImg->gameObject()->AddComponent<RectMask2D>();
    Box("Big", {0, 0}, {300, 300}, {1, 0, 0, 1}, nullptr, maskImg->gameObject());
    GameObject* inner =
        Box("InnerMask", {40, 0}, {60, 300}, {0, 0, 0, 0}, nullptr, maskImg->gameObject())->gameObject();
    inner->AddComponent<RectMask2D>();
    Box("Tall", {0, 0}, {300, 300}, {0, 1, 0, 1}, nullptr, inner);
    Box("After", {0, -200}, {300, 50}, {1, 1, 1, 1});  // a later sibling: not clipped
    Frame();
    EXPECT_TRUE(At({-30, 0}).Near(kRed));
    EXPECT_TRUE(At({-60, 0}).Near(kBlack));  // outside the mask
    EXPECT_TRUE(At({0, 80}).Near(kBlack));
    EXPECT_TRUE(At({30, 0}).Near(kGreen));   // both masks hold
    EXPECT_TRUE(At({30, 70}).Near(kBlack));  // the inner mask is tall but the outer one is not
    EXPECT_TRUE(At({-140, -200}).Near(kWhite));
}

TEST_F(RenderTest, RaycastPicksTheTopmostTarget) {
    Image* back = Box("Back", {0, 0}, {300, 300}, {1, 0, 0, 1});
    Image* front = Box("Front", {50, 0}, {100, 100}, {0, 1, 0, 1});
    Image* turned = Box("Turned", {-100, 0}, {100, 20}, {0, 0, 1, 1});
    turned->gameObject()->localEulerAngles.z = 90;
    auto hit = [&](Vec2 world) {
        Graphic* g = RaycastTop(*engine, engine->WorldToScreen(world));
        return g ? g->gameObject()->name : std::string("-");
    };
    EXPECT_EQ(hit({50, 0}), "Front");
    EXPECT_EQ(hit({-50, 0}), "Back");
    EXPECT_EQ(hit({-100, 40}), "Turned");  // along its turned length
    EXPECT_EQ(hit({-130, 0}), "Back");     // beside it, though inside it unturned
    EXPECT_EQ(hit({200, 0}), "-");

    front->raycastTarget = false;
    EXPECT_EQ(hit({50, 0}), "Back");
    front->raycastTarget = true;
    front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(hit({50, 0}), "Back");
    front->gameObject()->SetActive(false);
    EXPECT_EQ(hit({50, 0}), "Back");

    // A masked child is hit only inside its mask.
    back->gameObject()->AddComponent<RectMask2D>();
    Box("Spill", {150, 0}, {200, 50}, {1, 1, 1, 1}, nullptr, back->gameObject());
    EXPECT_EQ(hit({140, 0}), "Spill");
    EXPECT_EQ(hit({200, 0}), "-");
    back->SetEnabled(false);  // a disabled graphic takes nothing; the mask still clips
    EXPECT_EQ(hit({-50, 50}), "-");
}

TEST_F(RenderTest, MissingOrBrokenPictureDrawsMagentaAndIsLoggedOnce) {
    auto svg = [&](const std::string& path, const std::string& text) {
        std::ofstream(assets->path() + "/Resources/" + path + ".svg") << text;
    };
    const std::string ns = R"(<svg xmlns="http://www.w3.org/2000/svg" )";
    svg("T/Broken", ns + R"(width="100" height="100">this is not a picture</svg>)");
    svg("T/Garbage", "\x89PNG not an svg at all");
    svg("T/DotWide", ns + R"(width="." height=".">)" + "<rect width='9' height='9'/></svg>");
    svg("T/LongWide", ns + R"(width="1)" + std::string(40, '0') + R"(" height="100"><rect width='9' height='9'/></svg>)");
    svg("T/DotViewBox", ns + R"(viewBox="0 0 . ."><rect width='9' height='9'/></svg>)");
    svg("T/Huge", ns + R"(width="100000" height="100000"><rect width="100000" height="100000" fill="#fff"/></svg>)");
    // A size to read but nothing the rasteriser can parse, large enough to be cut into strips that
    // are rasterised on threads of their own.
    svg("T/BrokenLarge", R"(<!-- <svg width="1000" height="1000"> --> no picture here)");
    svg("T/Unclosed", ns + R"(width="100" height="100")");
    const char* paths[] = {"T/Nope",       "T/Broken", "T/Garbage",     "T/DotWide",  "T/LongWide",
                           "T/DotViewBox", "T/Huge",   "T/BrokenLarge", "T/Unclosed"};
    std::vector<Image*> boxes;
    std::vector<Vec2> at;
    for (int i = 0; i < int(std::size(paths)); ++i) {
        at.push_back({-240.f + 160.f * float(i % 4), 300.f - 200.f * float(i / 4)});
        boxes.push_back(Box(paths[i], at.back(), {80, 80}, {1, 1, 1, 1}, paths[i]));
    }
    Frame(3);
    for (int i = 0; i < int(std::size(paths)); ++i) {
        EXPECT_TRUE(At(at[i]).Near(kMagenta)) << paths[i] << " " << At(at[i]);
        EXPECT_EQ(LinesAbout(std::string(paths[i]) + ".svg"), 1) << paths[i];
    }
    // The placeholder keeps its alpha.
    boxes[0]->color.a = 0.5f;
    Frame();
    EXPECT_TRUE(At(at[0]).Near({128, 0, 128}, 3)) << At(at[0]);
}

TEST_F(RenderTest, ImageSizeAspectAndFill) {
    // No rect: the picture's native size (200 × 100).
    Box("Native", {-150, 300}, {0, 0}, {1, 1, 1, 1}, "T/Wide");
    // Preserve aspect in a tall rect: 100 × 50 in the middle of 100 × 200.
    Image* fit = Box("Fit", {150, 300}, {100, 200}, {1, 1, 1, 1}, "T/Wide");
    fit->preserveAspect = true;
    Image* bar = Box("Bar", {0, 0}, {200, 40}, {0, 1, 0, 1});
    bar->fillAmount = 0.25f;
    Image* up = Box("Up", {0, -200}, {40, 200}, {0, 0, 1, 1});
    up->fillAmount = 0.5f;
    up->fillMethod = Image::FillMethod::Vertical;
    Frame();
    EXPECT_TRUE(At({-150 - 95, 300}).Near(kWhite));
    EXPECT_TRUE(At({-150 - 105, 300}).Near(kBlack));
    EXPECT_TRUE(At({-150, 300 + 45}).Near(kWhite));
    EXPECT_TRUE(At({-150, 300 + 55}).Near(kBlack));
    EXPECT_TRUE(At({150, 300 + 20}).Near(kWhite));
    EXPECT_TRUE(At({150, 300 + 30}).Near(kBlack));
    EXPECT_TRUE(At({150 + 45, 300}).Near(kWhite));
    EXPECT_TRUE(At({-95, 0}).Near(kGreen));  // the left quarter of the bar
    EXPECT_TRUE(At({-55, 0}).Near(kGreen));
    EXPECT_TRUE(At({-45, 0}).Near(kBlack));
    EXPECT_TRUE(At({0, -295}).Near(kBlue));  // the bottom half of the column
    EXPECT_TRUE(At({0, -205}).Near(kBlue));
    EXPECT_TRUE(At({0, -195}).Near(kBlack));

    fit->SetNativeSize();
    EXPECT_EQ(fit->gameObject()->rectSize(), (Vec2{200, 100}));
}

TEST_F(RenderTest, TextIsDrawnInItsColourWhereItsAlignmentPutsIt) {
    GameObject* g = engine->CreateObject("Label", canvas);
    g->sizeDelta = {600, 120};
    auto* text = g->AddComponent<Text>();
    text->text = "Hello";
    text->fontSize = 60;
    text->bold = true;
    text->color = {1, 0.8f, 0, 1};
    // Counts lit pixels and finds the brightest in a band of the canvas.
    auto lit = [&](float x0, float x1, Rgb* brightest = nullptr) {
        Vec2 a = engine->WorldToScreen({x0, -60});
        int w = int(x1 - x0), h = 120;
        std::vector<uint8_t> px(size_t(w) * h * 3);
        EXPECT_TRUE(renderer->ReadPixels(int(a.x), int(a.y), w, h, px.data()));
        int n = 0, best = -1;
        for (size_t i = 0; i < px.size(); i += 3) {
            int sum = px[i] + px[i + 1] + px[i + 2];
            n += sum > 60;
            if (brightest && sum > best) {
                best = sum;
                *brightest = {px[i], px[i + 1], px[i + 2]};
            }
        }
        return n;
    };
    struct Case {
        int align;
        bool left, right;
    };
    for (Case k : {Case{Text::MiddleLeft, true, false}, Case{Text::MiddleCenter, false, false},
                   Case{Text::MiddleRight, false, true}}) {
        text->alignment = k.align;
        Frame();
        Rgb top;
        EXPECT_GT(lit(-300, 300, &top), 200) << k.align;
        EXPECT_TRUE(top.Near({255, 204, 0}, 6)) << top;
        EXPECT_EQ(lit(-300, -200) > 50, k.left) << k.align;
        EXPECT_EQ(lit(200, 300) > 50, k.right) << k.align;
    }
}

TEST_F(RenderTest, OverlaysDrawAboveTheSceneUntilRemoved) {
    Box("Scene", {0, 0}, {300, 300}, {1, 0, 0, 1});
    int id = Rs().AddOverlay([](DrawList& l) {
        l.AddSprite(nullptr, {-50, -50, 100, 100}, Affine{}, {0, 1, 0, 1});
    });
    Frame();
    EXPECT_TRUE(At({0, 0}).Near(kGreen));
    EXPECT_TRUE(At({100, 0}).Near(kRed));
    Rs().RemoveOverlay(id);
    Frame();
    EXPECT_TRUE(At({0, 0}).Near(kRed));
}

// End-of-frame capture: what a snapshot routine sees, shown again on the screen.
class Snapper : public Component {
public:
    TexturePtr shot;
    GameObject* preview = nullptr;
    Routine Take() {
        preview->SetActive(false);  // the preview of an earlier shot is not in the picture
        co_await EndOfFrame();
        shot = CaptureScreen(640, 960);
        preview->SetActive(true);
    }
};

TEST_F(RenderTest, CaptureAtEndOfFrameHoldsThatFrameAndCanBeShown) {
    Image* box = Box("Box", {-200, 300}, {100, 100}, {1, 0, 0, 1});
    GameObject* preview = engine->CreateObject("Preview", canvas);
    preview->sizeDelta = {320, 480};  // the whole screen at half size
    preview->SetAnchoredPosition({0, 0});
    auto* raw = preview->AddComponent<RawImage>();
    Frame();
    auto* snap = canvas->AddComponent<Snapper>();
    snap->preview = preview;
    box->color = {0, 1, 0, 1};  // changed in the capture frame: the picture has it
    snap->StartCoroutine(snap->Take());
    Frame();
    ASSERT_TRUE(snap->shot);
    EXPECT_EQ(snap->shot->width, 640);
    EXPECT_EQ(snap->shot->height, 960);
    EXPECT_EQ(snap->shot->format, Texture::Format::RGB24);
    auto pixel = [&](int x, int yFromTop) {
        const uint8_t* p = snap->shot->pixels.data() + size_t(yFromTop) * snap->shot->Pitch() + x * 3;
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(pixel(120, 180).Near(kGreen)) << pixel(120, 180);  // the box, rows from the top
    EXPECT_TRUE(pixel(320, 480).Near(kBlack));                     // no preview in the picture

    raw->texture = snap->shot;
    Frame();
    EXPECT_TRUE(At({-100, 150}).Near(kGreen)) << At({-100, 150});  // the box, at half size
    EXPECT_TRUE(At({-200, 300}).Near(kGreen));                     // and the box itself
    // The same picture as a sprite on an image.
    raw->SetEnabled(false);
    preview->AddComponent<Image>()->sprite = MakeSprite(snap->shot);
    Frame();
    EXPECT_TRUE(At({-100, 150}).Near(kGreen));
}

TEST_F(RenderTest, CaptureWithoutARendererIsBlackAndSaidOnce) {
    Box("Box", {0, 0}, {640, 960}, {1, 1, 1, 1});
    Rs().SetRenderer(nullptr);
    Frame();
    for (int i = 0; i < 2; ++i) {
        TexturePtr shot = Rs().Capture(64, 32);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width, 64);
        EXPECT_EQ(shot->height, 32);
        EXPECT_TRUE(std::all_of(shot->pixels.begin(), shot->pixels.end(), [](uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(LinesAbout("without a renderer"), 1);
    EXPECT_FALSE(Rs().frame().cmds.empty());  // the frame is still built
}

TEST_F(RenderTest, CapturedFrameEncodesAsJpegAndPng) {
    Box("Box", {0, 0}, {200, 200}, {1, 0.5f, 0, 1});
    Frame();
    TexturePtr shot = Rs().Capture(640, 960);
    std::vector<uint8_t> jpg, png;
    ASSERT_TRUE(EncodeJpeg(*shot, 100, jpg));
    ASSERT_GT(jpg.size(), 4u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    ASSERT_TRUE(EncodePng(*shot, png));
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");

    for (auto* bytes : {&jpg, &png}) {
        TexturePtr back = DecodeImage(*bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 640);
        EXPECT_EQ(back->height, 960);
        const uint8_t* mid = back->pixels.data() + size_t(480) * back->Pitch() + 320 * back->BytesPerPixel();
        EXPECT_TRUE((Rgb{mid[0], mid[1], mid[2]}.Near({255, 128, 0}, 3)));
    }
    EXPECT_FALSE(DecodeImage({1, 2, 3, 4}));
    EXPECT_FALSE(EncodePng(*Texture::Create(0, 0), png));
}

TEST_F(RenderTest, PicturesRasteriseAgainOnlyWhenTheirScaleChangesEnough) {
    Box("A", {0, 0}, {100, 100}, {1, 1, 1, 1}, "T/Textured");
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().rasterised, 1);
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().rasterised, 0);
    engine->platform().screen = {1280, 1920};  // the window grew: twice the pixels per unit
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().rasterised, 1);
    for (Vec2 near : {Vec2{1300, 1950}, Vec2{1240, 1860}}) {  // a little larger or smaller: it still serves
        engine->platform().screen = near;
        Frame();
        EXPECT_EQ(Sdl().lastFrameStats().rasterised, 0) << near.x;
    }
    EXPECT_TRUE(At({45, 45}).Near(kWhite));
    EXPECT_TRUE(At({55, 0}).Near(kBlack));
}

TEST_F(RenderTest, QuadsOfOnePictureShareOneDrawCall) {
    // SDL's own drawing, as a window draws (our fills take every one of these offscreen).
    Sdl().SetSoftwareFills(false);
    // Turned a little, so the software renderer takes them as triangles too.
    for (int i = 0; i < 3; ++i)
        Box("W" + std::to_string(i), {-200 + i * 100.f, 0}, {50, 50}, {1, 1, 1, 1}, "T/Textured")
            ->gameObject()
            ->localEulerAngles.z = 10;
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().quads, 3);
    EXPECT_EQ(Sdl().lastFrameStats().geometryCalls, 1);
    Image* plain = Box("Plain", {0, 200}, {50, 50});
    plain->gameObject()->localEulerAngles.z = 10;
    plain->gameObject()->SetSiblingIndex(1);  // index 0 is W0
    Frame();
    EXPECT_EQ(Sdl().lastFrameStats().geometryCalls, 3);
    // Upright quads are copies on the software renderer, and look the same either way.
    for (bool copies : {true, false}) {
        Sdl().SetSoftwareCopies(copies);
        for (auto* c : {"W0", "W1", "W2", "Plain"}) engine->Find(c)->localEulerAngles.z = 0;
        Frame();
        EXPECT_EQ(Sdl().lastFrameStats().copies, copies ? 4 : 0);
        EXPECT_TRUE(At({-100, 20}).Near(kWhite));
        EXPECT_TRUE(At({-100, 30}).Near(kBlack));
        EXPECT_TRUE(At({0, 220}).Near(kWhite));
    }
}

TEST_F(RenderTest, ATurnedQuarterPictureIsFilledAsSdlDrawsIt) {
    // Four soft blobs in a pinwheel: the same turned a quarter, not mirrored, and smooth enough
    // that SDL's nearest texel and a filtered one agree. Tinted and faded, over a coloured box,
    // cut by a mask, with a box drawn over its middle after it. 512 pixels a side: SDL draws each
    // quarter in one piece (its pieces of a larger quad overlap by a column).
    std::string blobs = "<defs><radialGradient id=\"g\"><stop offset=\"0\" stop-color=\"#FF8040\"/>"
                        "<stop offset=\"1\" stop-color=\"#FF8040\" stop-opacity=\"0\"/></radialGradient></defs>";
    for (auto [dx, dy] : {std::pair{210, -130}, {130, 210}, {-210, 130}, {-130, -210}})
        blobs += "<circle cx=\"" + std::to_string(550 + dx) + "\" cy=\"" + std::to_string(550 + dy) +
                 "\" r=\"300\" fill=\"url(#g)\"/>";
    Svg("T/Wheel", 1100, 1100, blobs);
    Box("Under", {0, 0}, {640, 960}, {0.2f, 0.5f, 0.3f, 1}, "T/Textured");
    Image* mask = Box("Mask", {0, 0}, {560, 700}, {0, 0, 0, 0});
    mask->gameObject()->AddComponent<RectMask2D>();
    Image* wheel = Box("Wheel", {20, -30}, {512, 512}, {1, 0.8f, 0.6f, 0.75f}, "T/Wheel", mask->gameObject());
    Box("Over", {20, -30}, {60, 60}, {0.9f, 0.1f, 0.1f, 1});
    const int w = 640, h = 960;
    std::vector<uint8_t> ours(size_t(w) * h * 3), sdl(ours.size());
    for (float turn : {30.f, 90.f, 200.f}) {
        SCOPED_TRACE(turn);
        wheel->gameObject()->localEulerAngles.z = turn;
        for (bool fills : {true, false}) {
            Sdl().SetSoftwareFills(fills);
            Frame();
            EXPECT_EQ(Sdl().lastFrameStats().fills, fills ? 3 : 0);  // the box under it, the wheel, the box over it
            ASSERT_TRUE(renderer->ReadPixels(0, 0, w, h, (fills ? ours : sdl).data()));
        }
        int worst = 0;
        size_t at = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            if (int d = std::abs(int(ours[i]) - int(sdl[i])); d > worst) {
                worst = d;
                at = i / 3;
            }
        // SDL rounds down where the fill rounds, and takes the nearest texel where it filters.
        EXPECT_LE(worst, 3) << "at " << at % w << "," << at / w;
    }
    Sdl().SetSoftwareFills(true);
}

TEST_F(RenderTest, EveryQuadIsFilledAsSdlDrawsIt) {
    // Sharp checks for a picture shown at its own size (both take each texel as it is); soft
    // pictures wherever it is scaled or turned, so SDL's nearest texel and a filtered one agree.
    std::string checks;
    for (int y = 0; y < 10; ++y)
        for (int x = (y & 1); x < 10; x += 2)
            checks += "<rect x=\"" + std::to_string(x * 10) + "\" y=\"" + std::to_string(y * 10) +
                      "\" width=\"10\" height=\"10\" fill=\"#E0A030\"/>";
    Svg("T/Checks", 100, 100, "<rect width=\"100\" height=\"100\" fill=\"#3050C0\"/>" + checks);
    Svg("T/Soft", 100, 100,
        "<defs><radialGradient id=\"g\"><stop offset=\"0\" stop-color=\"#FF8040\"/>"
        "<stop offset=\"1\" stop-color=\"#D0A080\" stop-opacity=\"0.4\"/></radialGradient></defs>"
        "<rect width=\"100\" height=\"100\" fill=\"url(#g)\"/>");
    Svg("T/SoftOpaque", 100, 100,
        "<defs><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x2=\"100\" y2=\"100\"><stop offset=\"0\" stop-color=\"#20C060\"/>"
        "<stop offset=\"1\" stop-color=\"#E04080\"/></linearGradient></defs>"
        "<rect width=\"100\" height=\"100\" fill=\"url(#g)\"/>");
    Box("Under", {0, 0}, {640, 960}, {0.2f, 0.5f, 0.3f, 1}, "T/Textured");
    Image* mask = Box("Mask", {-40, 20}, {150, 110}, {0, 0, 0, 0});
    mask->gameObject()->AddComponent<RectMask2D>();
    struct Case {
        const char* what;
        const char* sprite;  // null: a flat quad
        Vec2 pos, size;
        Color colour;
        float turn = 0, scaleX = 1;
        bool masked = false;
        // Upright on whole pixels: every pixel as SDL draws it. Else SDL's edges and texel
        // positions may lie a pixel off (it places triangles on half pixels).
        bool exact = false;
    };
    const Color white{1, 1, 1, 1};
    const Case cases[] = {
        {"its own size, on whole pixels", "T/Checks", {30, 20}, {100, 100}, white, 0, 1, false, true},
        {"its own size, faded", "T/Checks", {30, 20}, {100, 100}, {1, 1, 1, 0.5f}, 0, 1, false, true},
        {"its own size, clipped", "T/Checks", {-20, 0}, {100, 100}, white, 0, 1, true, true},
        {"large and opaque (a texture of its own), its own size", "T/Checks", {20, -30}, {600, 600}, white},
        {"scaled", "T/Soft", {10, -30}, {230, 130}, white},
        {"mirrored", "T/Soft", {10, -30}, {230, 130}, white, 0, -1},
        {"turned", "T/Soft", {10, -30}, {230, 130}, white, 30},
        {"tinted and faded", "T/Soft", {10, -30}, {230, 130}, {1, 0.6f, 0.3f, 0.7f}, 200},
        {"opaque at full alpha, turned", "T/SoftOpaque", {-20, 40}, {170, 210}, white, 15},
        {"opaque and tinted", "T/SoftOpaque", {-20, 40}, {170, 210}, {0.5f, 0.8f, 1, 1}},
        {"flat", nullptr, {25, 35}, {90, 70}, {0.9f, 0.2f, 0.4f, 1}, 20},
        {"flat and faded", nullptr, {25, 35}, {90, 70}, {0.9f, 0.2f, 0.4f, 0.4f}, 0, 1, false, true},
        {"clipped", "T/Soft", {-20, 0}, {230, 130}, white, 40, 1, true},
        {"clipped, flat", nullptr, {-20, 0}, {230, 130}, {0.1f, 0.3f, 0.9f, 0.6f}, 40, 1, true},
        {"partly off the frame", "T/Soft", {-310, 470}, {230, 130}, {1, 1, 1, 0.8f}, 10},
    };
    const int w = 640, h = 960;
    std::vector<uint8_t> ours(size_t(w) * h * 3), sdl(ours.size());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Image* item = Box("Item", k.pos, k.size, k.colour, k.sprite, k.masked ? mask->gameObject() : nullptr);
        item->gameObject()->localEulerAngles.z = k.turn;
        item->gameObject()->localScale = {k.scaleX, 1, 1};
        for (bool fills : {true, false}) {
            Sdl().SetSoftwareFills(fills);
            Frame();
            if (fills) EXPECT_GE(Sdl().lastFrameStats().fills, 2);  // the box under it and the item
            else EXPECT_EQ(Sdl().lastFrameStats().fills, 0);
            ASSERT_TRUE(renderer->ReadPixels(0, 0, w, h, (fills ? ours : sdl).data()));
        }
        // How far a pixel of `a` is from the nearest of `b` at it (or a pixel around it).
        auto off = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y) {
            int best = 255;
            const int reach = k.exact ? 0 : 1;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    int bx = std::clamp(x + dx, 0, w - 1), by = std::clamp(y + dy, 0, h - 1), d = 0;
                    for (int c = 0; c < 3; ++c)
                        d = std::max(d, std::abs(int(a[(size_t(y) * w + x) * 3 + c]) - int(b[(size_t(by) * w + bx) * 3 + c])));
                    best = std::min(best, d);
                }
            return best;
        };
        int worst = 0, wx = 0, wy = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (int d = std::max(off(ours, sdl, x, y), off(sdl, ours, x, y)); d > worst) {
                    worst = d;
                    wx = x;
                    wy = y;
                }
        // SDL rounds down where the fill rounds, and takes the nearest texel where it filters (at
        // the peak of a gradient, a few levels).
        EXPECT_LE(worst, k.exact ? 1 : 4) << "at " << wx << "," << wy << " from the top left";
        engine->DestroyImmediate(item->gameObject());
    }
    Sdl().SetSoftwareFills(true);
}

TEST(SnapToTexels, OnlyAPictureShownAtItsOwnSizeUprightMovesOntoWholePixels) {
    // A quad as the renderer makes one: bottom left, bottom right, top right, top left (screen y
    // runs down, texture v too), from screen box x0..x1, y0..y1 and texture box u0..u1, v0..v1.
    auto quad = [](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        std::array<SDL_Vertex, 4> q;
        SDL_Color c{255, 255, 255, 255};
        q[0] = {{x0, y1}, c, {u0, v1}};
        q[1] = {{x1, y1}, c, {u1, v1}};
        q[2] = {{x1, y0}, c, {u1, v0}};
        q[3] = {{x0, y0}, c, {u0, v0}};
        return q;
    };
    struct Case {
        const char* what;
        std::array<SDL_Vertex, 4> q;
        int texW, texH;
        bool snapped;
    };
    const Case cases[] = {
        {"its own size, off by a fraction", quad(-2.36f, -2.36f, 1065.64f, 1892.64f, 0, 0, 1, 1), 1068, 1895, true},
        {"a part of it (a crop's cut)", quad(10.6f, 20.2f, 60.6f, 70.2f, 0.25f, 0.5f, 0.75f, 1), 100, 100, true},
        {"within a pixel of its size", quad(66.4f, 284.4f, 996.5f, 782.7f, 0, 0, 1, 1), 931, 499, true},
        {"twice its size", quad(0.5f, 0.5f, 200.5f, 200.5f, 0, 0, 1, 1), 100, 100, false},
        {"mirrored", quad(0.5f, 0.5f, 100.5f, 100.5f, 1, 0, 0, 1), 100, 100, false},
        {"upside down", quad(0.5f, 0.5f, 100.5f, 100.5f, 0, 1, 1, 0), 100, 100, false},
    };
    for (const Case& c : cases) {
        SDL_Vertex q[4];
        std::copy(c.q.begin(), c.q.end(), q);
        ASSERT_EQ(dulsdl::SnapToTexels(q, c.texW, c.texH), c.snapped) << c.what;
        for (int i = 0; i < 4; ++i) {
            float dx = q[i].position.x - c.q[i].position.x, dy = q[i].position.y - c.q[i].position.y;
            if (!c.snapped) {
                EXPECT_TRUE(dx == 0 && dy == 0) << c.what;
                continue;
            }
            EXPECT_LE(std::fabs(dx), 0.5f) << c.what;
            EXPECT_LE(std::fabs(dy), 0.5f) << c.what;
            // The texture's first texel now starts on a pixel's edge.
            float ox = q[i].position.x - q[i].tex_coord.x * c.texW;
            EXPECT_NEAR(ox, std::round(ox), i == 0 || i == 3 ? 1e-3f : 1.f) << c.what;
        }
        // Moved as a whole.
        EXPECT_NEAR(q[1].position.x - q[0].position.x, c.q[1].position.x - c.q[0].position.x, 1e-3f) << c.what;
    }
    // Turned a quarter: no longer upright.
    SDL_Vertex turned[4] = {{{0, 0}, {}, {0, 1}}, {{0, 100}, {}, {1, 1}}, {{100, 100}, {}, {1, 0}}, {{100, 0}, {}, {0, 0}}};
    EXPECT_FALSE(dulsdl::SnapToTexels(turned, 100, 100));
}

TEST(FrameDamage, ChangedCommandsGiveTheirOldAndNewBoundsAndAnythingElseTheWholeWindow) {
    // Canvas units are window pixels here; quads of `snap` are placed on whole pixels, as the
    // renderer places pictures drawn at their raster's size.
    static Sprite plain, snap, other;
    auto box = [](const Sprite* s, float x0, float y0, float x1, float y1, Color c = {1, 1, 1, 1}) {
        DrawCmd d;
        d.sprite = s;
        d.v[0] = {{x0, y1}, {0, 1}, c};
        d.v[1] = {{x1, y1}, {1, 1}, c};
        d.v[2] = {{x1, y0}, {1, 0}, c};
        d.v[3] = {{x0, y0}, {0, 0}, c};
        return d;
    };
    dulsdl::PlaceQuad place = [](const DrawCmd& c, SDL_Vertex (&q)[4]) {
        bool snapped = c.sprite == &snap;
        for (int i = 0; i < 4; ++i) {
            float x = c.v[i].pos.x, y = c.v[i].pos.y;
            q[i] = {{snapped ? std::round(x) : x, snapped ? std::round(y) : y},
                    {Uint8(c.v[i].color.r * 255), Uint8(c.v[i].color.g * 255), Uint8(c.v[i].color.b * 255), 255},
                    {c.v[i].uv.x, c.v[i].uv.y}};
        }
        return snapped;
    };
    DrawList base;
    base.cmds = {box(&plain, 10, 10, 30, 30), box(&plain, 200, 200, 240, 240), box(&snap, 400, 50, 450, 80)};
    DrawCmd clip;
    clip.kind = DrawCmd::Kind::PushClip;
    clip.clip = {0, 0, 500, 500};
    DrawCmd pop;
    pop.kind = DrawCmd::Kind::PopClip;
    DrawCmd text;
    text.kind = DrawCmd::Kind::Text;
    text.text = 0;
    base.cmds.insert(base.cmds.begin(), clip);
    base.cmds.push_back(text);
    base.cmds.push_back(pop);
    DrawText label;
    label.text = "Hi";
    base.texts = {label};
    const SDL_Rect a{8, 8, 24, 24}, b{198, 198, 44, 44};
    struct Case {
        const char* what;
        std::function<void(DrawList&)> change;
        bool known;
        std::vector<SDL_Rect> rects;
    };
    const Case cases[] = {
        {"nothing", [](DrawList&) {}, true, {}},
        {"one moved", [&](DrawList& l) { l.cmds[1] = box(&plain, 15, 10, 35, 30); }, true, {{8, 8, 29, 24}}},
        {"one recoloured", [&](DrawList& l) { l.cmds[1] = box(&plain, 10, 10, 30, 30, {1, 0, 0, 1}); }, true, {a}},
        {"one shows another picture", [&](DrawList& l) { l.cmds[2].sprite = &other; }, true, {b}},
        {"two far apart moved", [&](DrawList& l) {
             l.cmds[1] = box(&plain, 11, 10, 31, 30);
             l.cmds[2] = box(&plain, 200, 201, 240, 241);
         }, true, {{8, 8, 25, 24}, {198, 198, 44, 45}}},
        {"two swapped in the draw order", [](DrawList& l) { std::swap(l.cmds[1], l.cmds[2]); }, true, {a, b}},
        {"a snapped one moved less than its rounding", [&](DrawList& l) { l.cmds[3] = box(&snap, 400.2f, 50.3f, 450.2f, 80.3f); },
         true, {}},
        {"a snapped one moved onto the next pixel", [&](DrawList& l) { l.cmds[3] = box(&snap, 400.7f, 50, 450.7f, 80); },
         true, {{398, 48, 55, 34}}},
        {"one moved partly off the window", [&](DrawList& l) { l.cmds[1] = box(&plain, -10, 10, 10, 30); }, true,
         {{0, 8, 32, 24}}},
        {"one added", [&](DrawList& l) { l.cmds.push_back(box(&plain, 0, 0, 5, 5)); }, false, {}},
        {"a text changed", [](DrawList& l) { l.texts[0].text = "Ho"; }, false, {}},
        {"a clip moved", [](DrawList& l) { l.cmds[0].clip.w = 400; }, false, {}},
    };
    for (const Case& k : cases) {
        DrawList after = base;
        k.change(after);
        std::vector<SDL_Rect> rects;
        ASSERT_EQ(dulsdl::FrameDamage(base, after, place, {0, 0, 1000, 1000}, rects), k.known) << k.what;
        if (!k.known) continue;
        std::sort(rects.begin(), rects.end(), [](const SDL_Rect& p, const SDL_Rect& q) { return p.x < q.x; });
        ASSERT_EQ(rects.size(), k.rects.size()) << k.what;
        for (size_t i = 0; i < rects.size(); ++i)
            EXPECT_TRUE(SDL_RectEquals(&rects[i], &k.rects[i]))
                << k.what << ": " << rects[i].x << "," << rects[i].y << " " << rects[i].w << "x" << rects[i].h;
    }
    // Changes all over: a few rects that hold every one of them.
    DrawList before, after;
    for (int i = 0; i < 12; ++i) {
        float x = float(i % 4) * 250, y = float(i / 4) * 300;
        before.cmds.push_back(box(&plain, x, y, x + 20, y + 20));
        after.cmds.push_back(box(&plain, x + 1, y, x + 21, y + 20));
    }
    std::vector<SDL_Rect> rects;
    ASSERT_TRUE(dulsdl::FrameDamage(before, after, place, {0, 0, 1000, 1000}, rects));
    EXPECT_LE(rects.size(), dulsdl::kMaxDamageRects);
    for (const DrawCmd& d : after.cmds) {
        SDL_Rect moved{int(d.v[0].pos.x) - 3, int(d.v[3].pos.y) - 2, 25, 24}, window{0, 0, 1000, 1000}, r;
        SDL_IntersectRect(&moved, &window, &r);  // its old and new bounds, in the window
        EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const SDL_Rect& q) {
            SDL_Rect both;
            return SDL_IntersectRect(&q, &r, &both) && SDL_RectEquals(&both, &r);
        })) << r.x << "," << r.y;
    }
}

TEST(HoldStill, AQuadMovedLessThanAPixelFromWhereItShowsStaysThereUntilItHasMovedMoreOrSomethingUnderItMoves) {
    static Sprite pic;
    auto at = [](float x, float turn = 0, Color c = {1, 1, 1, 1}) {
        DrawList l;
        DrawCmd d;
        d.sprite = &pic;
        Vec2 corner[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
        for (int i = 0; i < 4; ++i)
            d.v[i] = {{x + corner[i].x - turn * corner[i].y, corner[i].y + turn * corner[i].x},
                      {corner[i].x / 40, 1 - corner[i].y / 40}, c};
        l.cmds = {d};
        return l;
    };
    dulsdl::PlaceQuad place = [](const DrawCmd& c, SDL_Vertex (&q)[4]) {
        for (int i = 0; i < 4; ++i) q[i] = {{c.v[i].pos.x, c.v[i].pos.y}, {255, 255, 255, 255}, {c.v[i].uv.x, c.v[i].uv.y}};
        return false;
    };
    struct Case {
        const char* what;
        DrawList next;
        bool held;
    } cases[] = {
        {"moved a third of a pixel", at(100.33f), true},
        {"turned a hair (corners under a pixel)", at(100, 0.02f), true},
        {"moved a pixel", at(101), false},
        {"turned by more than a pixel at a corner", at(100, 0.03f), false},
        {"moved a little and faded", at(100.2f, 0, {1, 1, 1, 0.5f}), false},
    };
    const DrawList shown = at(100);
    for (Case& k : cases) {
        DrawList next = k.next;
        dulsdl::HoldStill(shown, next, place);
        bool kept = true;
        for (int i = 0; i < 4; ++i)
            kept = kept && next.cmds[0].v[i].pos.x == shown.cmds[0].v[i].pos.x &&
                   next.cmds[0].v[i].pos.y == shown.cmds[0].v[i].pos.y;
        EXPECT_EQ(kept, k.held) << k.what;
        std::vector<SDL_Rect> damage;
        ASSERT_TRUE(dulsdl::FrameDamage(shown, next, place, {0, 0, 1000, 1000}, damage)) << k.what;
        EXPECT_EQ(damage.empty(), k.held) << k.what;
    }
    // Small steps add up against what shows: the step that reaches a whole pixel redraws.
    DrawList now = shown;
    int redraws = 0;
    for (float x : {100.4f, 100.8f, 101.2f}) {
        DrawList next = at(x);
        dulsdl::HoldStill(now, next, place);
        if (next.cmds[0].v[0].pos.x != now.cmds[0].v[0].pos.x) ++redraws;
        now = next;
    }
    EXPECT_EQ(redraws, 1);
    EXPECT_FLOAT_EQ(now.cmds[0].v[0].pos.x, 101.2f);
    // A part over one that moves a pixel moves with it.
    DrawList pair = shown, later = at(100.3f);
    pair.cmds.push_back(at(110).cmds[0]);
    later.cmds.push_back(at(112).cmds[0]);
    dulsdl::HoldStill(pair, later, place);
    EXPECT_FLOAT_EQ(later.cmds[0].v[0].pos.x, 100.3f);
}

TEST_F(RenderTest, ImagesAndTextsLoadFromSceneData) {
    SceneLoader::LoadScene(*engine, "Data", nlohmann::json::parse(R"({"objects": [
      {"name": "Canvas", "canvas": true, "children": [
        {"name": "Pic", "rect": {"size": [100, 100]}, "components": [
          {"type": "Image", "sprite": "T/White", "color": "#00FF00", "raycastTarget": false, "preserveAspect": true,
           "fillAmount": 0.5, "fillMethod": 1}]},
        {"name": "Label", "components": [{"type": "Text", "text": "Hi", "fontSize": 40, "bold": true, "alignment": 0,
           "color": [1, 0, 0, 1]}]},
        {"name": "Raw", "components": [{"type": "RawImage", "uvRect": [0, 0, 0.5, 1]}]},
        {"name": "Fade", "components": [{"type": "CanvasGroup", "alpha": 0.25, "interactable": false,
           "blocksRaycasts": false}, {"type": "RectMask2D"}, {"type": "Graphic", "color": "#FFFFFF80"}]}
      ]}]})"),
                           "<inline>");
    auto* pic = engine->Find("Pic")->GetComponent<Image>();
    ASSERT_TRUE(pic);
    ASSERT_TRUE(pic->sprite);
    EXPECT_EQ(pic->sprite->path, "T/White");
    EXPECT_EQ(pic->color, (Color{0, 1, 0, 1}));
    EXPECT_FALSE(pic->raycastTarget);
    EXPECT_TRUE(pic->preserveAspect);
    EXPECT_FLOAT_EQ(pic->fillAmount, 0.5f);
    EXPECT_EQ(pic->fillMethod, Image::FillMethod::Vertical);
    auto* label = engine->Find("Label")->GetComponent<Text>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "Hi");
    EXPECT_FLOAT_EQ(label->fontSize, 40);
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(label->alignment, 0);
    auto* raw = engine->Find("Raw")->GetComponent<RawImage>();
    ASSERT_TRUE(raw);
    EXPECT_FLOAT_EQ(raw->uvRect.w, 0.5f);
    auto* fade = engine->Find("Fade")->GetComponent<CanvasGroup>();
    ASSERT_TRUE(fade);
    EXPECT_FLOAT_EQ(fade->alpha, 0.25f);
    EXPECT_FALSE(fade->interactable);
    EXPECT_FALSE(fade->blocksRaycasts);
    EXPECT_TRUE(engine->Find("Fade")->GetComponent<RectMask2D>());
    EXPECT_NEAR(engine->Find("Fade")->GetComponent<Graphic>()->color.a, 128 / 255.f, 1e-3);
    EXPECT_EQ(LinesAbout("<inline>"), 0);
    Frame();
    EXPECT_TRUE(At({-30, -40}).Near(kGreen));  // the lower half of the picture
    EXPECT_TRUE(At({-30, 40}).Near(kBlack));
}

}  // namespace
}  // namespace dul::test
