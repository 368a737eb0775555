#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/registry.h"
#include "game/stations/baking_scene.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

class Baking : public test::EngineTest {
protected:
    // The shipped scene, with `extraCakes` more copies of the last cake added to the list before
    // the station starts.
    void Load(int extraCakes = 0) {
        trace->Clear();
        LoadScene("BakingScene");
        bake = Find("SceneManager")->GetComponent<BakingScene>();
        ASSERT_NE(bake, nullptr);
        GameObject* cakes = FindAny("Cakes");
        for (int i = 0; i < extraCakes; ++i) {
            nlohmann::json c = {
                {"name", "Cake " + std::to_string(4 + i)},
                {"rect", {{"pos", {1400, -450}}}},
                {"components",
                 {{{"type", "Image"}, {"sprite", "GameImages/BakingScene/CakeRaw3"}},
                  {{"type", "Item"}, {"itemsToInteractWith", {"Oven"}}, {"canDrag", false}}}}};
            bake->cakes.emplace_back(E().InstantiateJson(c, cakes, "test"));
        }
        RunFor(0.6);  // the black cover takes every touch while it fades out
        ASSERT_TRUE(test::LogLines(*trace).empty()) << test::LogLines(*trace).front();
    }
    void Tap(const std::string& name) {
        Vec2 at = ScreenOf(name);
        Down(at);
        Up(at);
    }
    Vec2 World(const std::string& name) { return FindAny(name)->position().xy(); }
    // Picks the cake up and carries it over `to` (world), the finger kept down.
    void Carry(const std::string& cake, Vec2 to) {
        Vec2 at = ScreenOf(cake);
        Down(at);
        Move(at + Vec2{0, 12});
        Move(ScreenOfWorld(to));
    }
    void PlaceAllCakes() {
        Tap("OpenLidButton");
        for (size_t i = 0; i < bake->cakes.size(); ++i) {
            RunFor(1.5);  // the entrance
            std::string name = bake->cakes[i]->name;
            Carry(name, World("Oven"));
            Up(ScreenOfWorld(World("Oven")));
            RunFor(0.6);  // into its slot
        }
    }
    // A drag on the knob that ends with the finger at `degrees` (counter-clockwise from the
    // right) and 100 units from its centre.
    void TurnTo(const std::string& knob, float degrees) {
        Vec2 k = World(knob);
        float a = degrees * kDeg2Rad;
        Vec2 dir{std::cos(a), std::sin(a)};
        Down(ScreenOfWorld(k + dir * 30.f));
        Move(ScreenOfWorld(k + dir * 100.f));
        Up(ScreenOfWorld(k + dir * 100.f));
    }
    int Z(const std::string& name) {
        float z = std::fmod(FindAny(name)->localEulerAngles.z, 360.f);
        return int(z < 0 ? z + 360 : z);
    }
    int Count(const std::string& sound) {
        auto s = trace->Details("sound");
        return int(std::count(s.begin(), s.end(), sound));
    }
    Item* CakeItem(int i) { return bake->cakes[size_t(i)]->GetComponent<Item>(); }
    bool Active(const std::string& name) { return FindAny(name)->activeInHierarchy(); }

    BakingScene* bake = nullptr;
};

// ---- the cakes

TEST_F(Baking, OnlyAnObjectWhoseNameHoldsOvenTakesTheCake) {
    const struct {
        const char* name;
        bool takes;
    } rows[] = {{"Bowl", false}, {"oven", false}, {"Ove n", false}, {"Oven", true}, {"Big Oven 2", true}};
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        Load();
        Tap("OpenLidButton");
        RunFor(1.5);
        Vec2 at = ScreenOf("Cake 1");
        Down(at);
        Move(at + Vec2{0, 12});
        GameObject* other = E().CreateObject(row.name);
        SendMessage(Find("SceneManager"), "ItemOnTriggerEnter", Value(static_cast<Object*>(other)));
        RunFor(0.6);
        EXPECT_EQ(!CakeItem(0)->canDrag, row.takes);
        EXPECT_EQ(bake->cakeCount, row.takes ? 1 : 0);
        EXPECT_EQ(Count("cake_place"), row.takes ? 1 : 0);
        Up(at);
    }
}

