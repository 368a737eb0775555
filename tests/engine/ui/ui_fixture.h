#pragma once
#include <functional>
#include <string>

#include "tests/support/fixture.h"

namespace dul::test {

// Runs `f` once from its first frame update: a change made in the middle of a frame, as game
// code makes it.
class DuringFrame : public Component {
public:
    std::function<void()> f;
    void Update() override {
        if (auto g = std::move(f)) {
            f = nullptr;
            g();
        }
    }
};

// The headless engine on its default 540 × 960 screen (0.84375 pixels per canvas unit, so
// pixel and canvas distances differ), with scenes that must load without a data error.
class UiTest : public EngineTest {
protected:
    void Load(const std::string& json) {
        trace->Clear();
        LoadJson("Ui", json);
        for (auto& line : LogLines(*trace)) ADD_FAILURE() << "scene data error: " << line;
    }
    // A change made during the next frame's updates, then that frame.
    void StepWith(std::function<void()> f) {
        GameObject* host = E().CreateObject("DuringFrame");
        host->AddComponent<DuringFrame>()->f = std::move(f);
        Step();
        E().Destroy(host);
    }
    // A child's rect in its parent's local units, unscaled.
    static Rect InParent(const GameObject* g) {
        Rect r = g->localRect();
        Vec3 p = g->localPosition();
        return {p.x + r.x, p.y + r.y, r.w, r.h};
    }
    float Scale() { return E().CanvasScale(); }
};

}  // namespace dul::test
