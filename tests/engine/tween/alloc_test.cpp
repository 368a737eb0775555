// A step in steady state allocates nothing: this program counts every operator new while asked to.
#include <atomic>
#include <cstdlib>
#include <new>

#include "fixture.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};

void* Allocate(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace

// The hook pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace dul::tween_test {
namespace {

// Tweens that end and make their successors, the way stations chain their steps.
struct Turnover {
    GameObject* go;
    long made = 0;
    void Next() {
        ++made;
        Tweens::DelayedCall(0.1f, [this] { Next(); });
        Tweens::LocalMoveY(go, float(made % 7), 0.05f).SetEase(Ease::OutBack).OnComplete([this] { ++made; });
        auto s = Tweens::Sequence();
        s.Append(Tweens::Scale(go, 1.1f, 0.02f)).AppendInterval(0.01f).AppendCallback([this] { ++made; });
        s.Append(Tweens::Scale(go, 1.f, 0.02f));
    }
};

TEST(TweenAllocation, SteadyStepsAllocateNothing) {
    Engine e;
    std::vector<GameObject*> objs;
    for (int i = 0; i < 12; ++i) objs.push_back(e.CreateObject("O" + std::to_string(i)));
    Graphic* g = objs[0]->AddComponent<Graphic>();
    Graphic* h = objs[1]->AddComponent<Graphic>();
    std::vector<SpritePtr> frames{std::make_shared<Sprite>(), std::make_shared<Sprite>(),
                                  std::make_shared<Sprite>()};
    long updates = 0;
    long* u = &updates;

    // Every kind, without end.
    Tweens::Move(objs[0], {10, 20, 0}, 0.7f).SetLoops(-1, LoopType::Yoyo).OnUpdate([u] { ++*u; });
    Tweens::MoveY(objs[1], 5, 0.3f).SetLoops(-1);
    Tweens::LocalMoveX(objs[2], 5, 0.3f).SetLoops(-1).SetEase(Ease::OutBounce);
    Tweens::AnchorPos(objs[3], {1, 2}, 0.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InBack);
    Tweens::Scale(objs[4], {2, 2, 1}, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutExpo);
    Tweens::Rotate(objs[5], {0, 0, 170}, 0.6f).SetLoops(-1, LoopType::Yoyo);
    Tweens::LocalRotate(objs[6], {0, 0, -90}, 0.6f).SetLoops(-1);
    Tweens::Fade(g, 0, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Tweens::ColorTo(h, {0, 0, 0, 1}, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Tweens::Value(0, 1, 0.25f, [u](float) { ++*u; }).SetLoops(-1).SetUnscaled();
    Tweens::SpriteFrames(g, frames, 1 / 3.f).SetLoops(-1);
    auto s = Tweens::Sequence();
    s.Append(Tweens::LocalMoveX(objs[7], 50, 0.2f))
        .AppendInterval(0.1f)
        .AppendCallback([u] { ++*u; })
        .Append(Tweens::LocalRotate(objs[7], {0, 0, 15}, 0.15f).SetLoops(4, LoopType::Yoyo))
        .SetLoops(-1, LoopType::Yoyo);
    Turnover turnover{objs[8]};
    turnover.Next();

    TweenManager& m = TweenManager::Of(e);
    // Warm up: pools and lists reach their size, for long frames too.
    for (int i = 0; i < 600; ++i) m.Step(1 / 60., 1 / 60.);
    m.Step(2.5, 2.5);
    for (int i = 0; i < 60; ++i) m.Step(1 / 60., 1 / 60.);
    const int pool = m.PoolSize();
    const long madeBefore = turnover.made, updatesBefore = updates;

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 600; ++i) m.Step(1 / 60., 1 / 60.);
    m.Step(2.5, 2.5);  // and a long frame
    g_counting = false;

    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(turnover.made, madeBefore + 300);  // tweens kept ending and being made
    EXPECT_GT(updates, updatesBefore + 600);
    EXPECT_EQ(m.PoolSize(), pool);  // ended tweens are reused
}

TEST(TweenAllocation, EndedTweensAreReusedThroughTheFreeList) {
    Engine e;
    GameObject* a = e.CreateObject("A");
    for (int i = 0; i < 2000; ++i) {
        Tweens::LocalMoveX(a, float(i), 0.01f);
        Tweens::DelayedCall(0, [] {});
        e.Step(1 / 60.);
    }
    EXPECT_LE(TweenManager::Of(e).PoolSize(), 8);
}

// A sequence killed before it ran frees its tween records during the next step; tweens made later in
// that same step must not take over those records while stale references to them remain.
TEST(TweenAllocation, RecordsFreedDuringAStepAreReusedOnlyAfterIt) {
    Engine e;
    GameObject* a = e.CreateObject("A");
    auto s = Tweens::Sequence().SetDelay(5);
    bool arm = false;
    int updates[2] = {0, 0};
    Tweens::LocalMoveX(a, 1, 10).OnUpdate([&] {
        if (!arm) return;
        arm = false;
        for (int k = 0; k < 2; ++k) Tweens::Value(0, 1, 0.5f, [&updates, k](float) { ++updates[k]; });
    });
    e.Step(1 / 60.);
    s.Append(Tweens::LocalMoveY(a, 1, 1));
    s.Kill();
    arm = true;
    e.Step(1 / 60.);  // frees the sequence's records, then makes the two value tweens
    e.Step(1 / 60.);
    updates[0] = updates[1] = 0;
    e.Step(1 / 60.);
    EXPECT_EQ(updates[0], 1);
    EXPECT_EQ(updates[1], 1);
    EXPECT_EQ(TweenManager::Of(e).ActiveCount(), 3);
}

}  // namespace
}  // namespace dul::tween_test
