#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/shell/constants.h"
#include "game/shell/settings_button.h"
#include "game/stations/decoration_item.h"
#include "game/stations/decoration_scene.h"
#include "game/stations/decoration_sub_item.h"
#include "game/stations/panning_tools.h"
#include "tests/game/shell/test_ads.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

const std::string kArt = "GameImages/DecorationScene/";

// The shipped decoration station.
class DecorationTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadScene("DecorationScene");
        RunFor(0.6);  // the black cover takes every touch while it fades out
        grid = FindAny("SubItems");
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Constants::sceneToLoad.clear();
    }
    DecorationItem* Category(const std::string& folder) {
        GameObject* b = FindAny(folder + "Button");
        return b ? b->GetComponent<DecorationItem>() : nullptr;
    }
    void Tap(const std::string& name) {
        Vec2 at = ScreenOf(name);
        Down(at);
        Up(at);
    }
    // The thumbnails in the grid, in order, once the frame has laid them out.
    std::vector<GameObject*> Thumbs() {
        std::vector<GameObject*> out;
        for (GameObject* g : grid->children())
            if (!E().DestroyPending(g)) out.push_back(g);
        return out;
    }
    static std::string SpriteOf(GameObject* g) {
        Image* img = g ? g->GetComponent<Image>() : nullptr;
        return img && img->sprite ? img->sprite->path : "";
    }
    // The copies of a piece template, oldest first.
    std::vector<GameObject*> Pieces(const std::string& folder) {
        std::vector<GameObject*> out;
        for (GameObject* g : FindAny("Pieces")->children())
            if (g->name == folder + "Piece" && g->activeSelf() && !E().DestroyPending(g)) out.push_back(g);
        return out;
    }
    int Count(const std::string& sound) {
        auto s = trace->Details("sound");
        return int(std::count(s.begin(), s.end(), sound));
    }
    GameObject* grid = nullptr;
};

TEST_F(DecorationTest, TheStationOpensWithTheBackgroundsShownTheToolsHiddenAndTheWayOnOpen) {
    EXPECT_FALSE(FindAny("PanningTools")->activeSelf());
    GameObject* next = Find("NextButton");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(FindAny("SettingsBar")->GetComponent<SettingsButton>()->nextScene, "FinalScene");
    EXPECT_EQ(Count("applause"), 0);  // offered without its fanfare
    EXPECT_EQ(trace->Details("sound"), std::vector<std::string>{"click"});
    EXPECT_FALSE(FindAny("Cream")->activeSelf());
    ASSERT_EQ(Thumbs().size(), 6u);
    EXPECT_EQ(Thumbs()[0]->name, "1");
}

// Every category of the bar fills the one grid with its thumbnails 1..N, named by number, each a
// finger-sized picture; every adding category copies a template named after it.
TEST_F(DecorationTest, EachCategoryFillsTheGridWithItsNumberedThumbnails) {
    struct Row {
        const char* folder;
        int atLeast;
        bool replaces;
        const char* target;
    };
    const Row rows[] = {
        {"Backgrounds", 5, true, "Background"}, {"Cream", 6, true, "Cream"},
        {"Fruit", 8, false, "FruitPiece"},      {"Sweets", 8, false, "SweetsPiece"},
        {"Candles", 8, false, "CandlesPiece"},  {"Toppers", 8, false, "ToppersPiece"},
        {"Sprinkles", 8, false, "SprinklesPiece"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.folder);
        DecorationItem* c = Category(r.folder);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->isReplaceable, r.replaces);
        EXPECT_EQ(c->canUndo, !r.replaces);
        ASSERT_NE(c->respectiveItem.get(), nullptr);
        EXPECT_EQ(c->respectiveItem->name, r.target);
        // The adding categories' pieces are 2..N, each picture as many as its thumbnail.
        EXPECT_GE(c->subItemsCount - (r.replaces ? 0 : 1), r.atLeast);
        trace->Clear();
        Tap(std::string(r.folder) + "Button");
        EXPECT_EQ(trace->Details("sound"), std::vector<std::string>{"click"});
        auto thumbs = Thumbs();
        ASSERT_EQ(int(thumbs.size()), c->subItemsCount);
        for (int n = 1; n <= c->subItemsCount; ++n) {
            GameObject* t = thumbs[size_t(n - 1)];
            EXPECT_EQ(t->name, std::to_string(n));
            EXPECT_EQ(SpriteOf(t), kArt + r.folder + "/Thumbs/" + std::to_string(n));
            EXPECT_GE(std::min(t->rectSize().x, t->rectSize().y), 80);
            EXPECT_TRUE(t->activeSelf());
        }
        // Two rows, filled column by column.
        EXPECT_GT(thumbs[0]->position().y, thumbs[1]->position().y);
        EXPECT_GT(thumbs[2]->position().x, thumbs[0]->position().x);
        EXPECT_TRUE(test::LogLines(*trace).empty()) << test::LogLines(*trace).front();
    }
}