TEST_F(Baking, EachCakeGoesToItsRackAndEveryLaterOneToTheLast) {
    Load(1);
    PlaceAllCakes();
    const Vec3 slots[] = {{-89, 1, 0}, {47, -60, 0}, {-33, -122, 0}, {-33, -122, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        GameObject* c = bake->cakes[size_t(i)].get();
        EXPECT_EQ(c->parent(), FindAny("Cakes"));
        Vec3 p = c->localPosition();
        EXPECT_NEAR(p.x, slots[i].x, 0.01);
        EXPECT_NEAR(p.y, slots[i].y, 0.01);
        EXPECT_NEAR(c->localEulerAngles.x, 60, 0.01);
        EXPECT_NEAR(c->localScale.x, 0.56, 1e-4);
        EXPECT_NEAR(c->localScale.y, 0.56, 1e-4);
        EXPECT_FALSE(CakeItem(i)->canDrag);
    }
    EXPECT_EQ(bake->cakeCount, 4);
    EXPECT_EQ(Count("cake_place"), 4);
    EXPECT_EQ(Count("cake_in"), 4);
    EXPECT_TRUE(Active("CloseLidButton"));
    EXPECT_TRUE(Find("Hint")->GetComponent<Help>()->isShowingHelp);
}

TEST_F(Baking, ACakeLetGoOutsideTheOvenSpringsBackToWhereItsEntranceEnded) {
    Load();
    Tap("OpenLidButton");
    RunFor(1.5);
    Carry("Cake 1", {-220, -300});
    Up(ScreenOfWorld({-220, -300}));
    GameObject* c = FindAny("Cake 1");
    EXPECT_EQ(c->parent(), FindAny("Cakes"));
    EXPECT_NEAR(c->anchoredPosition().x, 0, 0.01);
    EXPECT_NEAR(c->anchoredPosition().y, -450, 0.01);
    EXPECT_TRUE(CakeItem(0)->canDrag);
    EXPECT_EQ(Count("drop"), 1);
    EXPECT_EQ(bake->cakeCount, 0);
}

// A report of the oven that comes again, while the cake slides in or after it has landed with
// the finger still down, places nothing more; the next cake still goes in.
TEST_F(Baking, ACakeIsPlacedOncePerDrop) {
    Load();
    Tap("OpenLidButton");
    RunFor(1.5);
    Carry("Cake 1", World("Oven"));
    GameObject* sm = Find("SceneManager");
    Value oven(static_cast<Object*>(FindAny("Oven")));
    Step(5);
    SendMessage(sm, "ItemOnTriggerEnter", oven);
    RunFor(0.6);
    EXPECT_EQ(bake->cakeCount, 1);
    SendMessage(sm, "ItemOnTriggerEnter", oven);
    RunFor(0.6);
    EXPECT_EQ(bake->cakeCount, 1);
    EXPECT_EQ(Count("cake_place"), 1);
    EXPECT_NEAR(FindAny("Cake 1")->localPosition().x, -89, 0.01);
    Up(ScreenOfWorld(World("Oven")));

    RunFor(1.0);
    Carry("Cake 2", World("Oven"));
    Up(ScreenOfWorld(World("Oven")));
    RunFor(0.6);
    EXPECT_EQ(bake->cakeCount, 2);
    EXPECT_NEAR(FindAny("Cake 2")->localPosition().x, 47, 0.01);
}

// With the parents' "Tap to place" a tap on the waiting cake carries it into the oven.
TEST_F(Baking, WithTapToPlaceATapPutsEachCakeInTheOven) {
    PlayerPrefs().SetInt("TapToPlace", 1);
    Load();
    Tap("OpenLidButton");
    for (int i = 0; i < 3; ++i) {
        RunFor(1.5);
        Tap(bake->cakes[size_t(i)]->name);
        RunFor(1.0);
        EXPECT_EQ(bake->cakeCount, i + 1);
    }
    EXPECT_NEAR(FindAny("Cake 3")->localPosition().y, -122, 0.01);
    EXPECT_TRUE(Active("CloseLidButton"));
}

// ---- the knobs

// Each row: a fresh panel, the heat knob set first or not, then one drag of `knob` ending with
// the finger at `degrees`. `z` is the knob's turn afterwards; `set` whether it reached its mark
// (its trigger off and the next step begun).
TEST_F(Baking, TheKnobsFollowTheFingerAndAreSetOnlyAtTheirMarksLeftOfThem) {
    const struct {
        const char* what;
        bool heatSetFirst;
        const char* knob;
        float degrees;
        int z;
        bool set;
    } rows[] = {
        {"right of the heat knob: only turns", false, "HeatKnob", 0, 259, false},
        {"below right: only turns", false, "HeatKnob", 300, 199, false},
        {"below left, past 90: only turns", false, "HeatKnob", 225, 124, false},
        {"left, 15 degrees below: still past 90", false, "HeatKnob", 195, 94, false},
        {"left, 5 degrees below: set at 90", false, "HeatKnob", 185, 90, true},
        {"upper left quarter: does not move", false, "HeatKnob", 135, 170, false},
        {"time knob locked until the heat knob is set", false, "TimeKnob", 265, 260, false},
        {"right of the time knob: only turns", true, "TimeKnob", 330, 229, false},
        {"just right of the bottom reads under 180: still not set", true, "TimeKnob", 275, 174, false},
        {"left of and below the time knob: set at 180", true, "TimeKnob", 265, 180, true},
        {"upper left of the time knob: does not move", true, "TimeKnob", 100, 260, false},
        {"a set heat knob no longer turns", true, "HeatKnob", 0, 90, false},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.what);
        Load();
        bake->HeatKnobClicked();
        Step();
        ASSERT_TRUE(Active("KnobPanel"));
        EXPECT_TRUE(Active("HeatKnobHelp"));
        if (row.heatSetFirst) {
            TurnTo("HeatKnob", 185);
            ASSERT_FALSE(Active("HeatKnobHelp"));
            ASSERT_TRUE(Active("TimeKnobHelp"));
        }
        TurnTo(row.knob, row.degrees);
        EXPECT_EQ(Z(row.knob), row.z);
        bool isTime = std::string(row.knob) == "TimeKnob";
        if (isTime) {
            EXPECT_EQ(Active("BakeBar"), row.set);
            EXPECT_EQ(Active("KnobPanel"), !row.set);
            EXPECT_EQ(Count("oven"), row.set ? 1 : 0);
        } else if (!row.heatSetFirst) {
            EXPECT_EQ(!Active("HeatKnobHelp"), row.set);
            EXPECT_EQ(Active("TimeKnobHelp"), row.set);
            EXPECT_EQ(FindAny("TimeKnob")->GetComponent<EventTrigger>()->enabled(), row.set);
        }
        if (row.set) {
            EXPECT_FALSE(FindAny(row.knob)->GetComponent<EventTrigger>()->enabled());
        }
    }
}

