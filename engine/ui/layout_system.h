#pragma once
#include <vector>

#include "engine/core/engine.h"

namespace dul {

class LayoutGroup;
class ScrollRect;

// The engine's layout phase for UI (after updates, tweens and physics, before drawing): lays out
// every enabled layout group whose children or rect changed, innermost first and again until
// nothing moves, then steps the scroll views. Installed by the first group or scroll view that is
// enabled; one per engine.
class LayoutSystem {
public:
    static LayoutSystem& Install(Engine& e);
    static LayoutSystem* Of(Engine& e);
    explicit LayoutSystem(Engine& e) : engine_(e) {}

    void Add(LayoutGroup* g);
    void Remove(LayoutGroup* g);
    void Add(ScrollRect* s);
    void Remove(ScrollRect* s);

    // Brings every layout up to date now (a scroll view reads its content's size this way).
    void RebuildLayouts();
    void Process();

private:
    Engine& engine_;
    std::vector<Ref<LayoutGroup>> groups_;
    std::vector<Ref<ScrollRect>> scrolls_;
    // Scratch lists kept between frames.
    std::vector<std::pair<int, LayoutGroup*>> live_;
    std::vector<Ref<ScrollRect>> stepping_;
    bool rebuilding_ = false;
};

// RebuildLayouts on the current engine, if it has layouts.
void RebuildLayoutsNow();

}  // namespace dul
