// Sequences: placement, loops, locking.
#include "fixture.h"

namespace dul::tween_test {
namespace {

// Builds sequences by chained calls, advances the engine clock and reads the transforms of A and B
// to see when items run and where they leave their values. Items sit on one timeline measured from
// the sequence's own start, and later tests loop that timeline, delay it or move the object by
// hand between steps. Items have to be added before the first step, because a started sequence
// refuses more. Sums in the comments below are total time since the sequence was made.
class Sequences : public TweenFixture {
  protected:
    GameObject* B = e.CreateObject("B");
};

TEST_F(Sequences, AppendJoinAndInsertPlaceTheirItems) {
    auto s = Tweens::Sequence();
    // The X move fills 0 to 1, the joined Y move 0 to 0.5, the scale 1 to 2 and the inserted move
    // 2.5 to 3. The duration is the end of the last item, so the idle gap from 2 to 2.5 counts
    // too.
    s.Append(Tweens::LocalMoveX(A, 100, 1))
        .Join(Tweens::LocalMoveY(A, 100, 0.5f))  // with the move, at 0
        .Append(Tweens::Scale(A, 2, 1))          // after the longest so far, at 1
        .Insert(2.5f, Tweens::LocalMoveX(B, 10, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 3);
    Run(0.5);
    EXPECT_NEAR(X(A), 50, 1e-3);
    EXPECT_EQ(Y(A), 100.f);
    EXPECT_EQ(A->localScale.x, 1.f);  // not started yet
    // Now at 1.5, half-way through the scale from 1 to 2.
    Run(1);
    EXPECT_NEAR(A->localScale.x, 1.5f, 1e-3);
    // Now at 2.75, half-way through B's move, which began at 2.5.
    Run(1.25);
    EXPECT_NEAR(X(B), 5, 1e-3);
    Run(0.25);
    EXPECT_EQ(X(A), 100.f);
    EXPECT_EQ(A->localScale.y, 2.f);
    EXPECT_EQ(X(B), 10.f);
    EXPECT_FALSE(s.IsActive());
}

// The salt shaker: move, pause, tilt, pause, a shake of four legs; it ends where the shake began.
TEST_F(Sequences, AShakeOfFourLegsStartsWhereTheItemIsAndEndsThere) {
    const float p = 33.5f;
    auto s = Tweens::Sequence();
    s.Append(Tweens::LocalMove(A, {-180, p, 0}, 0.25f))
        .AppendInterval(0.1f)
        .Append(Tweens::Rotate(A, {0, 0, -123}, 0.45f))
        .AppendInterval(0.1f)
        .Append(Tweens::LocalMove(A, {-144, p - 23, 0}, 0.25f).SetLoops(4, LoopType::Yoyo));
    // 0.25 + 0.1 + 0.45 + 0.1 is 0.9, where the shake begins; four legs of 0.25 add the last 1.0.
    EXPECT_NEAR(s.Duration(), 1.9f, 1e-6);
    Run(0.8);
    EXPECT_NEAR(A->localEulerAngles.z, -123, 1e-3);
    // The leg is 0.125 of 0.25 in, so X is midway between -180 and -144. That start is where the
    // first move left the item, not where it stood when the sequence was built.
    e.Step(0.225);  // 1.025: half the first leg
    EXPECT_NEAR(X(A), -162, 1e-2);
    EXPECT_NEAR(Y(A), p - 11.5f, 1e-2);
    e.Step(5);
    EXPECT_EQ(X(A), -180.f);
    EXPECT_EQ(Y(A), p);
    EXPECT_EQ(A->localEulerAngles.z, -123.f);
}

TEST_F(Sequences, ItemsReadTheirStartValuesWhenTheirTurnComes) {
    auto s = Tweens::Sequence();
    // At 1.5 the move is half-way from 4 to 10, which is 7; a start value read when the sequence
    // was built would give 5.
    s.Insert(1, Tweens::LocalMoveY(A, 10, 1));
    Run(0.5);
    A->SetLocalPosition({0, 4, 0});
    Run(1);
    EXPECT_NEAR(Y(A), 7, 1e-3);
}

struct SeqLoopCase {
    int loops;
    LoopType type;
    double at;
    float x;
    int calls;  // the callback at 0.5 by then
};

TEST_F(Sequences, LoopsRewindOrPlayBackwardsAndPassTheirCallbacksEachTime) {
    // In the yoyo rows the second play runs backwards: at 1.75 it is 0.75 in, so X is 25, and it
    // passed the callback again at 1.5. At 100.25 a hundred plays are over and the next one runs
    // forwards.
    const SeqLoopCase cases[] = {
        {3, LoopType::Restart, 1.25, 25, 1}, {3, LoopType::Restart, 10, 100, 3},
        {2, LoopType::Yoyo, 1.25, 75, 1},    {2, LoopType::Yoyo, 1.75, 25, 2},
        {2, LoopType::Yoyo, 10, 0, 2},       {-1, LoopType::Yoyo, 100.25, 25, 100},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart") << " at " << c.at);
        A->SetLocalPosition({0, 0, 0});
        int calls = 0, completes = 0;
        auto s = Tweens::Sequence();
        s.Append(Tweens::LocalMoveX(A, 100, 1))
            .InsertCallback(0.5f, [&] { ++calls; })
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completes; });
        e.Step(c.at);
        EXPECT_NEAR(X(A), c.x, 1e-3);
        EXPECT_EQ(calls, c.calls);
        // One play lasts a second, so a finite sequence is complete once the time reaches its loop
        // count; an endless one never completes.
        EXPECT_EQ(completes, c.loops > 0 && c.at >= c.loops ? 1 : 0);
        // The callbacks refer to this pass's counters and the endless case does not stop by
        // itself, so it must go before they leave scope.
        s.Kill();
    }
}

TEST_F(Sequences, RestartRewindsToTheStartValuesOfTheFirstPlay) {
    auto s = Tweens::Sequence();
    s.Append(Tweens::LocalMoveX(A, 100, 1)).AppendInterval(0.5f).SetLoops(2);
    // 1.4 falls in the pause that ends the first play at 1.5, when no step is writing X.
    Run(1.4);
    A->SetLocalPosition({60, 0, 0});  // moved by someone between the plays
    Run(0.35);                        // 1.75: the second play is a quarter in
    // A second play that read its start afresh would run from 60 and stand at 70 here.
    EXPECT_NEAR(X(A), 25, 1e-3);
}

TEST_F(Sequences, AFinishedStepLeavesItsObjectToOthers) {
    auto s = Tweens::Sequence();
    s.Append(Tweens::LocalMoveX(A, 100, 1)).Append(Tweens::LocalMoveY(A, 10, 2));
    Run(1.5);
    A->SetLocalPosition({5, Y(A), 0});  // the station puts the item elsewhere
    // At 2.5 the Y step still runs, until 3, yet the finished X step must not write its 100 again.
    Run(1);
    EXPECT_EQ(X(A), 5.f);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(Sequences, ASequenceTakesItemsOnlyUntilItStarts) {
    LogCapture logs;
    auto s = Tweens::Sequence();
    s.Append(Tweens::LocalMoveX(A, 100, 1));
    e.Step(0.1);
    Tween late = Tweens::LocalMoveY(A, 5, 1);
    s.Append(late).AppendCallback(Note("late call"));
    EXPECT_TRUE(logs.Has("after the sequence started"));
    EXPECT_TRUE(late.IsActive());  // refused, so it runs by itself

    auto other = Tweens::Sequence();
    // s has started and is a sequence itself; it keeps running on its own after the refusal.
    other.Append(s);  // no nesting
    Tween running = Tweens::LocalMoveX(B, 1, 1);
    e.Step(0.1);
    other.Append(running);  // started already
    EXPECT_TRUE(logs.Has("sequences do not nest"));
    // Long enough for the refused tweens to reach their ends alone. The refused callback is
    // dropped instead, so the log stays empty.
    e.Step(5);
    EXPECT_EQ(Y(A), 5.f);
    EXPECT_EQ(X(B), 1.f);
    EXPECT_TRUE(log.empty());
}

TEST_F(Sequences, EmptyOrCallbackOnlySequencesFinishAtOnce) {
    Tweens::Sequence().OnComplete(Note("empty"));
    // A timeline without length uses up no time, so endless loops must end after one pass or the
    // step would never return.
    Tweens::Sequence().AppendCallback(Note("call")).SetLoops(-1).OnComplete(Note("calls"));
    e.Step(1 / 60.);
    EXPECT_EQ(log, (std::vector<std::string>{"empty", "call", "calls"}));
}

TEST_F(Sequences, DelayAndUnscaledApplyToTheWholeTimeline) {
    auto s = Tweens::Sequence();
    s.Append(Tweens::LocalMoveX(A, 100, 1)).SetDelay(1).SetUnscaled();
    Time::SetTimeScale(0);
    // One second of delay and half of the move, both counted in real time while the game clock
    // stands still.
    Run(1.5);
    EXPECT_NEAR(X(A), 50, 1e-3);
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace dul::tween_test
