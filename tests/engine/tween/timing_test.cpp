// Time: start values, long frames, chains, loops, clocks.
#include "engine/core/registry.h"
#include "fixture.h"

namespace dul::tween_test {
namespace {

// Checks when tweens and delayed calls start, fire and finish, with time cut into short frames or
// passed in one long step. Events are expected at their exact moments inside a frame: a tween made
// in a callback starts at that callback's time, and events of separate tweens merge into one
// order. Callbacks write to the fixture's log or to local counters, which are compared with the
// expected order or number. Later tests mix the scaled game clock with real time.
TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
    int starts = 0;
    Tweens::LocalMoveX(A, 100, 1).SetDelay(1).OnStart([&] { ++starts; });
    Run(0.5);
    A->SetLocalPosition({50, 0, 0});
    Run(0.5);
    EXPECT_EQ(starts, 1);
    Run(0.5);
    EXPECT_NEAR(X(A), 75, 1e-3);  // half-way from 50, not from 0
    Run(1);
    EXPECT_EQ(X(A), 100.f);
    EXPECT_EQ(starts, 1);
}

// One timeline of sequence steps, loops and delayed calls; however the time is cut into frames,
// every callback fires once, in time order, and every value lands on its end.
TEST_F(TweenFixture, AnyCutOfTheTimeFiresEverythingOnceInOrder) {
    // 10 puts the whole timeline into a single frame, while 0.7 and 1/3 put frame edges at odd
    // places among the events.
    for (double dt : {10.0, 1 / 60., 0.7, 1 / 3., 0.5}) {
        SCOPED_TRACE(testing::Message() << "dt " << dt);
        log.clear();
        A->SetLocalPosition({0, 0, 0});
        auto s = Tweens::Sequence();
        // X runs from 0 to 1, the two Y plays from 1 to 3, and the interval ends at 3.5. The
        // inserted callback takes an absolute time, so its place in the chain does not matter.
        s.Append(Tweens::LocalMoveX(A, 100, 1).OnComplete(Note("x done 1")))
            .AppendCallback(Note("call 1"))
            .Append(Tweens::LocalMoveY(A, 50, 1).SetLoops(2, LoopType::Yoyo).OnComplete(Note("y done 3")))
            .InsertCallback(0.5f, Note("call 0.5"))
            .AppendInterval(0.5f)
            .AppendCallback(Note("call 3.5"))
            .OnComplete(Note("sequence done 3.5"));
        // These are separate tweens, made out of time order; their events must still fall between
        // those of the sequence, even when one frame covers them all.
        Tweens::DelayedCall(2.5f, Note("delay 2.5"));
        Tweens::DelayedCall(0.25f, Note("delay 0.25"));
        Tweens::DelayedCall(4, Note("delay 4"));
        Run(10, dt);
        EXPECT_EQ(log, (std::vector<std::string>{"delay 0.25", "call 0.5", "x done 1", "call 1", "delay 2.5",
                                                 "y done 3", "call 3.5", "sequence done 3.5", "delay 4"}));
        EXPECT_EQ(X(A), 100.f);
        EXPECT_EQ(Y(A), 0.f);  // two yoyo plays: there and back
        // Nothing may stay active, or it would fire into the log of the next pass.
        EXPECT_EQ(TweenManager::Of(e).ActiveCount(), 0);
    }
}

TEST_F(TweenFixture, ChainsLinkedByCompletionCarryTheOvershoot) {
    GameObject* B = e.CreateObject("B");
    // The Y tween is made inside the callback of a long frame and starts at 1.0, the time of that
    // completion. If it started at the frame's end at 2.25, Y would still be 0.
    Tweens::LocalMoveX(A, 100, 1).OnComplete([&] {
        Tweens::LocalMoveY(A, 100, 1).OnComplete(
            [&] { Tweens::LocalMoveX(B, 40, 0.5f).OnComplete(Note("third")); });
    });
    e.Step(2.25);  // the third tween began at 2.0, so it is half-way
    EXPECT_EQ(X(A), 100.f);
    EXPECT_EQ(Y(A), 100.f);
    EXPECT_NEAR(X(B), 20, 1e-4);
    e.Step(10);
    EXPECT_EQ(X(B), 40.f);
    EXPECT_EQ(log, std::vector<std::string>{"third"});
}

TEST_F(TweenFixture, DelayedCallChainsCountExactlyInOneFrame) {
    int fired = 0;
    // The type is spelled out because the lambda names itself, which auto would not allow.
    std::function<void()> again = [&] {
        ++fired;
        // Each link counts from the moment the last one fired, not from the end of the frame. The
        // 0.2 left over after 1.8 therefore counts towards the call at 2.1.
        Tweens::DelayedCall(0.3f, again);
    };
    Tweens::DelayedCall(0.3f, again);
    e.Step(2.0);  // 0.3, 0.6, … 1.8
    EXPECT_EQ(fired, 6);
    e.Step(0.15);  // 2.1
    EXPECT_EQ(fired, 7);
}

struct LoopCase {
    int loops;
    LoopType type;
    double at;
    float x;
};

TEST_F(TweenFixture, LoopsRestartOrGoBackAndEndExactly) {
    // The whole part of the time gives the plays gone by. For yoyo an odd number means the current
    // play runs backwards: 1001.25 is a quarter into a backward play, so X is 75. A finished yoyo
    // ends at 100 after three plays and at 0 after four.
    const LoopCase cases[] = {
        {3, LoopType::Restart, 2.5, 50},      {3, LoopType::Yoyo, 2.5, 50},
        {3, LoopType::Yoyo, 1.25, 75},        {3, LoopType::Restart, 10, 100},
        {3, LoopType::Yoyo, 10, 100},         {4, LoopType::Yoyo, 10, 0},
        {-1, LoopType::Restart, 1000.25, 25}, {-1, LoopType::Yoyo, 1001.25, 75},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart") << " at " << c.at);
        A->SetLocalPosition({0, 0, 0});
        int completes = 0;
        Tween t = Tweens::LocalMoveX(A, 100, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        e.Step(c.at);  // one long frame
        // A finished tween has to land on its end value exactly; one caught mid-way may carry
        // rounding.
        if (c.at >= 10 && c.loops > 0) {
            EXPECT_EQ(X(A), c.x);
        } else {
            EXPECT_NEAR(X(A), c.x, 1e-3);
        }
        // With plays of one second, reaching c.loops seconds means completion. The endless cases
        // must not report any.
        EXPECT_EQ(completes, c.loops > 0 && c.at >= c.loops ? 1 : 0);
        // Ends the endless cases before the counter their callback refers to goes out of scope,
        // and before A is reset for the next case.
        t.Kill();
    }
}

TEST_F(TweenFixture, ABackwardPlayIsTheForwardOneMirroredInTime) {
    Tweens::LocalMoveX(A, 100, 1).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
    e.Step(0.25);
    float forward = X(A);
    // The way back must give the value eased at 0.25. Easing the return as a move of its own from
    // 100 to 0 would give 100 minus the eased value at 0.75, a different number for OutBack.
    e.Step(1.5);  // 1.75: a quarter before the end of the way back
    EXPECT_NEAR(X(A), forward, 1e-3);
    EXPECT_NEAR(forward, 100 * Evaluate(Ease::OutBack, 0.25f), 1e-3);
}

TEST_F(TweenFixture, EventsOfDifferentTweensFireInTimeOrderWhateverTheirCreationOrder) {
    // Made roughly latest first, on both clocks. The time scale is not changed here, so game and
    // real seconds are the same length.
    Tweens::DelayedCall(3, Note("3"));
    Tweens::DelayedCall(2, Note("2"));
    Tweens::DelayedCall(1.5f, Note("1.5 real")).SetUnscaled();
    Tweens::DelayedCall(1, Note("1"));
    Tweens::DelayedCall(0.5f, Note("0.5 real")).SetUnscaled();
    e.Step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"0.5 real", "1", "1.5 real", "2", "3"}));
}