// The same choice again in a replacing category does nothing: no sound, no event, no write.
TEST_F(DecorationTest, ABackgroundIsStoredAndChangesTheTableOnlyWhenItChanges) {
    Tap("4");
    EXPECT_TRUE(trace->Has("pref", "Bg=4"));
    EXPECT_EQ(E().prefs().GetInt("Bg"), 4);
    EXPECT_EQ(Count("deco_bg"), 1);
    EXPECT_EQ(SpriteOf(FindAny("Background")), kArt + "Backgrounds/Images/4");
    EXPECT_EQ(SpriteOf(FindAny("TableImage")), kArt + "Backgrounds/Tables/4");
    trace->Clear();
    Tap("4");
    EXPECT_EQ(trace->Details("sound"), std::vector<std::string>{});
    EXPECT_TRUE(trace->Of("pref").empty());
    Tap("2");
    EXPECT_TRUE(trace->Has("pref", "Bg=2"));
    EXPECT_EQ(SpriteOf(FindAny("TableImage")), kArt + "Backgrounds/Tables/2");

    // The cream is switched on by its first choice and keeps the size of the cake.
    Tap("CreamButton");
    Tap("3");
    GameObject* cream = FindAny("Cream");
    EXPECT_TRUE(cream->activeSelf());
    EXPECT_EQ(SpriteOf(cream), kArt + "Cream/Images/3");
    EXPECT_EQ(cream->rectSize(), (Vec2{480, 400}));
    EXPECT_EQ(E().prefs().GetInt("Bg"), 2);  // only the backgrounds write it
}

// The final scene shows the background stored under "Bg". On a later visit that nobody changes
// the station starts with that background and its table, so the room the cake was decorated in
// is the one it is shown in; its thumbnail counts as chosen. A stored number without pictures
// leaves the scene's own.
TEST_F(DecorationTest, ABackgroundChosenOnAnEarlierVisitIsTheOneDecoratedInAndShownAfter) {
    E().prefs().SetInt("Bg", 3);
    LoadScene("DecorationScene");
    RunFor(0.6);
    EXPECT_EQ(SpriteOf(FindAny("Background")), kArt + "Backgrounds/Images/3");
    EXPECT_EQ(SpriteOf(FindAny("TableImage")), kArt + "Backgrounds/Tables/3");
    trace->Clear();
    Tap("3");
    EXPECT_EQ(Count("deco_bg"), 0);
    EXPECT_TRUE(trace->Of("pref").empty());
    Tap("NextButton");
    RunFor(4.2);
    ASSERT_EQ(E().ActiveSceneName(), "FinalScene");
    EXPECT_EQ(SpriteOf(FindAny("Background")), kArt + "Backgrounds/Images/3");
    EXPECT_EQ(SpriteOf(FindAny("TableImage")), kArt + "Backgrounds/Tables/3");

    E().prefs().SetInt("Bg", 99);
    LoadScene("DecorationScene");
    RunFor(0.6);
    EXPECT_EQ(SpriteOf(FindAny("Background")), kArt + "Backgrounds/Images/1");
    EXPECT_EQ(SpriteOf(FindAny("TableImage")), kArt + "Backgrounds/Tables/1");
}

// An adding category adds a piece for every choice, the same number again too, at its template's
// place, sized to its picture, newest on top; the event runs after each accepted choice.
TEST_F(DecorationTest, AnAddingCategoryAddsAPieceForEveryChoice) {
    DecorationItem* fruit = Category("Fruit");
    int events = 0;
    fruit->additionalEvent.AddListener([&] { ++events; });
    GameObject* tmpl = FindAny("FruitPiece");
    Tap("FruitButton");
    Tap("4");
    Tap("4");
    auto pieces = Pieces("Fruit");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(Count("deco_fruit"), 2);
    for (GameObject* p : pieces) {
        EXPECT_EQ(p->position(), tmpl->position());
        EXPECT_EQ(SpriteOf(p), kArt + "Fruit/Images/4");
        EXPECT_EQ(p->rectSize(), p->GetComponent<Image>()->sprite->size);
        EXPECT_EQ(p->parent(), tmpl->parent());
    }
    EXPECT_GT(pieces[1]->GetSiblingIndex(), pieces[0]->GetSiblingIndex());
    EXPECT_FALSE(tmpl->activeSelf());
    ASSERT_EQ(fruit->subItemsList.size(), 2u);
    EXPECT_EQ(fruit->subItemsList[0].get(), pieces[0]);
}

