#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/registry.h"
#include "game/interaction/help.h"
#include "game/interaction/item.h"
#include "game/shell/constants.h"
#include "game/stations/cake_making_scene.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// The ingredients station as it ships, with a small child's aim.
class Forgiving : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Constants::sceneToLoad.clear();
        Constants::showAdOnLoad = false;
    }
    // A fresh station with the flour offered (it slides in first).
    Item* FlourOffered() {
        LoadScene("CakeMakingScene");
        Item* flour = FindAny("Flour")->GetComponent<Item>();
        for (int i = 0; i < 300 && !flour->canDrag; ++i) Step();
        return flour->canDrag ? flour : nullptr;
    }
    CakeMakingScene* Station() { return Find("SceneManager")->GetComponent<CakeMakingScene>(); }
    Vec2 Bowl() { return FindAny("Bowl")->position().xy(); }
};

// Let go with the bag's centre at each offset from the bowl's centre: the bag visibly overlaps
// the bowl (the lower half, the rims, the top) and is taken; well above it, it is not.
TEST_F(Forgiving, TheFlourIsTakenWhereverItOverlapsTheBowl) {
    struct Case {
        Vec2 offset;
        bool taken;
    } cases[] = {{{0, 0}, true},     {{0, -60}, true}, {{0, -90}, true},  {{0, -110}, true}, {{150, 0}, true},
                 {{-150, 0}, true},  {{170, 40}, true}, {{0, 100}, true}, {{0, 320}, false}, {{-300, 200}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.offset.x << ", " << c.offset.y << ")");
        Item* flour = FlourOffered();
        ASSERT_NE(flour, nullptr);
        trace->Clear();
        Vec2 at = ScreenOfWorld(Bowl() + c.offset);
        Down(ScreenOfWorld(flour->gameObject()->position().xy()));
        Move(at);  // one move: the bag arrives there at once
        Up(at);
        EXPECT_EQ(Station()->stepRunning(), c.taken);
        EXPECT_EQ(trace->Has("sound", "drop"), !c.taken) << "a miss is let go with the drop sound";
        RunFor(1.5);
        EXPECT_EQ(trace->Has("sound", "flour"), c.taken);
    }
}

// Where the bag rests it already overlaps the bowl's catch area; picking it up is not a drop,
// the first move is.
TEST_F(Forgiving, APickUpWithoutAMoveIsNoDropTheFirstMoveIs) {
    Item* flour = FlourOffered();
    ASSERT_NE(flour, nullptr);
    Vec2 at = ScreenOfWorld(flour->gameObject()->position().xy());
    Down(at);
    RunFor(1.0);
    EXPECT_TRUE(flour->HasBody());
    EXPECT_FALSE(flour->BodyAwake());
    EXPECT_FALSE(Station()->stepRunning());
    Move(at + Vec2{-30, 0});  // towards the bowl, still beside it
    EXPECT_TRUE(Station()->stepRunning());
    Up(at + Vec2{-30, 0});
}

// With the parents' "Tap to place" on, one tap on each offered ingredient is enough: it flies to
// the bowl, the station takes it there as it would a dragged one, and the next button follows.
TEST_F(Forgiving, TapToPlaceFinishesTheIngredientsWithTapsOnly) {
    PlayerPrefs().SetInt("TapToPlace", 1);
    LoadScene("CakeMakingScene");
    const std::vector<std::string> steps = {"flour", "salt", "sugar", "baking_powder", "milk",
                                            "egg_crack", "egg_crack", "egg_crack", "butter", "essence"};
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        Item* offered = nullptr;
        for (int i = 0; i < 60 * 15 && !offered; ++i) {
            Step();
            E().ForEachObject([&](GameObject* g) {
                if (auto* it = g->GetComponent<Item>(); it && it->canDrag && g->activeInHierarchy()) offered = it;
            });
        }
        ASSERT_NE(offered, nullptr);
        Ref<GameObject> go(offered->gameObject());
        Vec2 at = ScreenOfWorld(go->position().xy());
        Down(at);
        Up(at);
        EXPECT_TRUE(offered->isFlying());
        RunFor(Item::kPlaceSeconds / 2);
        EXPECT_FALSE(Station()->stepRunning()) << "taken on arrival, not on the way";
        RunFor(Item::kPlaceSeconds / 2 + 0.05);
        EXPECT_TRUE(Station()->stepRunning());
        EXPECT_FALSE(trace->Has("sound", "drop")) << "never let go as a miss";
    }
    RunFor(6);
    std::vector<std::string> heard;
    for (auto& s : trace->Details("sound"))
        if (std::find(steps.begin(), steps.end(), s) != steps.end()) heard.push_back(s);
    heard.erase(std::unique(heard.begin(), heard.end(), [](auto& a, auto& b) { return a == b && a == "salt"; }),
                heard.end());  // the salt is shaken twice
    ASSERT_NE(Find("NextButton"), nullptr);
    Vec2 next = ScreenOf("NextButton");
    Down(next);
    Up(next);
    EXPECT_EQ(Constants::sceneToLoad, "MixingScene");
    EXPECT_EQ(heard, steps);
}

