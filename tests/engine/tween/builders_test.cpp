// Easings and what each builder moves.
#include <algorithm>

#include "fixture.h"

namespace dul::tween_test {
namespace {

struct EaseCase {
    Ease ease;
    float mid;  // value at t = 0.5
};

// The ends are compared for equality, because a tween must land on its end value, while the
// midpoints allow for rounding. By the formulas they are about -0.088 for InBack, 1.088 for
// OutBack, 0.7656 for OutBounce and 0.96875 for OutExpo.
TEST(Easing, EndsExactlyAndMidpointsFollowTheStandardCurves) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InBack, 2.70158f * 0.125f - 1.70158f * 0.25f},       // c3 t³ − c1 t²
        {Ease::OutBack, 1 - 2.70158f * 0.125f + 1.70158f * 0.25f},  // overshoots past 1
        {Ease::OutBounce, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {Ease::OutExpo, 1 - 1 / 32.f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_EQ(Evaluate(c.ease, 0), 0.f);
        EXPECT_EQ(Evaluate(c.ease, 1), 1.f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, 1e-5);
    }
}

TEST(Easing, BackCurvesMirrorEachOtherAndBounceIsContinuous) {
    for (float t = 0; t <= 1; t += 0.05f) {
        EXPECT_NEAR(Evaluate(Ease::OutBack, t), 1 - Evaluate(Ease::InBack, 1 - t), 1e-5) << t;
    }
    // The bounce's pieces meet: no jump at the joins.
    for (float join : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f})
        EXPECT_NEAR(Evaluate(Ease::OutBounce, join - 1e-4f), Evaluate(Ease::OutBounce, join + 1e-4f), 2e-3)
            << join;
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);  // pulls back first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f);
}

TEST(Easing, NamesFromDataAndScripts) {
    const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear},        {"easeInBack", Ease::InBack},   {"OutBack", Ease::OutBack},
        {"out-bounce", Ease::OutBounce}, {"easeOutExpo", Ease::OutExpo}, {"OUT_BACK", Ease::OutBack}};
    for (auto& [n, want] : names) {
        // Starts as Linear, so for each row but the first a match proves that ParseEase wrote its
        // result.
        Ease got = Ease::Linear;
        EXPECT_TRUE(ParseEase(n, got)) << n;
        EXPECT_EQ(got, want) << n;
    }
    Ease e;
    EXPECT_FALSE(ParseEase("spring", e));
    LoopType lt;
    EXPECT_TRUE(ParseLoopType("pingPong", lt));
    EXPECT_EQ(lt, LoopType::Yoyo);
}

// Every builder, linear over 1 s: half-way at 0.5 s and exactly the end value at 1 s.
struct BuilderCase {
    const char* name;
    std::function<Tween(GameObject*, Graphic*)> make;
    std::function<float(GameObject*, Graphic*)> read;
    float mid, end;
};

class Builders : public TweenFixture {
  protected:
    GameObject* parent = e.CreateObject("P");
    GameObject* child = e.CreateObject("C", parent);
    Graphic* graphic = child->AddComponent<Graphic>();
    void SetUp() override {
        parent->SetLocalPosition({100, 50, 0});  // world and local differ by (100, 50)
        child->SetLocalPosition({0, 0, 0});
        graphic->color = {1, 1, 1, 1};
    }
};

