// Grid, row and column layouts: where children land, how a fitted rect grows, and that changes
// of the children made during a frame are laid out before that frame is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dul::test {
namespace {

std::string Kids(int n, const char* size = "[30, 30]") {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::string(i ? "," : "") + R"({"name": "K)" + std::to_string(i) + R"(", "rect": {"size": )" + size +
             R"(}, "components": [{"type": "Image"}]})";
    return s;
}

// A group at the canvas centre with its pivot at its top left, so local and canvas units agree
// and cells run right and down from (0, 0).
std::string GroupScene(const std::string& group, const std::string& kids, const char* size = "[340, 0]",
                       const std::string& fitter = "") {
    return R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "Group", "rect": {"pivot": [0, 1], "size": )" + std::string(size) + R"(}, "components": [)" +
           group + (fitter.empty() ? "" : ", " + fitter) + R"(], "children": [)" + kids + "]}]}]}";
}

bool Near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

class LayoutTest : public UiTest {
protected:
    GameObject* Group() { return FindAny("Group"); }
    Rect Kid(int i) { return InParent(Group()->GetChild(i)); }
};

TEST_F(LayoutTest, GridPlacesNoneOneAndManyChildrenAndFitsItsHeight) {
    // Three columns of 100 × 80 cells, 10 across and 20 down between them, padding left 5,
    // right 5, top 10, bottom 10; children sized 30 × 30 are sized to their cells.
    const std::string grid = R"({"type": "GridLayoutGroup", "cellSize": [100, 80], "spacing": [10, 20],
        "padding": [5, 5, 10, 10], "constraint": 1, "constraintCount": 3})";
    const std::string fitter = R"({"type": "ContentSizeFitter", "verticalFit": 1})";
    struct Case {
        int count;
        float height;
        std::vector<std::pair<int, Vec2>> corners;  // child → lower left corner
    };
    const Case cases[] = {
        {0, 20, {}},
        {1, 100, {{0, {5, -90}}}},
        {7, 300, {{0, {5, -90}}, {2, {225, -90}}, {3, {5, -190}}, {6, {5, -290}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Load(GroupScene(grid, Kids(c.count), "[340, 0]", fitter));
        Step();
        EXPECT_NEAR(Group()->rectSize().y, c.height, 0.01f);
        EXPECT_NEAR(Group()->rectSize().x, 340, 0.01f);  // only the fitted axis changes
        EXPECT_NEAR(Group()->anchoredPosition().y, 0, 0.01f);  // grows down from its pivot
        for (auto& [i, corner] : c.corners) ExpectRect(Kid(i), {corner.x, corner.y, 100, 80}, "child " + std::to_string(i));
    }
}

TEST_F(LayoutTest, GridFillsFromItsStartCornerAlongItsStartAxis) {
    // Four 50 × 50 cells, two to a line; (column, row) counted from the top left.
    struct Case {
        const char* settings;
        Vec2 cells[4];
    };
    const Case cases[] = {
        {R"("startCorner": 0, "startAxis": 0, "constraint": 1)", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {R"("startCorner": 1, "startAxis": 0, "constraint": 1)", {{1, 0}, {0, 0}, {1, 1}, {0, 1}}},
        {R"("startCorner": 2, "startAxis": 0, "constraint": 1)", {{0, 1}, {1, 1}, {0, 0}, {1, 0}}},
        {R"("startCorner": 0, "startAxis": 1, "constraint": 2)", {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {R"("startCorner": 3, "startAxis": 1, "constraint": 2)", {{1, 1}, {1, 0}, {0, 1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Load(GroupScene(std::string(R"({"type": "GridLayoutGroup", "cellSize": [50, 50], "constraintCount": 2, )") +
                            c.settings + "}",
                        Kids(4), "[100, 100]"));
        Step();
        for (int i = 0; i < 4; ++i)
            ExpectRect(Kid(i), {c.cells[i].x * 50, -(c.cells[i].y + 1) * 50, 50, 50}, "child " + std::to_string(i));
    }
}

TEST_F(LayoutTest, FlexibleGridTakesColumnsFromItsWidthAndAlignsTheCellsInUse) {
    // 230 wide holds four 50-wide cells with 10 between (4 × 50 + 3 × 10 = 230, an exact fit).
    Load(GroupScene(R"({"type": "GridLayoutGroup", "cellSize": [50, 50], "spacing": [10, 10]})", Kids(6), "[230, 200]"));
    Step();
    EXPECT_NEAR(Kid(3).x, 180, 0.01f);
    ExpectRect(Kid(4), {0, -110, 50, 50}, "fifth child starts the second row");
    // Three children in a centred four-column grid sit in the middle, not on the left.
    Load(GroupScene(R"({"type": "GridLayoutGroup", "cellSize": [50, 50], "constraint": 1, "constraintCount": 4,
        "childAlignment": 1})",
                    Kids(3), "[200, 100]"));
    Step();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Kid(i).x, 25 + 50 * i, 0.01f) << i;
}

TEST_F(LayoutTest, RowsAndColumnsPlaceAlignAndSizeTheirChildren) {
    struct Case {
        const char* name;
        const char* group;
        const char* size;
        std::vector<const char*> kids;  // sizes
        std::vector<Rect> want;         // in the group's units, pivot at the top left
    };
    const Case cases[] = {
        {"column, centred, own sizes",
         R"({"type": "VerticalLayoutGroup", "spacing": 10, "padding": [10, 10, 20, 20], "childAlignment": 1})",
         "[200, 300]", {"[100, 40]", "[60, 30]"}, {{50, -60, 100, 40}, {70, -100, 60, 30}}},
        {"row, middle right, heights set",
         R"({"type": "HorizontalLayoutGroup", "spacing": 5, "childAlignment": 5, "childControlHeight": true})",
         "[200, 100]", {"[40, 10]", "[60, 10]"}, {{95, -100, 40, 100}, {140, -100, 60, 100}}},
        {"column sharing its height",
         R"({"type": "VerticalLayoutGroup", "spacing": 10, "childControlWidth": true, "childControlHeight": true})",
         "[200, 100]", {"[10, 10]", "[10, 10]"}, {{0, -45, 200, 45}, {0, -100, 200, 45}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string kids;
        for (size_t i = 0; i < c.kids.size(); ++i)
            kids += std::string(i ? "," : "") + R"({"name": "K", "rect": {"size": )" + c.kids[i] + "}}";
        Load(GroupScene(c.group, kids, c.size));
        Step();
        for (size_t i = 0; i < c.want.size(); ++i) ExpectRect(Kid(int(i)), c.want[i], "child " + std::to_string(i));
    }
}

TEST_F(LayoutTest, ChildrenAddedDestroyedOrSwitchedDuringAFrameAreLaidOutBeforeItIsDrawn) {
    // A two-column grid of 50 × 50 cells; each child a plain box of its own colour.
    std::string kids;
    for (int i = 0; i < 4; ++i)
        kids += std::string(i ? "," : "") + R"({"name": "K)" + std::to_string(i) + R"(", "components": [{"type": "Image", "color": [)" +
                std::to_string(0.1 * (i + 1)) + R"(, 0, 0, 1]}]})";
    Load(GroupScene(R"({"type": "GridLayoutGroup", "cellSize": [50, 50], "constraint": 1, "constraintCount": 2})", kids,
                    "[100, 0]", R"({"type": "ContentSizeFitter", "verticalFit": 1})"));
    RenderSystem& rs = RenderSystem::Install(E());
    Step();
    auto drawnAt = [&](float red) -> std::optional<Vec2> {
        for (auto& cmd : rs.frame().cmds)
            if (cmd.kind == DrawCmd::Kind::Quad && std::abs(cmd.v[0].color.r - red) < 1e-3f) return cmd.v[0].pos;
        return std::nullopt;
    };
    auto cell = [](int k) { return Vec2{float(k % 2) * 50, -float(k / 2 + 1) * 50}; };
    GameObject* g = Group();
    StepWith([&] {
        E().Destroy(g->GetChild(0));
        g->GetChild(2)->SetActive(false);
        GameObject* n = E().CreateObject("K4", g);
        n->AddComponent<Image>()->color = {0.5f, 0, 0, 1};
    });
    // Drawn this frame: K1, K3, K4 in the first three cells; K0 (going) and K2 (off) not at all.
    struct Want {
        float red;
        int cell;  // -1: not drawn
    };
    for (Want w : {Want{0.1f, -1}, Want{0.2f, 0}, Want{0.3f, -1}, Want{0.4f, 1}, Want{0.5f, 2}}) {
        auto at = drawnAt(w.red);
        ASSERT_EQ(at.has_value(), w.cell >= 0) << "red " << w.red;
        if (at) {
            EXPECT_TRUE(Near(*at, cell(w.cell))) << "red " << w.red << " at " << at->x << "," << at->y;
        }
    }
    EXPECT_NEAR(g->rectSize().y, 100, 0.01f);
    // Switched back on: it takes its place again, and the grid grows a row.
    StepWith([&] { FindAny("K2")->SetActive(true); });
    EXPECT_TRUE(Near(drawnAt(0.3f).value_or(Vec2{-1, -1}), cell(1)));
    EXPECT_TRUE(Near(drawnAt(0.5f).value_or(Vec2{-1, -1}), cell(3)));
    EXPECT_NEAR(g->rectSize().y, 100, 0.01f);
    StepWith([&] { E().CreateObject("K5", g)->AddComponent<Image>(); });
    EXPECT_NEAR(g->rectSize().y, 150, 0.01f);
}

TEST_F(LayoutTest, NestedFittedGroupsSettleInTheFrameOfTheChange) {
    // A column that sets its children's widths, holding a fitted row of two 30 × 30 boxes and a
    // flexible grid of four 20 × 20 cells that fits its height. A taller, wider child in the row
    // widens the row, so the column, so the grid, which then needs fewer lines: all before drawing.
    Load(GroupScene(R"({"type": "VerticalLayoutGroup", "spacing": 5, "childControlWidth": true})",
                    R"({"name": "Row", "rect": {"pivot": [0, 1]}, "components": [{"type": "HorizontalLayoutGroup", "spacing": 10},
                         {"type": "ContentSizeFitter", "horizontalFit": 1, "verticalFit": 1}], "children": [)" +
                        Kids(2) + R"(]},
                       {"name": "Grid", "rect": {"pivot": [0, 1]}, "components": [{"type": "GridLayoutGroup", "cellSize": [20, 20]},
                         {"type": "ContentSizeFitter", "verticalFit": 1}], "children": [)" +
                        Kids(4) + "]}",
                    "[0, 0]", R"({"type": "ContentSizeFitter", "horizontalFit": 1, "verticalFit": 1})"));
    Step();
    // 70 wide: three cells to a line, two lines.
    EXPECT_NEAR(Group()->rectSize().x, 70, 0.01f);
    EXPECT_NEAR(Group()->rectSize().y, 30 + 5 + 40, 0.01f);
    GameObject* row = FindAny("Row");
    StepWith([&] { E().CreateObject("Tall", row)->sizeDelta = {20, 100}; });
    EXPECT_NEAR(row->rectSize().x, 100, 0.01f);
    EXPECT_NEAR(Group()->rectSize().x, 100, 0.01f);
    EXPECT_NEAR(Group()->rectSize().y, 100 + 5 + 20, 0.01f);
    ExpectRect(Kid(1), {0, -125, 100, 20}, "the grid, one line of five");
}

TEST_F(LayoutTest, PaddingReadsOneNumberOrFourAndReportsAnythingElse) {
    struct Case {
        const char* json;
        RectOffset want;
        bool error;
    };
    const Case cases[] = {
        {"5", {5, 5, 5, 5}, false},
        {"[1, 2, 3, 4]", {1, 2, 3, 4}, false},
        {"[1, 2]", {}, true},
        {R"("wide")", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        trace->Clear();
        LoadJson("Ui", GroupScene(std::string(R"({"type": "VerticalLayoutGroup", "padding": )") + c.json + "}", ""));
        auto lines = LogLines(*trace);
        if (c.error) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("Canvas/Group"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("padding"), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty());
            EXPECT_TRUE(Group()->GetComponent<VerticalLayoutGroup>()->padding == c.want);
        }
    }
}

}  // namespace
}  // namespace dul::test
