#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/core/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/interaction/item.h"
#include "game/shell/constants.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// A finger-sized target on a phone is 48 dp (about 9 mm).
constexpr float kMinDp = 48;

struct Screen {
    const char* name;
    Vec2 px;
    float dpi;
};
const Screen kScreens[] = {
    {"phone 9:16 420 dpi", {1080, 1920}, 420}, {"phone 9:16 480 dpi", {1080, 1920}, 480},
    {"phone 9:20 480 dpi", {1080, 2400}, 480}, {"tablet 3:4 160 dpi", {768, 1024}, 160},
    {"tablet 16:10 160 dpi", {1280, 800}, 160}, {"tablet 16:10 320 dpi", {1600, 2560}, 320},
};

// An empty rect (no width and no height) adds nothing.
Rect Union(const Rect& a, const Rect& b) {
    if (a.w <= 0 && a.h <= 0) return b;
    if (b.w <= 0 && b.h <= 0) return a;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool HandlesTouch(const GameObject* g) { return g->GetComponent<Button>() || g->GetComponent<Item>(); }

// Where a touch reaches the button or item on `go`, in canvas units: the hit areas of the
// graphics on it and below it that pass their touches up to it (a child that is a button or an
// item of its own keeps them). `padded` false leaves the images' touch padding out.
Rect TouchArea(const GameObject* go, bool padded, bool top = true) {
    Rect area{};
    if (!top && HandlesTouch(go)) return area;
    for (auto& c : go->components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->raycastTarget || !g->enabled()) continue;
        auto* img = dynamic_cast<const Image*>(g);
        Rect r = padded || !img ? g->HitRect() : img->Graphic::HitRect();
        area = Union(area, go->WorldMatrix().Bounds(r));
    }
    for (auto* ch : go->children()) {
        area = Union(area, TouchArea(ch, padded, false));
    }
    return area;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class TouchAreas : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Settings::Reset();
        Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        Settings::Override("adsMode", "\"no-fill\"");
    }
    void TearDown() override {
        EngineTest::TearDown();
        Settings::Reset();
        Constants::sceneToLoad.clear();
        Constants::showAdOnLoad = false;
    }
};

// Every button and item of every scene of the game's list, shown or not yet shown, takes a touch
// of at least 48 dp each way on phones and tablets, and no touch padding reaches over a
// neighbour's picture. New scenes join through the scene list.
TEST_F(TouchAreas, EveryButtonAndItemIsAtLeast48DpOnSixScreens) {
    std::vector<std::string> scenes = E().SceneList();
    ASSERT_FALSE(scenes.empty());
    for (const Screen& s : kScreens) {
        E().platform().screen = s.px;
        E().platform().dpi = s.dpi;
        const float dpPerUnit = E().CanvasScale() * 160 / s.dpi;
        for (const std::string& scene : scenes) {
            SCOPED_TRACE(std::string(s.name) + ", " + scene);
            LoadScene(scene);
            Step(2);
            std::vector<GameObject*> all;
            E().ForEachObject([&](GameObject* g) {
                if (HandlesTouch(g)) all.push_back(g);
            });
            for (GameObject* g : all) {
                Rect r = TouchArea(g, true);
                float w = r.w * dpPerUnit, h = r.h * dpPerUnit;
                EXPECT_GE(std::min(w, h), kMinDp) << g->Path() << " takes " << w << " x " << h << " dp";
            }
            // Padding makes a target bigger than its picture, never bigger into a neighbour.
            for (size_t i = 0; i < all.size(); ++i)
                for (size_t j = i + 1; j < all.size(); ++j) {
                    GameObject *a = all[i], *b = all[j];
                    if (a->parent() != b->parent()) continue;
                    if (Overlap(TouchArea(a, true), TouchArea(b, true)) && !Overlap(TouchArea(a, false), TouchArea(b, false)))
                        ADD_FAILURE() << "the touch padding of " << a->Path() << " overlaps " << b->Path();
                }
        }
    }
}

}  // namespace
}  // namespace dulcino