// Undo takes this category's pieces away newest first; an entry whose piece was deleted with the
// tools goes without a visible change; with nothing left it removes nothing, and the sound and the
// event come every time.
TEST_F(DecorationTest, UndoTakesThePiecesBackNewestFirst) {
    DecorationItem* fruit = Category("Fruit");
    int events = 0;
    fruit->additionalEvent.AddListener([&] { ++events; });
    Tap("SweetsButton");
    Tap("5");  // another category's piece, which no fruit undo touches
    Tap("FruitButton");
    for (const char* n : {"2", "3", "4"}) Tap(n);
    auto pieces = Pieces("Fruit");
    ASSERT_EQ(pieces.size(), 3u);
    // The middle one goes with the delete tool; it stays in the undo list.
    auto* tools = FindAny("PanningTools")->GetComponent<PanningTools>();
    tools->Select(pieces[1]);
    tools->DeleteClicked();
    Step();
    EXPECT_EQ(fruit->subItemsList.size(), 3u);

    struct Row {
        std::vector<std::string> left;  // the fruit pieces' pictures after the undo
        size_t listed;
    };
    const Row rows[] = {
        {{"2"}, 2},  // the newest, 4
        {{"2"}, 1},  // the deleted 3: nothing visible changes
        {{}, 0},     // 2
        {{}, 0},     // nothing left
        {{}, 0},
    };
    int step = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(++step);
        int sounds = Count("deco_fruit");
        int before = events;
        Tap("1");
        std::vector<std::string> left;
        for (GameObject* p : Pieces("Fruit")) left.push_back(SpriteOf(p).substr((kArt + "Fruit/Images/").size()));
        EXPECT_EQ(left, r.left);
        EXPECT_EQ(fruit->subItemsList.size(), r.listed);
        EXPECT_EQ(Count("deco_fruit"), sounds + 1);
        EXPECT_EQ(events, before + 1);
        EXPECT_EQ(Pieces("Sweets").size(), 1u);
    }
}

TEST_F(DecorationTest, WithoutUndoTheFirstThumbnailAddsItsPieceAndACategoryMayHoldNone) {
    DecorationItem* fruit = Category("Fruit");
    fruit->canUndo = false;
    fruit->ApplyItem(2);
    fruit->ApplyItem(1);
    auto pieces = Pieces("Fruit");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(SpriteOf(pieces[1]), kArt + "Fruit/Images/1");

    Category("Sweets")->subItemsCount = 0;
    trace->Clear();
    Tap("SweetsButton");
    Step();
    EXPECT_EQ(grid->childCount(), 0);
    EXPECT_EQ(trace->Details("sound"), std::vector<std::string>{"click"});
}

// The grid follows the finger; a drag that starts on a thumbnail scrolls and chooses nothing; a
// category pressed on a scrolled grid, also the one shown, starts again at its start.
TEST_F(DecorationTest, TheGridScrollsUnderTheFingerAndRefillsFromItsStart) {
    DecorationItem* candles = Category("Candles");
    Tap("CandlesButton");
    const Vec2 start = grid->anchoredPosition();
    EXPECT_EQ(start, candles->subItemsGridPos);
    const float scale = E().CanvasScale();
    Vec2 from = ScreenOf("5");
    Drag(from, from - Vec2{200 * scale, 0}, 10);
    RunFor(0.6);  // the glide stops
    EXPECT_LT(grid->anchoredPosition().x, start.x - 150);
    EXPECT_EQ(grid->anchoredPosition().y, start.y);
    EXPECT_EQ(Count("deco_candles"), 0);
    EXPECT_TRUE(Pieces("Candles").empty());

    for (const char* category : {"CandlesButton", "ToppersButton"}) {
        SCOPED_TRACE(category);
        Drag(ScreenOf("6"), ScreenOf("6") - Vec2{150 * scale, 0}, 8);
        RunFor(0.6);
        ASSERT_LT(grid->anchoredPosition().x, start.x - 100);
        Tap(category);
        EXPECT_EQ(grid->anchoredPosition(), start);
        Step();
        EXPECT_EQ(Thumbs().front()->name, "1");
        EXPECT_EQ(grid->anchoredPosition(), start);
    }
}

