/*
 * Checks how two components fit an interface element to the screen: MultiRes by pixels against a
 * 640 × 960 design, MultiResolutionScript by aspect ratio against 768 × 1024. Each test loads a
 * small scene through the fixture's Load and compares the element's scale, size or position with
 * values worked out by hand. The moment of reading matters: MultiRes has already acted when the
 * load returns, while MultiResolutionScript waits for the first step after it.
 */
#include <gtest/gtest.h>

#include "game/shell/multi_res.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

class ScreenAdaptation : public test::EngineTest {
protected:
    // One element with `component` (JSON) under a canvas, on a screen of w × h pixels; the
    // camera stands at `camera`.
    GameObject* Load(int w, int h, const std::string& component, const std::string& rect = R"({"pos": [0, 0]})",
                     Vec2 camera = {0, 0}) {
        // The screen has to be set before the load, because MultiRes reads it while the element is
        // being created; set afterwards, the scale would come from the previous screen.
        E().platform().screen = {float(w), float(h)};
        // The arguments are pasted in as raw JSON, so each must be a complete value. The camera's
        // name is fixed because component data refers to it as "HUDCamera".
        LoadJson("S", R"({"objects": [
          {"name": "HUDCamera", "rect": {"pos": [)" + std::to_string(camera.x) + ", " + std::to_string(camera.y) + R"(]}},
          {"name": "Canvas", "canvas": true, "children": [
            {"name": "Element", "rect": )" + rect + R"(, "components": [)" + component + R"(]}]}]})");
        return FindAny("Element");
    }
};

struct ResCase {
    int w, h;
    int type;
    // Expected from a start of (1, 1, 1). Its z is 0 even where x and y stay 1, which shows that
    // the scale was written at all.
    Vec3 scale;
};