TEST_F(TweenFixture, GameClockAndRealTime) {
    GameObject* ui = e.CreateObject("UI");
    Tweens::LocalMoveX(A, 100, 1);
    Tweens::LocalMoveX(ui, 100, 1).SetUnscaled();
    Time::SetTimeScale(0);
    Run(0.5);
    EXPECT_EQ(X(A), 0.f);  // the game is frozen
    EXPECT_NEAR(X(ui), 50, 1e-3);
    Run(0.5);
    EXPECT_EQ(X(ui), 100.f);
    Time::SetTimeScale(1);
    // A still needs its full second: the real second spent frozen did not count for it.
    Run(1);
    EXPECT_EQ(X(A), 100.f);

    // Half speed: 0.75 game seconds are 1.5 real ones, after the real 1.0.
    Time::SetTimeScale(0.5f);
    // Events on the two clocks are ordered by when they really happen. Sorting by the given delays
    // would wrongly put 0.75 before 1.
    Tweens::DelayedCall(0.75f, Note("game 0.75"));
    Tweens::DelayedCall(1, Note("real 1")).SetUnscaled();
    e.Step(4);
    EXPECT_EQ(log, (std::vector<std::string>{"real 1", "game 0.75"}));
}

// Makes one tween from its first update.
class Spawner : public Component {
  public:
    void Update() override {
        // Update runs again in later frames; without the flag each one would add another move on
        // the same object.
        if (made) return;
        made = true;
        Tweens::LocalMoveX(gameObject(), 100, 1);
    }
    bool made = false;
};

TEST_F(TweenFixture, ATweenMadeDuringTheUpdatesStartsAtThatFramesTime) {
    A->AddComponent<Spawner>();
    // The new tween gets none of the frame that was already under way, so X is still 0 and half a
    // second later it stands at 50.
    e.Step(1 / 60.);  // made here, at this frame's time
    EXPECT_EQ(X(A), 0.f);
    Run(0.5);
    EXPECT_NEAR(X(A), 50, 1e-3);
    Run(0.5);
    EXPECT_EQ(X(A), 100.f);
}

TEST_F(TweenFixture, UpdateAndStartCallbacks) {
    int updates = 0, starts = 0;
    Tweens::LocalMoveX(A, 100, 0.5f).SetDelay(0.25f).OnStart([&] { ++starts; }).OnUpdate([&] {
        ++updates;
        EXPECT_EQ(starts, 1);  // no update before the start
    });
    Run(1);
    EXPECT_EQ(starts, 1);
    // A lower bound: one update for each sixtieth of a second of the half-second move, with none
    // counted during the delay.
    EXPECT_GE(updates, 30);
}

}  // namespace
}  // namespace dul::tween_test
