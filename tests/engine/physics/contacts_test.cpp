// Trigger contacts through the broad phase: the same pairs, in the same order, as a test of every
// pair finds, for shapes of every kind however they are turned and scaled.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace dul::test {
namespace {

struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter2D(Collider2D* other) override {
        log->push_back("enter " + gameObject()->name + " " + other->gameObject()->name);
    }
    void OnTriggerExit2D(Collider2D* other) override {
        log->push_back("exit " + gameObject()->name + " " + other->gameObject()->name);
    }
};

TEST(Contacts, TheBroadPhaseFindsEveryPairAnAllPairsTestFindsInTheSameOrder) {
    SetLogQuiet(true);
    Engine e;
    Physics2D::Install(e);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(-400, 400), size(5, 80), turn(0, 360), scale(0.3f, 2.5f);
    std::vector<std::string> log;
    std::vector<Collider2D*> shapes;
    GameObject* parent = e.CreateObject("Scaled");
    parent->localScale = {1.5f, 0.6f, 1};
    for (int i = 0; i < 160; ++i) {
        GameObject* g = e.CreateObject("S" + std::to_string(i), i % 5 == 0 ? parent : nullptr);
        g->SetLocalPosition({at(rng), at(rng), 0});
        g->localEulerAngles.z = turn(rng);
        float k = scale(rng);
        g->localScale = {k, i % 3 ? k : -k, 1};  // some mirrored
        Collider2D* c;
        if (i % 2) {
            auto* b = g->AddComponent<BoxCollider2D>();
            b->size = {size(rng), size(rng)};
            c = b;
        } else {
            auto* s = g->AddComponent<CircleCollider2D>();
            s->radius = size(rng) * 0.5f;
            c = s;
        }
        c->offset = {size(rng) - 40, 0};
        if (i % 4 == 1) g->AddComponent<Rigidbody2D>();
        g->AddComponent<Recorder>()->log = &log;
        shapes.push_back(c);
    }
    e.Step(1.0 / 60);
    // What every pair finds, in the order of the shapes (each side told, the lower slot first).
    std::vector<std::string> expected;
    size_t pairs = 0;
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j) {
            Collider2D *a = shapes[i], *b = shapes[j];
            if (!a->AttachedBody() && !b->AttachedBody()) continue;
            if (!Overlaps(*a, *b)) continue;
            ++pairs;
            GameObject *ga = a->gameObject(), *gb = b->gameObject();
            if (ga->Slot() > gb->Slot()) std::swap(ga, gb);
            expected.push_back("enter " + ga->name + " " + gb->name);
            expected.push_back("enter " + gb->name + " " + ga->name);
        }
    ASSERT_GT(pairs, 20u);  // a crowd, not a handful
    EXPECT_EQ(log, expected);
    EXPECT_EQ(Physics2D::Of(e)->ContactCount(), pairs);

    // Everything moves apart: every contact ends, and nothing new begins.
    log.clear();
    for (size_t i = 0; i < shapes.size(); ++i)
        shapes[i]->gameObject()->SetPosition({float(i) * 1000.f, 0, 0});
    e.Step(1.0 / 60);
    EXPECT_EQ(log.size(), expected.size());
    EXPECT_TRUE(std::all_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("exit ", 0) == 0; }));
    EXPECT_EQ(Physics2D::Of(e)->ContactCount(), 0u);
}

}  // namespace
}  // namespace dul::test
