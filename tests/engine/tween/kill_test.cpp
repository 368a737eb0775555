// Killing, completing, and targets that go away.
#include "fixture.h"

namespace dul::tween_test {
namespace {

TEST_F(TweenFixture, ATweenCanKillItselfFromItsOwnCallbacks) {
    Tween t;
    t = Tweens::LocalMoveX(A, 100, 1).OnUpdate([&] {
        if (X(A) >= 50) {
            t.Kill();
            EXPECT_FALSE(t.IsActive());
        }
    });
    t.OnComplete(Note("complete"));
    Run(2);
    EXPECT_LT(X(A), 55);
    EXPECT_TRUE(log.empty());

    // From its own completion, with complete: no second completion.
    int completes = 0;
    Tween u;
    u = Tweens::LocalMoveY(A, 10, 0.5f).OnComplete([&] {
        ++completes;
        // The tween is already completing, so neither call may start a second completion or enter
        // this callback again.
        u.Kill(true);
        u.Complete();
    });
    e.Step(10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Y(A), 10.f);
}

TEST_F(TweenFixture, KillingByTargetFromTheTargetsOwnCallbackInALongFrame) {
    Tweens::LocalMoveX(A, 100, 1).OnComplete(Note("move"));
    Tweens::Sequence()
        .InsertCallback(0.25f, Note("sequence 0.25"))
        .InsertCallback(2, Note("sequence 2"))
        .SetTarget(A);
    // A long step handles events in order of time: the sequence calls at 0.25, then this kills all
    // three at 0.5, before the move ends at 1 and the sequence calls at 2. The count includes the
    // delayed call that is running.
    Tweens::DelayedCall(
        0.5f, [&] { EXPECT_EQ(Tweens::Kill(A), 3); }, A);  // itself among them
    e.Step(10);
    EXPECT_EQ(log, std::vector<std::string>{"sequence 0.25"});
    EXPECT_FALSE(Tweens::IsTweening(A));
    EXPECT_EQ(TweenManager::Of(e).ActiveCount(), 0);
}

TEST_F(TweenFixture, KillingATweenThatIsDueLaterInTheSameStep) {
    Tween later, sameMoment, completed;
    Sequence seq;
    // The handles are captured by reference because their tweens are made after this one. That
    // order also decides the tie at 1 s, where this call runs before sameMoment.
    Tweens::DelayedCall(1, [&] {
        later.Kill();
        sameMoment.Kill();
        seq.Kill();
        // Completes a move of 5 s after 1 s: A jumps to 100 and the completion is called before
        // Kill returns, so its note comes ahead of the killer's.
        completed.Kill(true);
        log.push_back("killer");
    });
    later = Tweens::DelayedCall(2, Note("later"));
    sameMoment = Tweens::DelayedCall(1, Note("same moment"));  // due with the killer, made after it
    seq = Tweens::Sequence().InsertCallback(3, Note("sequence 3"));
    completed = Tweens::LocalMoveX(A, 100, 5).OnComplete(Note("completed early"));
    e.Step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"completed early", "killer"}));
    EXPECT_EQ(X(A), 100.f);
}

TEST_F(TweenFixture, CompleteJumpsToTheEndAndCallsBackOnce) {
    int starts = 0, completes = 0;
    Tween t = Tweens::LocalMoveX(A, 100, 1).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
    Run(0.5);
    t.Kill(true);
    EXPECT_EQ(X(A), 100.f);
    EXPECT_EQ(completes, 1);
    Run(2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(starts, 1);

    // Not started yet: the start value is read now, then the end.
    A->SetLocalPosition({0, 0, 0});
    Tween d = Tweens::LocalMoveX(A, -5, 1).SetRelative().SetDelay(3).OnStart([&] { ++starts; });
    // Completing during the delay must still run OnStart; the start is read as 0, so the relative
    // end is -5.
    d.Complete();
    EXPECT_EQ(X(A), -5.f);
    EXPECT_EQ(starts, 2);

    // A delayed call completed early calls now.
    Tween call = Tweens::DelayedCall(5, Note("call"));
    call.Complete();
    EXPECT_EQ(log, std::vector<std::string>{"call"});

    // Without end: the loop it is in ends.
    Tween loop = Tweens::LocalMoveY(A, 100, 1).SetLoops(-1).OnComplete(Note("loop"));
    // 2.25 s is a quarter into the third loop. An endless tween has no last loop, so Complete goes
    // to the end of this one, 100.
    Run(2.25);
    loop.Complete();
    EXPECT_EQ(Y(A), 100.f);
    EXPECT_EQ(log.back(), "loop");
}

TEST_F(TweenFixture, CompletingASequenceRunsWhatIsLeftInOrder) {
    GameObject* B = e.CreateObject("B");
    auto s = Tweens::Sequence();
    s.Append(Tweens::LocalMoveX(A, 100, 1).OnComplete(Note("x")))
        .AppendCallback(Note("call 1"))
        .Append(Tweens::LocalMoveY(A, 50, 1).OnStart(Note("y start")).OnComplete(Note("y")))
        .Insert(1.5f, Tweens::LocalMoveX(B, 7, 0.1f))
        .AppendCallback(Note("call 2"))
        .OnComplete(Note("sequence"));
    Run(0.5);
    // The parts lie at 0 to 1 for x, 1 to 2 for y and 1.5 to 1.6 for B, with calls at 1 and 2.
    // Complete runs through the rest in that order, so y gets its OnStart although its time had
    // not come.
    s.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"x", "call 1", "y start", "y", "call 2", "sequence"}));
    EXPECT_EQ(X(A), 100.f);
    EXPECT_EQ(Y(A), 50.f);
    EXPECT_EQ(X(B), 7.f);
    Run(3);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(TweenFixture, KillByTargetIdAndTree) {
    GameObject* child = e.CreateObject("Child", A);
    Graphic* g = A->AddComponent<Graphic>();
    Tweens::LocalMoveX(A, 100, 1);
    Tweens::Fade(g, 0, 1).OnComplete(Note("fade"));
    Tweens::LocalMoveX(child, 100, 1).SetId("child move");
    Tweens::Value(
        0, 1, 1, [](float) {}, A)
        .SetId("value");
    auto s = Tweens::Sequence();
    s.Append(Tweens::Scale(A, 2, 1)).Append(Tweens::Scale(child, 2, 1));

    EXPECT_TRUE(Tweens::IsTweening(g));
    EXPECT_EQ(Tweens::Kill(g, true), 1);  // exactly that target: the fade
    EXPECT_EQ(g->color.a, 0.f);
    EXPECT_EQ(log, std::vector<std::string>{"fade"});

    EXPECT_EQ(Tweens::KillById("child move"), 1);

    // The object and its components, not its children (the sequence's scale of A goes too).
    EXPECT_EQ(Tweens::KillTree(A), 3);
    EXPECT_FALSE(Tweens::IsTweening(A));
    EXPECT_TRUE(Tweens::IsTweening(child));  // its scale, inside the sequence
    Run(2.5);
    // No step ran before the kills, so A still has its first scale and position, while the child's
    // scale plays on to 2.
    EXPECT_EQ(A->localScale.x, 1.f);
    EXPECT_EQ(child->localScale.x, 2.f);
    EXPECT_EQ(X(A), 0.f);

    Tweens::LocalMoveX(child, 1, 1);
    // The third argument takes in the children, so the child's new move is found although A has no
    // tweens left.
    EXPECT_EQ(Tweens::KillTree(A, false, true), 1);
}

