#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/event_system.h"
#include "engine/render/draw_order.h"
#include "engine/ui/image.h"
#include "game/shell/constants.h"
#include "platform/headless/input_script.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// What the final scene must show of one piece: the same object, where it was left.
struct Placed {
    Ref<GameObject> piece;
    std::string name, sprite;
    Vec2 pos;
    Vec3 rot, scale;
};

std::vector<Placed> PiecesOn(GameObject* table) {
    std::vector<Placed> out;
    for (GameObject* p : table->Find("Pieces")->children()) {
        if (!p->activeSelf()) continue;  // the templates
        Image* img = p->GetComponent<Image>();
        out.push_back({Ref<GameObject>(p), p->name, img && img->sprite ? img->sprite->path : "", p->anchoredPosition(),
                       p->localEulerAngles, p->localScale});
    }
    return out;
}

// Everything drawn under the carried table, if anything.
class UnderTable : public DrawVisitor {
public:
    explicit UnderTable(GameObject* t) : table(t) {}
    void OnGraphic(Graphic& g, const Affine&, float, bool) override {
        if (g.gameObject() == table || g.gameObject()->IsChildOf(table)) ++drawn;
    }
    GameObject* table;
    int drawn = 0;
};

class DecorationPlaythrough : public test::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Constants::sceneToLoad.clear();
    }
    // Feeds the script and steps until `until` (the run's clock, as the binary's --input has it).
    void PlayUntil(InputScript& script, double until) {
        while (Now() < until - 1e-9) {
            script.Feed(E(), Now());
            Step();
        }
    }
};

// A background, a cream, a piece of each adding category dragged onto the cake, one undone, one
// turned and made bigger, one deleted, all with the pointer; then next, the loading scene, and the
// final scene with the same pieces on the same table.
TEST_F(DecorationPlaythrough, PointerInputAloneDecoratesTheCakeAndCarriesItToTheFinalScene) {
    LoadScene("DecorationScene");
    InputScript script;
    ASSERT_TRUE(script.LoadFile(DULCINO_SOURCE_DIR "/tests/game/stations/decoration_playthrough.input"));
    double next = -1;
    for (const ScriptEvent& e : script.Events())
        if (e.name == "NextButton" && e.type == InputEvent::Type::Down) next = e.at;
    ASSERT_GT(next, 0);

    PlayUntil(script, next - 0.2);
    GameObject* table = Find("Table");
    ASSERT_NE(table, nullptr);
    const std::vector<Placed> before = PiecesOn(table);
    std::vector<std::string> names;
    for (auto& p : before) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"FruitPiece", "SweetsPiece", "CandlesPiece", "ToppersPiece",
                                               "SprinklesPiece"}));
    // Dragged away from where they appear, onto the cake.
    for (auto& p : before) {
        GameObject* tmpl = table->Find("Pieces/" + p.name);
        Vec2 moved = p.pos - tmpl->anchoredPosition();
        EXPECT_GT(std::hypot(moved.x, moved.y), 10) << p.name;
        EXPECT_LT(std::abs(p.pos.x), 190) << p.name;
    }
    const Placed& star = before[3];
    EXPECT_EQ(star.sprite, "GameImages/DecorationScene/Toppers/Images/2");
    EXPECT_NEAR(star.rot.z, 15, 1e-4);
    EXPECT_NEAR(star.scale.x, 1.1f, 1e-5);
    EXPECT_FALSE(FindAny("PanningTools")->activeSelf());  // put away by the delete
    EXPECT_TRUE(trace->Has("pref", "Bg=4"));
    for (const char* s : {"deco_bg", "deco_cream", "deco_fruit", "deco_sweets", "deco_candles", "deco_toppers",
                          "deco_sprinkles", "rotate", "zoom_in", "delete"})
        EXPECT_TRUE(trace->Has("sound", s)) << s;
    EXPECT_EQ(table->Find("TableImage")->GetComponent<Image>()->sprite->path,
              "GameImages/DecorationScene/Backgrounds/Tables/4");
    EXPECT_TRUE(table->Find("Cream")->activeSelf());

    // Carried through the loading scene, neither drawn nor touched there.
    PlayUntil(script, next + 1.0);
    ASSERT_EQ(E().ActiveSceneName(), "LoadingScene");
    ASSERT_EQ(Find("Table"), table);
    EXPECT_EQ(table->parent(), nullptr);
    UnderTable drawn(table);
    WalkDrawOrder(E(), drawn);
    EXPECT_EQ(drawn.drawn, 0);
    for (auto& p : before) {
        GameObject* hit = EventSystem::Of(E())->Raycast(ScreenOfWorld(p.piece->position().xy()));
        EXPECT_TRUE(!hit || !hit->IsChildOf(table)) << p.name;
    }

    PlayUntil(script, next + 5.0);
    ASSERT_EQ(E().ActiveSceneName(), "FinalScene");
    std::vector<std::string> scenes = trace->Details("scene");
    EXPECT_EQ(scenes, (std::vector<std::string>{"DecorationScene", "LoadingScene", "FinalScene"}));
    GameObject* carried = Find("Table");
    ASSERT_EQ(carried, table);
    const std::vector<Placed> after = PiecesOn(carried);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(before[i].name);
        EXPECT_EQ(after[i].piece.get(), before[i].piece.get());
        EXPECT_EQ(after[i].sprite, before[i].sprite);
        EXPECT_EQ(after[i].pos, before[i].pos);
        EXPECT_EQ(after[i].rot, before[i].rot);
        EXPECT_EQ(after[i].scale, before[i].scale);
    }
    auto logs = test::LogLines(*trace);
    EXPECT_TRUE(logs.empty()) << logs.front();
}

}  // namespace
}  // namespace dulcino
