#include "engine/render/draw_order.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/render/canvas_group.h"
#include "engine/render/draw_layer.h"
#include "engine/render/rect_mask_2d.h"

namespace dul {

DUL_REGISTER(CanvasGroup) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

DUL_REGISTER(RectMask2D) {}

DUL_REGISTER(DrawLayer) { t.field("order", &DrawLayer::order); }

bool CanvasGroup::IsInteractable(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent()) {
        bool stop = false;
        for (auto& c : g->components()) {
            auto* cg = dynamic_cast<const CanvasGroup*>(c.get());
            if (!cg || !cg->enabled()) continue;
            if (!cg->interactable) return false;
            stop |= cg->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1;
    for (const GameObject* g = go; g; g = g->parent()) {
        bool stop = false;
        for (auto& c : g->components()) {
            auto* cg = dynamic_cast<const CanvasGroup*>(c.get());
            if (!cg || !cg->enabled()) continue;
            a *= cg->alpha;
            stop |= cg->ignoreParentGroups;
        }
        if (stop) break;
    }
    return a;
}

Rect RectMask2D::CanvasRect(const GameObject* go, const Affine& world) { return world.Bounds(go->localRect()); }

Rect IntersectRects(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

namespace {
// A subtree set aside for a higher layer, with what it inherits from above.
struct Deferred {
    GameObject* g;
    Affine parentWorld;
    float alpha;
    bool blocks;
    std::vector<Rect> clips;  // the masks above it, outermost first
    int order;
    size_t seq;
};

struct Walker {
    const Engine& e;
    DrawVisitor& v;
    std::vector<Rect> clips;
    std::vector<Deferred> deferred;
    int layer = 0;  // the order being drawn
    size_t seq = 0;

    void Walk(GameObject* g, const Affine& parentWorld, float alpha, bool blocks, bool layerRoot = false) {
        // What is destroyed this frame is neither drawn nor hit: a list refilled in this frame shows
        // only its new children.
        if (!g->activeSelf() || g->IsDestroyed() || e.DestroyPending(g)) return;
        const float parentAlpha = alpha;
        const bool parentBlocks = blocks;
        const auto& comps = g->components();
        bool mask = false;
        for (auto& c : comps) {
            if (!c->enabled()) continue;
            if (auto* cg = dynamic_cast<CanvasGroup*>(c.get())) {
                if (cg->ignoreParentGroups) {
                    alpha = cg->alpha;
                    blocks = cg->blocksRaycasts;
                } else {
                    alpha *= cg->alpha;
                    blocks = blocks && cg->blocksRaycasts;
                }
            } else if (dynamic_cast<RectMask2D*>(c.get())) {
                mask = true;
            } else if (auto* l = dynamic_cast<DrawLayer*>(c.get()); l && !layerRoot && l->order > layer) {
                deferred.push_back({g, parentWorld, parentAlpha, parentBlocks, clips, l->order, seq++});
                return;
            }
        }
        Affine world = parentWorld * g->LocalMatrix();
        // Index loops: a graphic's Draw must not change the hierarchy, but stay safe if it adds to it.
        for (size_t i = 0; i < comps.size(); ++i)
            if (auto* gr = dynamic_cast<Graphic*>(comps[i].get()); gr && gr->enabled())
                v.OnGraphic(*gr, world, alpha, blocks);
        if (mask) {
            Rect r = RectMask2D::CanvasRect(g, world);
            v.OnPushClip(r);
            clips.push_back(r);
        }
        const auto& kids = g->children();
        for (size_t i = 0; i < kids.size(); ++i) Walk(kids[i], world, alpha, blocks);
        if (mask) {
            v.OnPopClip();
            clips.pop_back();
        }
    }

    // The lifted subtrees, lowest order first, each order in hierarchy order; a layer inside a
    // lifted subtree waits for its own turn.
    void WalkDeferred() {
        while (!deferred.empty()) {
            auto next = std::min_element(deferred.begin(), deferred.end(), [](const Deferred& a, const Deferred& b) {
                return a.order != b.order ? a.order < b.order : a.seq < b.seq;
            });
            Deferred d = std::move(*next);
            deferred.erase(next);
            layer = std::max(layer, d.order);
            for (const Rect& r : d.clips) v.OnPushClip(r);
            clips = d.clips;
            Walk(d.g, d.parentWorld, d.alpha, d.blocks, true);
            for (size_t i = 0; i < d.clips.size(); ++i) v.OnPopClip();
            clips.clear();
        }
    }
};
}  // namespace

void WalkDrawOrder(const Engine& e, DrawVisitor& v, RootSet set) {
    const auto& roots = e.Roots();
    for (int pass = 0; pass < 2; ++pass) {
        bool above = pass == 1;
        if ((above && set == RootSet::UnderOverlays) || (!above && set == RootSet::AboveOverlays)) continue;
        Walker w{e, v, {}, {}, 0, 0};
        for (size_t i = 0; i < roots.size(); ++i) {
            // Carried across a scene load outside any canvas: not part of what the scene shows.
            if (roots[i]->dontDestroyOnLoad && !roots[i]->isCanvas) continue;
            if (roots[i]->aboveOverlays == above) w.Walk(roots[i], Affine{}, 1.f, true);
        }
        w.WalkDeferred();
    }
}

}  // namespace dul