// Each mid is the average of start and end. The child starts at world (100, 50) and local (0, 0),
// so MoveX to 300 passes 200 while LocalMoveX to -60 passes -30; mixing up world and local would
// miss both numbers.
TEST_F(Builders, EachMovesItsOwnPropertyToTheExactEnd) {
    const BuilderCase cases[] = {
        {"Move",
         [](GameObject* g, Graphic*) {
             return Tweens::Move(g, {300, 250, 0}, 1);
         },
         [](GameObject* g, Graphic*) { return g->position().y; }, 150, 250},
        {"MoveX", [](GameObject* g, Graphic*) { return Tweens::MoveX(g, 300, 1); },
         [](GameObject* g, Graphic*) { return g->position().x; }, 200, 300},
        {"MoveY", [](GameObject* g, Graphic*) { return Tweens::MoveY(g, 250, 1); },
         [](GameObject* g, Graphic*) { return g->position().y; }, 150, 250},
        {"LocalMove",
         [](GameObject* g, Graphic*) {
             return Tweens::LocalMove(g, {40, 80, 0}, 1);
         },
         [](GameObject* g, Graphic*) { return g->localPosition().y; }, 40, 80},
        {"LocalMoveX", [](GameObject* g, Graphic*) { return Tweens::LocalMoveX(g, -60, 1); },
         [](GameObject* g, Graphic*) { return g->localPosition().x; }, -30, -60},
        {"LocalMoveY", [](GameObject* g, Graphic*) { return Tweens::LocalMoveY(g, 31.5f, 1); },
         [](GameObject* g, Graphic*) { return g->localPosition().y; }, 15.75f, 31.5f},
        {"AnchorPos",
         [](GameObject* g, Graphic*) {
             return Tweens::AnchorPos(g, {10, 20}, 1);
         },
         [](GameObject* g, Graphic*) { return g->anchoredPosition().y; }, 10, 20},
        {"AnchorPosX", [](GameObject* g, Graphic*) { return Tweens::AnchorPosX(g, 10, 1); },
         [](GameObject* g, Graphic*) { return g->anchoredPosition().x; }, 5, 10},
        {"AnchorPosY", [](GameObject* g, Graphic*) { return Tweens::AnchorPosY(g, -10, 1); },
         [](GameObject* g, Graphic*) { return g->anchoredPosition().y; }, -5, -10},
        {"Scale",
         [](GameObject* g, Graphic*) {
             return Tweens::Scale(g, {0.56f, 0.56f, 0.56f}, 1);
         },
         [](GameObject* g, Graphic*) { return g->localScale.x; }, 0.78f, 0.56f},
        {"Scale(float)", [](GameObject* g, Graphic*) { return Tweens::Scale(g, 0.85f, 1); },
         [](GameObject* g, Graphic*) { return g->localScale.z; }, 0.925f, 0.85f},
        {"Rotate",
         [](GameObject* g, Graphic*) {
             return Tweens::Rotate(g, {0, 0, 127}, 1);
         },
         [](GameObject* g, Graphic*) { return g->worldRotationZ(); }, 63.5f, 127},
        {"LocalRotate",
         [](GameObject* g, Graphic*) {
             return Tweens::LocalRotate(g, {60, 0, 0}, 1);
         },
         [](GameObject* g, Graphic*) { return g->localEulerAngles.x; }, 30, 60},
        {"Fade", [](GameObject*, Graphic* gr) { return Tweens::Fade(gr, 0, 1); },
         [](GameObject*, Graphic* gr) { return gr->color.a; }, 0.5f, 0},
        {"ColorTo",
         [](GameObject*, Graphic* gr) {
             return Tweens::ColorTo(gr, {0, 0.5f, 1, 0.25f}, 1);
         },
         [](GameObject*, Graphic* gr) { return gr->color.g; }, 0.75f, 0.5f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one child, so each must begin from the same state. Without this MoveX
        // would start at x = 300, where Move left it, and read 300 half-way instead of 200. SetUp
        // restores position and colour, the lines after it the rest.
        SetUp();
        child->localScale = {1, 1, 1};
        child->localEulerAngles = {0, 0, 0};
        child->SetAnchoredPosition({0, 0});
        Tween t = c.make(child, graphic);
        Run(0.5);
        EXPECT_NEAR(c.read(child, graphic), c.mid, 1e-3);
        // Sixty additions of 1/60 need not sum to exactly 1, yet the tween must be over after
        // them; rounding must not leave it one frame short of its end value.
        Run(0.5);
        EXPECT_EQ(c.read(child, graphic), c.end);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(Builders, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    Tweens::LocalMoveX(child, 100, 1);
    Tweens::MoveAxes(parent, {0, 0, 7}, 4, 1);
    Run(0.5);
    // x is written back as read, so the running tween is not disturbed. If that tween wrote the
    // whole position, y would fall back to its start value and the check for 33 would fail.
    child->SetLocalPosition({child->localPosition().x, 33, 0});  // someone else moves y meanwhile
    Run(0.5);
    EXPECT_EQ(child->localPosition().x, 100.f);
    EXPECT_EQ(child->localPosition().y, 33.f);
    EXPECT_EQ(parent->localPosition().x, 100.f);
    EXPECT_EQ(parent->localZ(), 7.f);
}

TEST_F(Builders, ValueReportsEveryStepAndEndsOnTheEndValue) {
    std::vector<float> seen;
    Tweens::Value(1, 0, 0.15f, [&](float v) { seen.push_back(v); });
    Run(1);
    // 0.15 s at 60 frames a second is 9 steps, each with a report. ASSERT leaves the test on too
    // few values, so back() below does not meet an empty vector.
    ASSERT_GE(seen.size(), 9u);
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend()));
    EXPECT_EQ(seen.back(), 0.f);
}

struct TurnCase {
    float from, to, mid;
};

// From 350 to 10 the short way is +20 through 360, and from -170 to 170 it is -20 through -180.
// The end must still be the number asked for: 10 and 170, not 370 and -190.
TEST_F(Builders, RotationTakesTheShortestWayAndLandsOnTheAngleAskedFor) {
    const TurnCase cases[] = {
        {350, 10, 0}, {10, 350, 0}, {0, -123, -61.5f}, {0, 127, 63.5f}, {-170, 170, 180}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        A->localEulerAngles = {0, 0, c.from};
        Tweens::LocalRotate(A, {0, 0, c.to}, 1);
        Run(0.5);
        // Distance on the circle. Adding 720 keeps the argument positive, since fmod keeps the
        // sign of its first operand. An angle of -0.005 against 0 gives 359.995, and the smaller
        // of that and its rest to 360 is 0.005.
        float mid = std::fmod(A->localEulerAngles.z - c.mid + 720, 360.f);
        EXPECT_NEAR(std::min(mid, 360 - mid), 0, 1e-2);
        Run(0.5);
        EXPECT_EQ(A->localEulerAngles.z, c.to);
    }
    // Full turns go the given way.
    A->localEulerAngles = {0, 0, 0};
    // By the shortest way 0 to 360 is no turn at all; SetFullTurns keeps the whole difference, so
    // half-way reads 180.
    Tweens::LocalRotate(A, {0, 0, 360}, 1).SetFullTurns();
    Run(0.5);
    EXPECT_NEAR(A->localEulerAngles.z, 180, 1e-2);
}

TEST_F(Builders, WorldRotationUnderARotatedParent) {
    parent->localEulerAngles.z = 30;
    Tweens::Rotate(child, {0, 0, 90}, 1);
    Run(1);
    // The parent gives 30 of the 90 degrees, which leaves 60 for the child. The tolerance allows
    // for the conversion between world and local angles.
    EXPECT_NEAR(child->worldRotationZ(), 90, 1e-4);
    EXPECT_NEAR(child->localEulerAngles.z, 60, 1e-4);
}

TEST_F(Builders, RelativeEndsAreOffsetsFromTheStart) {
    child->SetLocalPosition({10, 0, 0});
    Tweens::LocalMoveX(child, 5, 1).SetRelative().SetDelay(0.5f);
    Run(0.25);
    child->SetLocalPosition({20, 0, 0});  // read at the start, after the delay
    // Both runs make 1.5 s: 0.5 of delay and 1 of movement. The start is read as 20, so the end is
    // 25; a start read when the tween was made would give 15.
    Run(1.25);
    EXPECT_EQ(child->localPosition().x, 25.f);
}

// Counts the pictures it is given.
class CountingGraphic : public Graphic {
  public:
    void SetSprite(SpritePtr s) override {
        Graphic::SetSprite(std::move(s));
        ++sets;
    }
    int sets = 0;
};

class Frames : public TweenFixture {
  protected:
    CountingGraphic* g = A->AddComponent<CountingGraphic>();
    std::vector<SpritePtr> frames;
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            frames.push_back(std::make_shared<Sprite>());
            frames.back()->path = "frame" + std::to_string(i);
        }
    }
    // Compares pointers, which works because each frame is its own object. Gives -1 while none of
    // them is shown.
    int Shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (g->sprite == frames[i]) return int(i);
        return -1;
    }
};