// A piece carried onto the grid or a category bar, or off the screen, stops where a finger can
// take it again, on every screen shape: its grip point at the top of the grid, at a bar's inner
// side, on the screen's edge beside the grid. A press on the part that shows picks it up again.
TEST_F(DecorationTest, APieceDraggedAwayStaysWhereAFingerCanTakeItAgain) {
    struct Box {
        Vec2 lo, hi;
    };
    auto ScreenBox = [&](const char* name) {
        GameObject* g = FindAny(name);
        Rect r = g->GetComponent<Image>()->PictureRect();
        Vec2 a = ScreenOfWorld(g->TransformPoint({r.x, r.y})), b = ScreenOfWorld(g->TransformPoint({r.x + r.w, r.y + r.h}));
        return Box{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    };
    for (Vec2 px : {Vec2{1080, 1920}, Vec2{1080, 2400}, Vec2{768, 1024}, Vec2{1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << px.x << "x" << px.y);
        E().platform().screen = px;
        LoadScene("DecorationScene");
        RunFor(0.6);
        Tap("FruitButton");
        Tap("2");
        ASSERT_EQ(Pieces("Fruit").size(), 1u);
        GameObject* piece = Pieces("Fruit").back();
        auto At = [&] { return ScreenOfWorld(piece->position().xy()); };
        const Box grid = ScreenBox("GridPanel"), left = ScreenBox("CategoryBarLeft"), right = ScreenBox("CategoryBarRight");
        const float midY = (left.lo.y + left.hi.y) / 2;
        struct Row {
            const char* what;
            Vec2 finger;   // where the finger ends
            Vec2 inward;   // from there towards the open screen
            Vec2 stopsAt;  // where the grip point stops, on the axis of `inward`
        };
        const Row rows[] = {
            {"down onto the grid", {px.x / 2, 1}, {0, 1}, {0, grid.hi.y}},
            {"onto the left bar", {1, midY}, {1, 0}, {left.hi.x, 0}},
            {"onto the right bar", {px.x - 1, midY}, {-1, 0}, {right.lo.x, 0}},
            {"off the bottom left corner", {1, 1}, {1, 1}, {-1, -1}},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.what);
            // Held by its top: carried down, its grip point would be below the finger.
            const Vec2 grip{0, 20};
            Drag(At() + grip, r.finger, 12);
            Vec2 at = At();
            EXPECT_TRUE(at.x >= 0 && at.x <= px.x && at.y >= 0) << at.x << ", " << at.y;
            if (at.x > grid.lo.x && at.x < grid.hi.x) {
                EXPECT_GE(at.y, grid.hi.y - 0.01f);
            }
            if (at.y > left.lo.y && at.y < left.hi.y) {
                EXPECT_GE(at.x, left.hi.x - 0.01f);
                EXPECT_LE(at.x, right.lo.x + 0.01f);
            }
            if (r.inward.x != 0 && r.stopsAt.x >= 0) {
                EXPECT_NEAR(at.x, r.stopsAt.x, 0.01f);
            }
            if (r.inward.y != 0 && r.stopsAt.y >= 0) {
                EXPECT_NEAR(at.y, r.stopsAt.y, 0.01f);
            }
            // A press just inside the part that shows takes it again.
            Vec2 press = at + r.inward * 10;
            Drag(press, press + r.inward * 80, 6);
            EXPECT_GT((At() - at).x * r.inward.x + (At() - at).y * r.inward.y, 60) << "the piece did not come";
        }
    }
}

// The banner that every scene load shows again is put away here; the way on works from the first
// moment, and leaving without decorating carries the plain cake on its table.
TEST_F(DecorationTest, NoBannerAndThePlainCakeGoesOnAtOnce) {
    TestAds ads = TestAds::Make(E(), mobileads::FillMode::Fill, [this] { Step(); });
    ASSERT_NE(ads.service, nullptr);
    LoadScene("DecorationScene");
    Step(2);
    EXPECT_FALSE(ads.Showing(mobileads::OverlayKind::Banner));
    RunFor(0.5);
    GameObject* table = Find("Table");
    Tap("NextButton");
    RunFor(4.2);
    ASSERT_EQ(E().ActiveSceneName(), "FinalScene");
    ASSERT_EQ(Find("Table"), table);
    EXPECT_FALSE(table->Find("Cream")->activeSelf());
    for (GameObject* p : table->Find("Pieces")->children()) EXPECT_FALSE(p->activeSelf()) << p->name;
    EXPECT_FALSE(E().prefs().HasKey("Bg"));
}

}  // namespace
}  // namespace dulcino
