// Every scene on eight screen shapes, from a 9:20 phone to a 16:9 desktop, judged from what is
// drawn: the backdrop covers the whole screen, every button is whole on the screen, and nothing
// that waits beside the stage is drawn on it (touch sizes: tests/game/stations/touch_area_test).
// The scenes are read from assets/scenes at run time, so a new station is checked as soon as it is
// there; a station with a committed play-through (tests/game/stations/<name>_playthrough.input)
// is also checked all the way through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/settings.h"
#include "engine/render/draw_order.h"
#include "engine/render/drawlist.h"
#include "engine/ui/button.h"
#include "game/ads/ads_runtime.h"
#include "game/interaction/item.h"
#include "game/shell/constants.h"
#include "game/shell/off_stage.h"
#include "game/sharing/show_toast.h"
#include "platform/headless/input_script.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;
namespace fs = std::filesystem;

struct Screen {
    int w, h;
    float dpi;
};

std::string Name(const Screen& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }
void PrintTo(const Screen& s, std::ostream* os) { *os << Name(s) << " at " << s.dpi << " dpi"; }

// The game's own scenes (the scene list), then the other scene files beside them.
std::vector<std::string> SceneFiles() {
    std::vector<std::string> out;
    std::set<std::string> game;
    nlohmann::json list = nlohmann::json::parse(std::ifstream(DULCINO_SOURCE_DIR "/assets/scenes/scenes.json"));
    for (auto& n : list["scenes"]) {
        out.push_back(n.get<std::string>());
        game.insert(out.back());
    }
    std::vector<std::string> more;
    for (auto& f : fs::directory_iterator(DULCINO_SOURCE_DIR "/assets/scenes"))
        if (f.path().extension() == ".json" && f.path().stem() != "scenes" && !game.count(f.path().stem().string()))
            more.push_back(f.path().stem().string());
    std::sort(more.begin(), more.end());
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// "CakeMakingScene" -> tests/game/stations/cake_making_playthrough.input
std::string PlaythroughOf(std::string scene) {
    if (scene.size() > 5 && scene.compare(scene.size() - 5, 5, "Scene") == 0) scene.resize(scene.size() - 5);
    std::string snake;
    for (char c : scene) {
        if (std::isupper(static_cast<unsigned char>(c)) && !snake.empty()) snake += '_';
        snake += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::string(DULCINO_SOURCE_DIR "/tests/game/stations/") + snake + "_playthrough.input";
}

Rect Bounds(const DrawCmd& c) {
    float x0 = c.v[0].pos.x, x1 = x0, y0 = c.v[0].pos.y, y1 = y0;
    for (auto& v : c.v) {
        x0 = std::min(x0, v.pos.x);
        x1 = std::max(x1, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        y1 = std::max(y1, v.pos.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// What one frame draws, quad by quad, with the graphic that drew it. `shown` is the part its
// masks let through (a scroll view's viewport): the whole box outside any mask, empty when
// a list has scrolled it out of sight.
struct Quad {
    Graphic* graphic;
    Rect box;
    bool picture;
    Rect shown;
};

class Collect : public DrawVisitor {
public:
    std::vector<Quad> quads;
    void OnGraphic(Graphic& g, const Affine& world, float alpha, bool) override {
        DrawList one;
        g.Draw(one, world, alpha);
        for (auto& c : one.cmds)
            if (c.kind == DrawCmd::Kind::Quad) {
                Rect box = Bounds(c), shown = box;
                for (const Rect& r : clips_) shown = IntersectRects(shown, r);
                quads.push_back({&g, box, c.sprite || c.texture, shown});
            }
    }
    void OnPushClip(const Rect& r) override { clips_.push_back(r); }
    void OnPopClip() override { clips_.pop_back(); }

private:
    std::vector<Rect> clips_;
};

class EightScreens : public test::EngineTest, public testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Settings::Reset();
        Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        // No creatives: an interstitial would cover the scene under test.
        Settings::Override("adsMode", "\"no-fill\"");
        InstallJavaBridge(E(), {.offAndroid = false, .settle = true});
        InstallAds(E(), {.network = nullptr, .settleLoads = true});
        Constants::showAdOnLoad = false;
        Constants::sceneToLoad.clear();
        E().platform().screen = {float(GetParam().w), float(GetParam().h)};
        E().platform().dpi = GetParam().dpi;
    }
    void TearDown() override {
        EngineTest::TearDown();
        Settings::Reset();
        Constants::sceneToLoad.clear();
    }

    Rect ScreenRect() {
        Vec2 lo = E().ScreenToWorld({0, 0}), hi = E().ScreenToWorld(E().platform().ScreenSize());
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    // Things that wait beside the stage: items, and whatever carries an OffStage.
    static bool Waits(const GameObject* g) {
        if (!g->activeInHierarchy()) return false;
        if (auto* i = g->GetComponent<Item>(); i && i->enabled()) return true;
        return g->GetComponent<OffStage>() != nullptr;
    }
    // Whether a waiting thing rests outside the 640 x 960 stage (it has not moved since the last look).
    bool RestsOffStage(const GameObject* g) {
        Vec2 p = g->position().xy();
        auto it = last_.find(g);
        bool resting = it != last_.end() && std::fabs(it->second.x - p.x) < 0.5f && std::fabs(it->second.y - p.y) < 0.5f;
        return resting && (std::fabs(p.x) > 320 || std::fabs(p.y) > 480);
    }
    // The largest subtrees (below the canvas) that stand off the stage with every waiting thing in
    // them resting there: an ingredient with its shelf, not the oven beside which cakes wait.
    struct Tally {
        int waiting = 0;
        bool allOff = true;
    };
    Tally Count(GameObject* g, std::map<GameObject*, Tally>& t) {
        Tally me;
        if (Waits(g)) {
            me.waiting = 1;
            me.allOff = RestsOffStage(g);
        }
        for (GameObject* c : g->children()) {
            Tally k = Count(c, t);
            me.waiting += k.waiting;
            me.allOff = me.allOff && k.allOff;
        }
        return t[g] = me;
    }
    void Groups(GameObject* g, bool isRoot, std::map<GameObject*, Tally>& t, std::vector<GameObject*>& out) {
        const Tally& me = t[g];
        if (me.waiting == 0) return;
        Vec2 p = g->position().xy();
        if (!isRoot && me.allOff && (std::fabs(p.x) > 320 || std::fabs(p.y) > 480)) {
            out.push_back(g);
            return;
        }
        for (GameObject* c : g->children()) Groups(c, false, t, out);
    }

    void Look(const std::string& when) {
        SCOPED_TRACE(when);
        const Rect screen = ScreenRect();
        Collect drawn;
        WalkDrawOrder(E(), drawn);

        // The backdrop: the first picture drawn covers the whole screen.
        auto first = std::find_if(drawn.quads.begin(), drawn.quads.end(), [](const Quad& q) { return q.picture; });
        ASSERT_NE(first, drawn.quads.end());
        EXPECT_LE(first->box.x, screen.x + 0.5f) << first->graphic->gameObject()->Path() << " leaves the left side bare";
        EXPECT_GE(first->box.x + first->box.w, screen.x + screen.w - 0.5f) << first->graphic->gameObject()->Path()
                                                                           << " leaves the right side bare";
        EXPECT_LE(first->box.y, screen.y + 0.5f) << first->graphic->gameObject()->Path() << " leaves the bottom bare";
        EXPECT_GE(first->box.y + first->box.h, screen.y + screen.h - 0.5f) << first->graphic->gameObject()->Path()
                                                                           << " leaves the top bare";

        // Buttons: whole on the screen, as far as they are shown (a list's buttons are shown
        // inside its viewport, which the screen must hold).
        for (const Quad& q : drawn.quads) {
            GameObject* g = q.graphic->gameObject();
            auto* b = g->GetComponent<Button>();
            if (!b || !b->enabled() || q.shown.w <= 0 || q.shown.h <= 0) continue;
            const Rect& r = q.shown;
            EXPECT_TRUE(r.x >= screen.x - 1 && r.y >= screen.y - 1 && r.x + r.w <= screen.x + screen.w + 1 &&
                        r.y + r.h <= screen.y + screen.h + 1)
                << g->Path() << " at (" << r.x << ", " << r.y << ") " << r.w << " x " << r.h << " is not whole on the screen";
        }

        // Nothing resting beside the stage is drawn on the screen.
        std::map<GameObject*, Tally> tally;
        std::vector<GameObject*> groups;
        for (GameObject* r : E().Roots())
            if (r->activeInHierarchy()) {
                Count(r, tally);
                Groups(r, true, tally, groups);
            }
        for (const Quad& q : drawn.quads)
            for (GameObject* grp : groups)
                if (q.graphic->gameObject()->IsChildOf(grp)) {
                    const Rect& r = q.box;
                    bool seen = r.x < screen.x + screen.w - 0.5f && r.x + r.w > screen.x + 0.5f &&
                                r.y < screen.y + screen.h - 0.5f && r.y + r.h > screen.y + 0.5f;
                    EXPECT_FALSE(seen) << q.graphic->gameObject()->Path() << " waits off the stage but is drawn at ("
                                       << r.x << ", " << r.y << ") " << r.w << " x " << r.h;
                }
        last_.clear();
        E().ForEachObject([&](GameObject* g) {
            if (Waits(g)) last_[g] = g->position().xy();
        });
    }

    std::map<const GameObject*, Vec2> last_;
};

TEST_P(EightScreens, EverySceneLooksDesigned) {
    for (const std::string& scene : SceneFiles()) {
        SCOPED_TRACE(scene);
        last_.clear();
        Constants::sceneToLoad.clear();
        LoadScene(scene);
        Step();
        Look("as it opens");
        for (int k = 1; k <= 6 && E().ActiveSceneName() == scene; ++k) {
            RunFor(0.5);
            if (E().ActiveSceneName() == scene) Look("after " + std::to_string(0.5 * k) + " s");
        }

        const std::string input = PlaythroughOf(scene);
        if (!fs::exists(input)) continue;
        // Played on the same clock as a headless run.
        LoadScene(scene);
        last_.clear();
        InputScript script;
        ASSERT_TRUE(script.LoadFile(input)) << input;
        const double start = Now();
        int frame = 0;
        while (E().ActiveSceneName() == scene && Now() - start < script.LastTime() + 2) {
            script.Feed(E(), Now() - start + dt);
            Step();
            if (++frame % 15 == 0) Look("playing, at " + std::to_string(Now() - start) + " s");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EightScreens,
                         testing::Values(Screen{1080, 1920, 440}, Screen{1080, 2400, 400}, Screen{1440, 3200, 515},
                                         Screen{720, 1280, 320}, Screen{768, 1024, 160}, Screen{2048, 1536, 264},
                                         Screen{1280, 800, 160}, Screen{1920, 1080, 96}),
                         [](const testing::TestParamInfo<Screen>& i) { return Name(i.param); });

}  // namespace
}  // namespace dulcino
