#include "engine/ui/layout_system.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"

namespace dul {
namespace {
int Depth(const GameObject* g) {
    int d = 0;
    for (; g; g = g->parent()) ++d;
    return d;
}

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* p) {
    Ref<T> r(p);
    if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}
}  // namespace

LayoutSystem& LayoutSystem::Install(Engine& e) {
    if (LayoutSystem* ls = e.FindService<LayoutSystem>()) return *ls;
    LayoutSystem& ls = e.AddService<LayoutSystem>(e);
    e.AddSystem(Phase::Layout, [&ls] { ls.Process(); });
    return ls;
}

LayoutSystem* LayoutSystem::Of(Engine& e) { return e.FindService<LayoutSystem>(); }

void LayoutSystem::Add(LayoutGroup* g) { AddOnce(groups_, g); }
void LayoutSystem::Remove(LayoutGroup* g) { std::erase(groups_, Ref<LayoutGroup>(g)); }
void LayoutSystem::Add(ScrollRect* s) { AddOnce(scrolls_, s); }
void LayoutSystem::Remove(ScrollRect* s) { std::erase(scrolls_, Ref<ScrollRect>(s)); }

void LayoutSystem::RebuildLayouts() {
    if (rebuilding_) return;
    rebuilding_ = true;
    std::erase_if(groups_, [](const Ref<LayoutGroup>& r) { return !r.get(); });
    // Innermost first, so a group that fits its children is sized before its parent places it;
    // a parent that then sizes a child group makes that one change again in the next pass.
    for (int pass = 0; pass < 4; ++pass) {
        auto& live = live_;
        live.clear();
        for (auto& r : groups_)
            if (LayoutGroup* g = r.get(); g && g->isActiveAndEnabled() && !engine_.DestroyPending(g->gameObject()))
                live.emplace_back(Depth(g->gameObject()), g);
        std::sort(live.begin(), live.end(), [](auto& a, auto& b) { return a.first > b.first; });
        bool changed = false;
        for (auto& [depth, g] : live) changed |= g->Refresh();
        if (!changed) break;
    }
    rebuilding_ = false;
}

void LayoutSystem::Process() {
    RebuildLayouts();
    std::erase_if(scrolls_, [](const Ref<ScrollRect>& r) { return !r.get(); });
    const TimeState& t = engine_.time();
    stepping_.assign(scrolls_.begin(), scrolls_.end());  // a value-changed listener may add or remove scroll views
    for (auto& r : stepping_)
        if (ScrollRect* s = r.get(); s && s->isActiveAndEnabled()) s->Advance(t.unscaledDeltaTime, t.deltaTime);
    // A listener may have changed what the layouts hold.
    RebuildLayouts();
}

void RebuildLayoutsNow() {
    if (!Engine::HasCurrent()) return;
    if (auto* ls = LayoutSystem::Of(Engine::Current())) ls->RebuildLayouts();
}

}  // namespace dul