// Without the switch a tap is what it always was: a pick-up and a let-go where it rests.
TEST_F(Forgiving, WithoutTapToPlaceATapIsAMiss) {
    Item* flour = FlourOffered();
    ASSERT_NE(flour, nullptr);
    Vec2 at = ScreenOfWorld(flour->gameObject()->position().xy());
    Down(at);
    Up(at);
    EXPECT_FALSE(flour->isFlying());
    EXPECT_TRUE(trace->Has("sound", "drop"));
    RunFor(1);
    EXPECT_FALSE(Station()->stepRunning());
}

// With the parents' "Extra help" on, a child who misses or stops gets the hint again: after a
// let-go the station did not take, and after 6 s without progress (here: holding the bag still).
TEST_F(Forgiving, ExtraHelpShowsTheMoveAgainAfterAMissAndAfterSixSecondsIdle) {
    PlayerPrefs().SetInt("ExtraHelp", 1);
    Item* flour = FlourOffered();
    ASSERT_NE(flour, nullptr);
    Help* help = Find("Hint")->GetComponent<Help>();
    Vec2 at = ScreenOfWorld(flour->gameObject()->position().xy());
    auto handShowsWithin = [&](double seconds) {
        for (int i = 0; i < int(seconds / dt); ++i) {
            Step();
            if (help->hand()->activeSelf()) return true;
        }
        return false;
    };
    // A miss: picked up and let go where it rests.
    Down(at);
    EXPECT_FALSE(help->isShowingHelp) << "a pick-up stops the hint";
    Up(at);
    EXPECT_TRUE(help->isShowingHelp);
    EXPECT_TRUE(handShowsWithin(1.0));
    // Held still: the hint stops, and comes back 6 s later.
    Down(at);
    EXPECT_FALSE(help->isShowingHelp);
    RunFor(5.5);
    EXPECT_FALSE(help->isShowingHelp) << "not before 6 s";
    EXPECT_TRUE(handShowsWithin(1.5));
    Up(at);

    // Without the switch, neither comes back.
    PlayerPrefs().SetInt("ExtraHelp", 0);
    flour = FlourOffered();
    at = ScreenOfWorld(flour->gameObject()->position().xy());
    help = Find("Hint")->GetComponent<Help>();
    Down(at);
    Up(at);
    EXPECT_FALSE(handShowsWithin(8));
}

// Once a station is done, Extra help points at the next button; without it the hand stays away.
TEST_F(Forgiving, ExtraHelpPointsAtTheNextButtonOnceAStationIsDone) {
    PlayerPrefs().SetInt("TapToPlace", 1);  // the quick way through
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        PlayerPrefs().SetInt("ExtraHelp", on);
        LoadScene("CakeMakingScene");
        for (int i = 0; i < 60 * 80 && !Find("NextButton"); ++i) {
            Step();
            GameObject* offered = nullptr;
            E().ForEachObject([&](GameObject* g) {
                auto* it = g->GetComponent<Item>();
                if (it && it->canDrag && !it->isFlying() && g->activeInHierarchy()) offered = g;
            });
            if (!offered) continue;
            Vec2 at = ScreenOfWorld(offered->position().xy());
            Down(at);
            Up(at);
        }
        ASSERT_NE(Find("NextButton"), nullptr);
        Help* help = Find("Hint")->GetComponent<Help>();
        bool shown = false;
        for (int i = 0; i < 120 && !shown; ++i) {
            Step();
            shown = help->hand()->activeSelf();
        }
        EXPECT_EQ(shown, on == 1);
        if (on) {
            Vec2 next = Find("NextButton")->position().xy(), hint = help->gameObject()->position().xy();
            EXPECT_NEAR(hint.x, next.x, 0.5);
            EXPECT_NEAR(hint.y, next.y, 0.5);
        }
    }
}

}  // namespace
}  // namespace dulcino
