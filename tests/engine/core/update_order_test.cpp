// The update order is kept up to date piece by piece as objects and components come, go and move;
// each frame it must be what walking the whole hierarchy would give.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/core/registry.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// Ids in the order their Update ran; cleared just before the frame to be checked.
std::vector<int> g_updates;

class Ticking : public Component {
public:
    int id = 0;
    // Runs after the id is recorded, so a change made here cannot affect the entry of the
    // component making it.
    std::function<void()> onUpdate;
    void Update() override {
        g_updates.push_back(id);
        if (onUpdate) onUpdate();
    }
};
// The two subclasses differ from Ticking just in the order they are registered with, which lets
// one object hold components that update at different points of the frame.
class EarlyTicking : public Ticking {};
class LateTicking : public Ticking {};
DUL_REGISTER(Ticking) {}
DUL_REGISTER(EarlyTicking) { t.order(-10); }
DUL_REGISTER(LateTicking) { t.order(10); }

class UpdateOrder : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_updates.clear();
    }
    // What a frame's updates should be: every live, active, enabled component in hierarchy order,
    // stably sorted by execution order.
    std::vector<int> Expected() {
        // Rebuilt from scratch on each call, as the reference for the order the engine keeps. The
        // sort must be stable: late 1, early 2, early 3 in the hierarchy gives 2, 3, 1, with 2
        // still ahead of 3.
        std::vector<Ticking*> all;
        E().ForEachObject([&](GameObject* g) {
            for (auto& c : g->components())
                if (auto* t = dynamic_cast<Ticking*>(c.get()); t && t->isActiveAndEnabled()) all.push_back(t);
        });
        std::stable_sort(all.begin(), all.end(),
                         [](Ticking* a, Ticking* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
        std::vector<int> ids;
        for (auto* t : all) ids.push_back(t->id);
        return ids;
    }
    // Ids count up from 1 in order of creation. The fixture is made anew for each test, so they
    // start over.
    Ticking* Add(GameObject* g, int kind) {
        Ticking* t = kind == 0 ? g->AddComponent<Ticking>()
                   : kind == 1 ? static_cast<Ticking*>(g->AddComponent<EarlyTicking>())
                               : static_cast<Ticking*>(g->AddComponent<LateTicking>());
        t->id = ++lastId;
        return t;
    }
    int lastId = 0;
};

TEST_F(UpdateOrder, MatchesTheWholeHierarchyAfterEveryKindOfChange) {
    // A fixed seed repeats the same changes on each run, so a failing frame number can be
    // reproduced.
    std::mt19937 rng(11);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::vector<Ref<GameObject>> objs;
    // Destroying an object takes its children along, so several entries can go empty after one
    // change; they are dropped before the next pick.
    auto live = [&] { std::erase_if(objs, [](const Ref<GameObject>& g) { return !g; }); };
    for (int frame = 0; frame < 300; ++frame) {
        for (int change = 0; change < 6; ++change) {
            live();
            // Below eight objects the change is always a creation. That keeps the tree from dying
            // out, and guarantees that g is not null in cases 1 to 7.
            int what = objs.size() < 8 ? 0 : pick(8);
            GameObject* g = objs.empty() ? nullptr : objs[size_t(pick(int(objs.size())))].get();
            GameObject* other = objs.empty() ? nullptr : objs[size_t(pick(int(objs.size())))].get();
            switch (what) {
                case 0: {  // a new object, at the top or under another, with one or two components
                    GameObject* made = E().CreateObject("O", pick(3) ? other : nullptr);
                    Add(made, pick(3));
                    if (pick(2)) Add(made, pick(3));
                    objs.emplace_back(made);
                    break;
                }
                case 1: Add(g, pick(3)); break;
                case 2: E().DestroyImmediate(g); break;
                // The pick may be g itself or an object below it. Whatever the engine makes of
                // that, Expected reads the hierarchy that results.
                case 3: g->SetParent(pick(4) ? other : nullptr); break;
                case 4: g->SetSiblingIndex(pick(6)); break;
                case 5: g->SetActive(!g->activeSelf()); break;
                case 6:
                    if (!g->components().empty()) E().Destroy(g->components()[size_t(pick(int(g->components().size())))].get());
                    E().Step(dt);  // a component goes at the end of a frame
                    break;
                case 7: g->components().empty() ? void() : g->components()[0]->SetEnabled(!g->components()[0]->enabled()); break;
            }
        }
        // Taken before the step, since the updates here change nothing. What case 6 logged with
        // its own step is cleared on the next line.
        std::vector<int> want = Expected();
        g_updates.clear();
        E().Step(dt);
        ASSERT_EQ(g_updates, want) << "frame " << frame;
    }
}

TEST_F(UpdateOrder, AnObjectMovedDuringTheUpdatesStillUpdatesWhereItWasThisFrame) {
    GameObject* a = E().CreateObject("A");
    GameObject* b = E().CreateObject("B");
    Ticking* ta = Add(a, 0);
    Add(b, 0);
    Step();
    // A updates first and moves B ahead of itself. The frame under way still gives 1, 2; the new
    // order, 2, 1, holds from the next.
    ta->onUpdate = [&] {
        b->SetSiblingIndex(0);
        ta->onUpdate = nullptr;
    };
    g_updates.clear();
    Step();
    Step();
    EXPECT_EQ(g_updates, (std::vector<int>{1, 2, 2, 1}));
}

}  // namespace
}  // namespace dul