TEST_F(Frames, PlaysOnceFrameByFrameAndStopsOnTheLast) {
    bool done = false;
    Tweens::SpriteFrames(g, frames, 0.25f).OnComplete([&] { done = true; });
    std::vector<int> seen;
    for (int i = 0; i < 90; ++i) {
        e.Step(1 / 60.);
        // Notes a frame number only when it changes. The expected list begins with 0 and not -1,
        // so the very first step has to show a picture.
        if (seen.empty() || seen.back() != Shown()) seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(g->sets, 4);  // only when the frame changes
    EXPECT_TRUE(done);
}

TEST_F(Frames, FrameBoundariesAreExactTimes) {
    Tweens::SpriteFrames(g, frames, 0.25f).SetLoops(-1);
    // The steps add up to 0.25, 0.75, 1.0, 1.25 and 2.35 s, in loops of 1 s. A step that ends on a
    // boundary shows the frame beginning there, so 1.0 is frame 0 of the next loop; 2.35 is 0.35
    // into the third loop, frame 1.
    const std::pair<double, int> at[] = {{0.25, 1}, {0.5, 3}, {0.25, 0}, {0.25, 1}, {1.1, 1}};
    for (auto& [step, want] : at) {
        e.Step(step);
        EXPECT_EQ(Shown(), want) << "after a step of " << step;
    }
}

TEST_F(Frames, YoyoPlaysBackAndEmptyListsAreRefused) {
    Tweens::SpriteFrames(g, frames, 0.25f).SetLoops(2, LoopType::Yoyo);
    e.Step(1.1);
    EXPECT_EQ(Shown(), 3);  // backwards: the last frame shows first
    // 1.6 s is 0.6 into the backward loop, the same place as 0.4 going forward, which is frame 1.
    // The last step passes the end at 2 s and leaves frame 0.
    e.Step(0.5);
    EXPECT_EQ(Shown(), 1);
    e.Step(1);
    EXPECT_EQ(Shown(), 0);

    LogCapture logs;
    EXPECT_FALSE(Tweens::SpriteFrames(g, {}, 0.25f).IsActive());
    EXPECT_TRUE(logs.Has("SpriteFrames"));
}

TEST_F(TweenFixture, NullTargetsGiveInactiveHandlesThatIgnoreEverything) {
    // Made before the bad call, because it collects lines only while it exists.
    LogCapture logs;
    Tween t = Tweens::Move(nullptr, {1, 1, 0}, 1);
    EXPECT_FALSE(t.IsActive());
    t.SetDelay(1).SetLoops(3).OnComplete(Note("never")).Kill(true);
    Tween none;
    none.Complete();
    Run(2);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(logs.Has("Move without a target"));
}

}  // namespace
}  // namespace dul::tween_test