TEST_F(TweenFixture, ADestroyedTargetDropsItsTweensWithoutACall) {
    GameObject* B = e.CreateObject("B");
    Graphic* g = A->AddComponent<Graphic>();
    // The limit of 0.6 leaves room for the frame in which A goes, just after 0.5 s; an update
    // later than that fails the test.
    Tweens::LocalMoveX(A, 100, 1).OnUpdate([&] { EXPECT_LT(e.time().time, 0.6); }).OnComplete(Note("move"));
    Tweens::Fade(g, 0, 1).OnComplete(Note("fade"));
    Tweens::DelayedCall(1, Note("call"), A);
    Tweens::Value(
        0, 1, 1, [&](float) { EXPECT_LT(e.time().time, 0.6); }, g);
    Tweens::Sequence().InsertCallback(0.9f, Note("sequence of A")).SetTarget(A);
    auto mixed = Tweens::Sequence();
    // This sequence has no target of its own, so losing A costs it just the first move; B's move
    // and the call at 1 s remain.
    mixed.Append(Tweens::LocalMoveX(A, 10, 1))
        .Join(Tweens::LocalMoveX(B, 10, 1))
        .AppendCallback(Note("mixed"));
    Tweens::LocalMoveX(A, 5, 1).SetDelay(2).OnStart(Note("delayed start"));
    Run(0.5);
    e.Destroy(A);  // at the end of this frame
    e.Step(1 / 60.);
    Run(3);
    EXPECT_EQ(log, std::vector<std::string>{"mixed"});  // what does not need A goes on
    EXPECT_EQ(X(B), 10.f);
    EXPECT_EQ(TweenManager::Of(e).ActiveCount(), 0);
}

TEST_F(TweenFixture, ACallbackMayDestroyItsOwnTarget) {
    GameObject* B = e.CreateObject("B");
    GameObject* C = e.CreateObject("C");
    Tweens::LocalMoveX(B, 1, 1).OnStart([&] { e.DestroyImmediate(B); }).OnComplete(Note("B"));
    Tweens::LocalMoveX(C, 1, 1).OnUpdate([&] { e.DestroyImmediate(C); }).OnComplete(Note("C"));
    Tweens::LocalMoveX(A, 1, 1).OnComplete([&] { e.DestroyImmediate(A); });
    // B and C are destroyed in the first step, by their start and update callbacks, and A in the
    // second, by its completion. Each time the step has to carry on after a callback whose tween
    // has lost its target.
    e.Step(0.5);
    e.Step(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(TweenManager::Of(e).ActiveCount(), 0);
}

TEST_F(TweenFixture, ATargetDestroyedInsideALongFrameStopsItsTweensAtThatMoment) {
    GameObject* B = e.CreateObject("B");
    Tweens::DelayedCall(0.5f, [&] { e.DestroyImmediate(B); });
    auto s = Tweens::Sequence();
    // SetTarget ties the whole sequence to B, so its closing call is dropped too, unlike that of a
    // sequence which merely contains a move of B.
    s.Append(Tweens::LocalMoveX(B, 1, 1)).AppendCallback(Note("after B")).SetTarget(B);
    Tweens::DelayedCall(2, Note("of B"), B);
    Tweens::DelayedCall(2, Note("free"));
    e.Step(10);
    EXPECT_EQ(log, std::vector<std::string>{"free"});
}

}  // namespace
}  // namespace dul::tween_test