// The button opens the panel, a second press before the heat knob is set leaves it open, and a
// press once the heat knob is set must not lock the time knob (nothing would unlock it again).
// Once the bake runs the button does nothing.
TEST_F(Baking, TheHeatKnobButtonNeverLocksTheTimeKnobOnceTheHeatKnobIsSet) {
    Load();
    Tap("HeatKnobButton");
    EXPECT_FALSE(Active("KnobPanel")) << "the button waits for the lid to close";
    EXPECT_EQ(Count("knob"), 0);
    bake->CloseLid();
    Tap("HeatKnobButton");
    Tap("HeatKnobButton");
    EXPECT_EQ(Count("knob"), 2);
    EXPECT_TRUE(Active("KnobPanel"));
    EXPECT_TRUE(Active("HeatKnobHelp"));
    TurnTo("HeatKnob", 185);
    Tap("HeatKnobButton");
    EXPECT_TRUE(FindAny("TimeKnob")->GetComponent<EventTrigger>()->enabled());
    TurnTo("TimeKnob", 265);
    EXPECT_TRUE(Active("BakeBar"));

    Tap("HeatKnobButton");
    EXPECT_EQ(Count("knob"), 3);
    EXPECT_FALSE(Active("KnobPanel"));
}

// ---- the bake

TEST_F(Baking, TheBakeBrownsTheCakesThenOpensTheOvenForGoodAndOffersTheNextStation) {
    Load();
    PlaceAllCakes();
    Tap("CloseLidButton");
    EXPECT_TRUE(Active("OvenDoorClosed"));
    EXPECT_FALSE(Active("OpenLidButton"));
    Tap("HeatKnobButton");
    TurnTo("HeatKnob", 185);
    TurnTo("TimeKnob", 265);
    EXPECT_EQ(Z("HeatKnobSmall"), 90);
    EXPECT_EQ(Z("TimeKnobSmall"), 180);
    EXPECT_FALSE(FindAny("HeatKnobButton")->GetComponent<Button>()->interactable);
    RunFor(7.5);
    float half = FindAny("Baked 1")->GetComponent<Image>()->alpha();
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    EXPECT_EQ(Count("ding"), 0);

    RunFor(7.6);
    EXPECT_EQ(Count("ding"), 1);
    EXPECT_FALSE(Active("BakeBar"));
    EXPECT_EQ(Z("HeatKnobSmall"), 0);
    EXPECT_EQ(Z("TimeKnobSmall"), 0);
    EXPECT_NEAR(FindAny("Filler")->position().x, 0, 0.01);
    for (const char* b : {"Baked 1", "Baked 2", "Baked 3"})
        EXPECT_FLOAT_EQ(FindAny(b)->GetComponent<Image>()->alpha(), 1) << b;
    RunFor(0.5);
    EXPECT_TRUE(Active("OvenDoorOpen"));
    EXPECT_FALSE(Active("OvenDoorClosed"));
    EXPECT_TRUE(Active("NextButton"));
    EXPECT_EQ(Count("applause"), 1);

    // A finished oven cannot be shut again: its close control is gone, and the operation itself
    // does nothing any more.
    EXPECT_FALSE(Active("CloseLidButton"));
    bake->CloseLid();
    Step();
    EXPECT_TRUE(Active("OvenDoorOpen"));
    EXPECT_EQ(Count("lid_close"), 1);
    EXPECT_FALSE(FindAny("HeatKnobButton")->GetComponent<Button>()->interactable);
}

}  // namespace
}  // namespace dulcino