TEST_F(ScreenAdaptation, MultiResScalesOnceAtCreationByEachType) {
    // On the larger screen the factors are 1080 / 640 = 1.6875 and 1920 / 960 = 2. Type 0 gives
    // the smaller here, type 1 the larger, type 2 their mean, (1.6875 + 2) / 2 = 1.84375, and type
    // 3 keeps one factor per axis.
    const ResCase cases[] = {
        {640, 960, 0, {1, 1, 0}},           {640, 960, 1, {1, 1, 0}},
        {640, 960, 2, {1, 1, 0}},           {640, 960, 3, {1, 1, 0}},
        {1080, 1920, 0, {1.6875f, 1.6875f, 0}}, {1080, 1920, 1, {2, 2, 0}},
        {1080, 1920, 2, {1.84375f, 1.84375f, 0}}, {1080, 1920, 3, {1.6875f, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " type " + std::to_string(c.type));
        GameObject* g = Load(c.w, c.h, R"({"type": "MultiRes", "mrType": )" + std::to_string(c.type) + "}");
        // At creation, before the scene starts.
        EXPECT_FLOAT_EQ(g->localScale.x, c.scale.x);
        EXPECT_FLOAT_EQ(g->localScale.y, c.scale.y);
        EXPECT_EQ(g->localScale.z, 0.f);
        // This screen's factors would be 3.125 and about 0.52, so a second scaling during the
        // steps would show in x.
        E().platform().screen = {2000, 500};
        Step(3);
        EXPECT_FLOAT_EQ(g->localScale.x, c.scale.x) << "later screen changes are not followed";
    }
}

TEST_F(ScreenAdaptation, MultiResStartsFromTheElementsOwnScaleAndCanResizeTheRectInstead) {
    // The unequal start shows that each axis is multiplied before the larger is taken: choosing
    // the factor 2 first would give (1, 4) instead of (4, 4).
    GameObject* g = Load(1080, 1920, R"({"type": "MultiRes", "mrType": 1})", R"({"scale": [0.5, 2]})");
    EXPECT_FLOAT_EQ(g->localScale.x, 4.f);  // max(1.6875 × 0.5, 2 × 2)
    EXPECT_FLOAT_EQ(g->localScale.y, 4.f);

    // With mrComponent 1 the type 3 factors go to the size: 100 × 1.6875 = 168.75 and 40 × 2 = 80.
    g = Load(1080, 1920, R"({"type": "MultiRes", "mrType": 3, "mrComponent": 1})",
             R"({"size": [100, 40], "anchorMin": [0, 0], "anchorMax": [0, 0]})");
    EXPECT_FLOAT_EQ(g->sizeDelta.x, 168.75f);
    EXPECT_FLOAT_EQ(g->sizeDelta.y, 80.f);
    EXPECT_EQ(g->localScale, (Vec3{1, 1, 1})) << "Rect leaves the scale alone";
    // The scene data names no rect, so the component has to fall back on its own object.
    EXPECT_EQ(g->GetComponent<MultiRes>()->rect.get(), g);
}

TEST_F(ScreenAdaptation, MultiResFactorsAreScreenPixelsOverTheSharedDesignResolution) {
    E().platform().screen = {1080, 1920};
    // The argument multiplies the factor: 2 × 1080 / 640 = 3.375, and below 2 × 1920 / 960 = 4. No
    // scene is needed, since the static calls read the current screen.
    EXPECT_FLOAT_EQ(MultiRes::GetMultiResX(2), 3.375f);
    EXPECT_FLOAT_EQ(MultiRes::GetMultiResY(2), 4.f);
    E().platform().screen = {640, 960};
    EXPECT_FLOAT_EQ(MultiRes::GetMultiResX(1), 1.f);
}

struct AspectCase {
    const char* flags;
    Vec3 scale;  // on 1080 × 1920 from a scale of (1, 1)
};

// Each row sets one flag together with later ones in the order stretch, max, min, average, so a
// change of precedence gives a different scale. Stretch uses a for x and b for y; the others put
// one value on both axes.
TEST_F(ScreenAdaptation, TheFirstRatioFlagInItsOrderDecidesTheScale) {
    // r = (1080 × 1024) / (1920 × 768) = 0.75: a = 0.75, b = 4/3.
    const AspectCase cases[] = {
        {R"("multiResStretch": true, "multiResMaxRatio": true, "multiResMinRatio": true)", {0.75f, 4.f / 3, 0}},
        {R"("multiResMaxRatio": true, "multiResMinRatio": true, "multiResAvgRatio": true)", {4.f / 3, 4.f / 3, 0}},
        {R"("multiResMinRatio": true, "multiResAvgRatio": true)", {0.75f, 0.75f, 0}},
        {R"("multiResAvgRatio": true)", {(0.75f + 4.f / 3) / 2, (0.75f + 4.f / 3) / 2, 0}},
        {R"("multiResAvgRatio": false)", {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        GameObject* g =
            Load(1080, 1920, std::string(R"({"type": "MultiResolutionScript", "multiResScale": true, )") + c.flags + "}");
        EXPECT_EQ(g->localScale, (Vec3{1, 1, 1})) << "nothing before the scene starts";
        Step();
        EXPECT_FLOAT_EQ(g->localScale.x, c.scale.x);
        EXPECT_FLOAT_EQ(g->localScale.y, c.scale.y);
        // A z of 1 in the last row tells an untouched scale from one that was written as (1, 1,
        // 0).
        EXPECT_EQ(g->localScale.z, c.scale.z);
        auto* m = g->GetComponent<MultiResolutionScript>();
        // 1080 × 1024 and 1920 × 768 are whole numbers below 2^24, so a float holds them exactly
        // and plain equality works.
        EXPECT_EQ(m->designAspectX, 1105920.f);  // kept even when no flag changes the scale
        EXPECT_EQ(m->designAspectY, 1474560.f);
    }
}

TEST_F(ScreenAdaptation, OnTheDesignAspectNothingMovesOrScales) {
    // Here r is 1, so every ratio is 1. The off-centre camera makes sure the position holds
    // because of the ratio, not because the camera is at the origin.
    GameObject* g = Load(768, 1024,
                         R"({"type": "MultiResolutionScript", "multiResScale": true, "multiResPosition": true,
                             "multiResMaxRatio": true, "HUDCamera": "HUDCamera"})",
                         R"({"pos": [-210, 330]})", {40, -25});
    Step();
    EXPECT_FLOAT_EQ(g->localScale.x, 1.f);
    EXPECT_FLOAT_EQ(g->localScale.y, 1.f);
    EXPECT_FLOAT_EQ(g->localPosition().x, -210.f);
    EXPECT_FLOAT_EQ(g->localPosition().y, 330.f);
}

TEST_F(ScreenAdaptation, PositionsSpreadAboutTheCameraOnlyAwayFromIt) {
    const Vec2 screens[] = {{1080, 1920}, {1080, 2400}, {2048, 1536}, {1920, 1080}};
    for (Vec2 s : screens) {
        SCOPED_TRACE(std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)));
        GameObject* g = Load(int(s.x), int(s.y),
                             R"({"type": "MultiResolutionScript", "multiResScale": true, "multiResPosition": true,
                                 "HUDCamera": "HUDCamera"})",
                             R"({"pos": [40, 300]})", {40, 100});
        Step();
        auto* m = g->GetComponent<MultiResolutionScript>();
        // With r = 0.75 on the first screen, y becomes 100 + 200 / 0.75 ≈ 366.7; on 1920 × 1080,
        // where r is about 2.37, it moves in to about 184.4.
        float r = m->designAspectX / m->designAspectY;
        EXPECT_FLOAT_EQ(g->localPosition().x, 40.f) << "at the camera's x";
        EXPECT_NEAR(g->localPosition().y, 100 + 200 / r, 1e-3);
        E().platform().screen = {640, 960};
        Step(2);
        EXPECT_FLOAT_EQ(g->localPosition().x, 40.f) << "once, at scene start";
    }
}

TEST_F(ScreenAdaptation, WithoutTheScaleStepRepositioningUsesTheAspectTermsOfTheSceneData) {
    // Without multiResScale the screen does not enter into it: x uses 2 / 1 and y uses 1 / 2,
    // straight from the scene data.
    GameObject* g = Load(1080, 1920,
                         R"({"type": "MultiResolutionScript", "multiResPosition": true, "designAspectX": 2,
                             "designAspectY": 1, "HUDCamera": "HUDCamera"})",
                         R"({"pos": [100, 100]})");
    Step();
    EXPECT_FLOAT_EQ(g->localPosition().x, 200.f);  // 100 + 100 × (2 − 1)
    EXPECT_FLOAT_EQ(g->localPosition().y, 50.f);   // 100 + 100 × (0.5 − 1)

    // Left at zero they would send the element to NaN: it stays, with one line saying why.
    g = Load(1080, 1920, R"({"type": "MultiResolutionScript", "multiResPosition": true, "HUDCamera": "HUDCamera"})",
             R"({"pos": [100, 100]})");
    Step();
    EXPECT_FLOAT_EQ(g->localPosition().x, 100.f);
    EXPECT_FLOAT_EQ(g->localPosition().y, 100.f);
    EXPECT_TRUE(trace->Has("log", "designAspectX"));
}

}  // namespace
}  // namespace dulcino
