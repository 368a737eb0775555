// Destroying many objects in one frame: each list they leave is tidied once, and what stays keeps
// its order, its handles and its place in every lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace dul::test {
namespace {

struct Goner : Component {
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override { log->push_back(gameObject()->name); }
};

std::vector<std::string> Names(const std::vector<GameObject*>& list) {
    std::vector<std::string> out;
    for (auto* g : list) out.push_back(g->name);
    return out;
}

TEST(Destroy, ManyInOneFrameLeaveTheRestInOrderAndEachGoesOnce) {
    SetLogQuiet(true);
    std::vector<std::string> log;  // outlives the engine, whose end destroys the rest
    Engine e;
    auto make = [&](const std::string& name, GameObject* parent) {
        GameObject* g = e.CreateObject(name, parent);
        g->AddComponent<Goner>()->log = &log;
        return g;
    };
    GameObject* p = make("P", nullptr);
    for (const char* n : {"A", "B", "C", "D", "E", "F"}) make(n, p);
    GameObject* e1 = make("E1", e.Find("E"));
    make("R1", nullptr);
    GameObject* r2 = make("R2", nullptr);
    make("R3", nullptr);
    e.Step(1.0 / 60);
    Ref<GameObject> stays(e.Find("C"));

    e.Destroy(e.Find("B"));
    e.Destroy(e.Find("D"));
    e.Destroy(e1);
    e.Destroy(e.Find("E"));  // and its child again, through it
    e.Destroy(r2);
    e.Destroy(e.Find("B"));  // twice
    e.Step(1.0 / 60);

    EXPECT_EQ(Names(p->children()), (std::vector<std::string>{"A", "C", "F"}));
    EXPECT_EQ(Names(e.Roots()), (std::vector<std::string>{"P", "R1", "R3"}));
    // Children before their parent, each once.
    EXPECT_EQ(log, (std::vector<std::string>{"B", "D", "E1", "E", "R2"}));
    EXPECT_EQ(stays.get(), e.Find("C"));
    EXPECT_EQ(e.Find("E1"), nullptr);
    int seen = 0;
    e.ForEachObject([&](GameObject*) { ++seen; });
    EXPECT_EQ(seen, 6);
}

}  // namespace
}  // namespace dul::test
