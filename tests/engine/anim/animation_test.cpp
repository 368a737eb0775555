/*
 * Checks keyframe clips in two ways: JSON text is parsed into a clip whose tracks are evaluated
 * directly, and clips are attached to scene objects that an engine steps through time. The direct
 * half needs no running scene, so its expected values are plain arithmetic on the keys. The scene
 * half builds a small object tree through the fixture, advances the clock with Step and RunFor,
 * and reads the pose back from the objects themselves. Expected poses therefore depend on both the
 * clip and how far the clock has run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "engine/core/registry.h"
#include "engine/data/loader.h"
#include "engine/render/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// Goes through the clip's field codec without an engine or a scene. The error count reaches the
// caller only when a pointer is given; without one a clip with mistakes comes back looking like a
// good one.
AnimationClip Parse(const std::string& text, int* errors = nullptr) {
    LoadContext ctx;
    ctx.file = "<clip>";
    AnimationClip clip;
    FieldCodec<AnimationClip>::Read(json::parse(text), clip, ctx);
    if (errors) *errors = ctx.errors;
    return clip;
}

// ---- curves

struct CurveCase {
    // Spliced into the first key alone, so it governs times from 0 to 1 s; the second key has no
    // ease and goes on linearly.
    const char* ease;
    float t;
    float expected;
};

class AnimCurve : public ::testing::TestWithParam<CurveCase> {};

// Keys 0 → 10 → 4 at 0, 1 and 2 s; the first key's ease shapes the first stretch.
TEST_P(AnimCurve, ValuesAtKeysAndBetweenThem) {
    const CurveCase& c = GetParam();
    int errors = 0;
    AnimationClip clip = Parse(std::string(R"({"tracks": [{"property": "pos.y", "keys": [[0, 0, ")") + c.ease +
                                   R"("], [1, 10], [2, 4]]}]})",
                               &errors);
    ASSERT_EQ(errors, 0);
    ASSERT_EQ(clip.tracks.size(), 1u);
    // The JSON gives no length, so the clip takes the time of its last key, 2 s.
    EXPECT_FLOAT_EQ(clip.length, 2.f);
    EXPECT_NEAR(clip.tracks[0].Evaluate(c.t), c.expected, 1e-4f) << c.ease << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(Anim, AnimCurve, ::testing::Values(
    CurveCase{"linear", -1, 0}, CurveCase{"linear", 0, 0}, CurveCase{"linear", 0.25f, 2.5f},
    CurveCase{"linear", 1, 10}, CurveCase{"linear", 1.5f, 7}, CurveCase{"linear", 2, 4}, CurveCase{"linear", 9, 4},
    CurveCase{"in", 0.5f, 2.5f}, CurveCase{"out", 0.5f, 7.5f}, CurveCase{"inOut", 0.25f, 1.25f},
    CurveCase{"inOut", 0.75f, 8.75f}, CurveCase{"constant", 0.999f, 0}, CurveCase{"constant", 1, 10},
    CurveCase{"step", 0.5f, 0},
    // Flat at the first key and at the peak: a smoothstep between them.
    CurveCase{"smooth", 0.25f, 1.5625f}, CurveCase{"smooth", 0.5f, 5}, CurveCase{"smooth", 1, 10}));

TEST(AnimCurveShape, SmoothFollowsTheNeighboursAndNeverOvershoots) {
    // Rising through the middle key: its tangent is the slope from the first to the last key.
    AnimationClip rise = Parse(R"({"tracks": [{"property": "rot.z", "ease": "smooth", "keys": [[0, 0], [1, 5], [2, 10]]}]})");
    // The middle tangent is (10 - 0) / 2 = 5 and the end tangents are flat. Halfway through the
    // first stretch the Hermite curve gives 2.5 - 5 / 8 = 1.875; the second stretch mirrors it
    // with 7.5 + 5 / 8 = 8.125.
    EXPECT_NEAR(rise.tracks[0].Evaluate(0.5f), 1.875f, 1e-4f);
    EXPECT_NEAR(rise.tracks[0].Evaluate(1.5f), 8.125f, 1e-4f);
    // A steep jump next to a gentle stretch: a plain Catmull-Rom curve would dip below 0 here.
    AnimationClip jump = Parse(
        R"({"tracks": [{"property": "rot.z", "ease": "smooth", "keys": [[0, 0], [0.1, 0.01], [0.2, 100], [1, 100.5]]}]})");
    const AnimTrack& tr = jump.tracks[0];
    for (float t = 0; t <= 1; t += 0.005f) {
        int k = tr.KeyAt(t);
        // KeyAt gives the key that opens the stretch holding t. The last key opens none, so there
        // is no pair of values to bound the curve with.
        if (k + 1 >= int(tr.keys.size())) continue;
        float lo = std::min(tr.keys[k].value, tr.keys[k + 1].value), hi = std::max(tr.keys[k].value, tr.keys[k + 1].value);
        float v = tr.Evaluate(t);
        // The curve has to stay between the two keys around it; the small slack is for float
        // rounding.
        EXPECT_GE(v, lo - 1e-3f) << t;
        EXPECT_LE(v, hi + 1e-3f) << t;
    }
}

TEST(AnimClipData, MistakesAreLoadErrorsNamingTheFileObjectAndField) {
    test::TraceLog log;
    // The load is meant to report errors, so logging is quiet just around it. The lines are still
    // collected in the trace, which is where the test looks for them.
    SetLogQuiet(true);
    Engine e;
    SceneLoader::LoadScene(e, "T", json::parse(R"({"objects": [{"name": "Logo", "components": [{"type": "Animation",
        "clip": {"loop": true, "tracks": [
          {"property": "pos.q", "keys": [[0, 1]]},
          {"property": "pos.x", "keys": [[0, 1, "bouncy"], [1, 2]]},
          {"property": "pos.y", "keys": [[1, 1], [0, 2]]},
          {"property": "active", "keys": [[0, "yes"]]}]}}]}]})"),
                          "<T>");
    SetLogQuiet(false);
    std::vector<std::string> lines = test::LogLines(log);
    for (const char* what : {"pos.q", "bouncy", "out of time order", "\"yes\""}) {
        // Each mistake is found by the offending word itself, and the same line must also say
        // where it is, so one vague message cannot satisfy the loop.
        auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != l.npos; });
        ASSERT_NE(it, lines.end()) << what;
        EXPECT_NE(it->find("<T>: object \"Logo\", field \"clip\""), std::string::npos) << *it;
    }
    // What could be read still plays: the keys put in order, the unknown ease read as linear.
    auto* a = e.Find("Logo")->GetComponent<Animation>();
    // Of four tracks two remain: the unknown property and the track whose only key is unreadable
    // are dropped.
    ASSERT_EQ(a->clip.tracks.size(), 2u);
    // Linear from 1 to 2, so 1.5 halfway.
    EXPECT_FLOAT_EQ(a->clip.tracks[0].Evaluate(0.5f), 1.5f);
    EXPECT_FLOAT_EQ(a->clip.tracks[1].keys[0].value, 2.f);
}

// ---- playing in a scene

class AnimationTest : public test::EngineTest {
protected:
    // The clip and extra texts are pasted into the component as they are, so extra must start with
    // a comma. The logo begins at y = -200, a value that differs from the 600 and 0 of the drop
    // clip, so an object that was not posed can be told from one that was.
    Animation* LoadLogo(const std::string& clip, const std::string& extra = "") {
        LoadJson("T", R"({"objects": [{"name": "Logo", "rect": {"pos": [5, -200]}, "components": [
            {"type": "Animation", "clip": )" + clip + extra + R"(}],
            "children": [{"name": "Face", "components": [{"type": "Image"}],
                          "children": [{"name": "Eyes", "active": false}]}]}]})");
        logo = FindAny("Logo");
        return logo->GetComponent<Animation>();
    }
    float Y() const { return logo->localPosition().y; }
    GameObject* logo = nullptr;
};

// The keys end at 0.5 s but the length is 1 s, so the clip goes on playing for half a second while
// the pose rests at 0.
const char* kDrop = R"({"length": 1, "tracks": [{"property": "pos.y", "keys": [[0, 600, "out"], [0.5, 0]]}]})";

TEST_F(AnimationTest, PlaysOnceFromTheSceneStartAndHoldsTheLastPose) {
    Animation* a = LoadLogo(kDrop);
    EXPECT_FLOAT_EQ(Y(), -200) << "nothing moves before the scene starts";
    Step();
    EXPECT_TRUE(a->isPlaying());
    // The first step both starts the clip and advances it, so the time is already one dt and not
    // 0.
    EXPECT_NEAR(a->time(), dt, 1e-6);
    EXPECT_NEAR(Y(), a->clip.tracks[0].Evaluate(float(dt)), 1e-3);
    EXPECT_FLOAT_EQ(logo->localPosition().x, 5) << "an x track is not part of this clip";
    RunFor(0.5);
    EXPECT_NEAR(Y(), 0, 1e-3);
    RunFor(1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->time(), 1);
    EXPECT_FLOAT_EQ(Y(), 0);
    a->Play();
    EXPECT_FLOAT_EQ(Y(), 600) << "Play starts over, posed at once";
}

TEST_F(AnimationTest, ALoopWrapsAround) {
    Animation* a = LoadLogo(R"({"length": 1, "loop": true, "tracks": [{"property": "pos.x", "keys": [[0, 0], [1, 100]]}]})");
    RunFor(1.25);
    EXPECT_TRUE(a->isPlaying());
    // 1.25 s into a loop of 1 s is 0.25 s, a quarter of the way from 0 to 100.
    EXPECT_NEAR(a->time(), 0.25, 0.01);
    EXPECT_NEAR(logo->localPosition().x, 25, 1);
    a->speed = 2;
    RunFor(1);
    // At double speed one second covers two whole loops and ends at the same 0.25 s.
    EXPECT_NEAR(a->time(), 0.25, 0.01);
}

TEST_F(AnimationTest, DisablingFreezesTheObjectWhereItIs) {
    Animation* a = LoadLogo(R"({"length": 2, "tracks": [
        {"property": "pos.y", "keys": [[0, 600], [2, 0]]},
        {"property": "scale", "keys": [[0, 0.5], [2, 1.5]]},
        {"path": "Face", "property": "alpha", "keys": [[0, 0], [2, 1]]}]})");
    RunFor(0.5);
    a->SetEnabled(false);  // what the splash does at 3.09 s
    float y = Y(), s = logo->localScale.x;
    float alpha = logo->Find("Face")->GetComponent<Image>()->alpha();
    // A quarter of the 2 s clip has run: 600 * (1 - 0.25) = 450.
    EXPECT_NEAR(y, 450, 1);
    RunFor(1);
    EXPECT_FLOAT_EQ(Y(), y);
    EXPECT_FLOAT_EQ(logo->localScale.x, s);
    // A "scale" track drives x and y together.
    EXPECT_FLOAT_EQ(logo->localScale.y, s);
    EXPECT_FLOAT_EQ(logo->Find("Face")->GetComponent<Image>()->alpha(), alpha);
    a->SetEnabled(true);
    Step();
    EXPECT_NEAR(a->time(), 0.5 + dt, 0.01) << "goes on from where it stopped";
    // Taken again because the step after enabling moved the object on.
    y = Y();
    a->Stop();
    RunFor(0.2);
    EXPECT_FLOAT_EQ(Y(), y) << "Stop leaves it where it is too";
}

TEST_F(AnimationTest, TracksOnChildrenByPath) {
    // Paths start at the animated object. "Face/Nose" does not exist, and its track is there to
    // show that it neither stops the others nor falls back to the logo.
    LoadLogo(R"({"length": 1, "tracks": [
        {"path": "Face/Eyes", "property": "active", "keys": [[0, false], [0.2, true], [0.4, false]]},
        {"path": "Face", "property": "rot.z", "keys": [[0, 0], [1, 90]]},
        {"path": "Face", "property": "sprite", "keys": [[0, "GameImages/SplashScene/A"], [0.5, "GameImages/SplashScene/B"]]},
        {"path": "Face/Nose", "property": "scale.x", "keys": [[0, 2]]},
        {"path": "Face", "property": "anchoredPos.x", "keys": [[0, 10], [1, 20]]}]})");
    GameObject* face = logo->Find("Face");
    GameObject* eyes = logo->Find("Face/Eyes");
    RunFor(0.3);
    // 0.3 s lies between the keys at 0.2 (true) and 0.4 (false); values that cannot be blended
    // hold until the next key. The blended tracks are at 0.3 * 90 = 27 and 10 + 0.3 * 10 = 13.
    EXPECT_TRUE(eyes->activeSelf());
    EXPECT_NEAR(face->localEulerAngles.z, 27, 0.5);
    EXPECT_NEAR(face->anchoredPosition().x, 13, 0.2);
    EXPECT_EQ(face->GetComponent<Image>()->sprite->path, "GameImages/SplashScene/A");
    RunFor(0.3);
    EXPECT_FALSE(eyes->activeSelf());
    EXPECT_EQ(face->GetComponent<Image>()->sprite->path, "GameImages/SplashScene/B");
    EXPECT_FLOAT_EQ(logo->localScale.x, 1) << "a missing child is skipped, not the animated object";
    auto lines = test::LogLines(*trace);
    // The clip ran for many frames, yet the missing child is logged once and not every frame.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("Face/Nose") != l.npos; }), 1);
}

TEST_F(AnimationTest, AlphaGoesToTheCanvasGroupWhenThereIsOne) {
    LoadJson("T", R"({"objects": [{"name": "Panel", "components": [{"type": "CanvasGroup"}, {"type": "Image"},
        {"type": "Animation", "clip": {"tracks": [{"property": "alpha", "keys": [[0, 0], [1, 1]]}]}}]}]})");
    GameObject* p = Find("Panel");
    // SetTime poses the object at once, so no step is needed before reading the alpha.
    p->GetComponent<Animation>()->SetTime(0.25f);
    EXPECT_FLOAT_EQ(p->GetComponent<CanvasGroup>()->alpha, 0.25f);
    EXPECT_FLOAT_EQ(p->GetComponent<Image>()->alpha(), 1);
}

TEST_F(AnimationTest, PlayOnEnableStartsOverEachTimeTheObjectAppears) {
    Animation* a = LoadLogo(kDrop, R"(, "playOnStart": false, "playOnEnable": true)");
    RunFor(1);
    EXPECT_FLOAT_EQ(Y(), 0);
    logo->SetActive(false);
    logo->SetActive(true);
    // Nothing steps between showing the object and these checks, so the restart and its first pose
    // must happen within SetActive.
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FLOAT_EQ(Y(), 600);
}

TEST_F(AnimationTest, RunsOnTheGameClock) {
    Animation* a = LoadLogo(kDrop);
    Step();
    Time::SetTimeScale(0);
    RunFor(1);
    // With the time scale at 0 the clip stays at the one dt it had from the first step.
    EXPECT_NEAR(a->time(), dt, 1e-6);
    Time::SetTimeScale(1);
    a->useUnscaledTime = true;
    Time::SetTimeScale(0);
    RunFor(0.25);
    // On the unscaled clock the same scale of 0 no longer holds it back: the first dt plus 0.25 s.
    EXPECT_NEAR(a->time(), 0.25 + dt, 0.01);
}

}  // namespace
}  // namespace dul
