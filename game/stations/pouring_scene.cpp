#include "game/stations/pouring_scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"

namespace dulcino {
using namespace dul;

namespace {
constexpr Vec2 kPouringPlace{89, 318};  // from the mould's anchored position
constexpr float kTilt = 47, kTiltTime = 0.5f;
constexpr float kPourDelay = 0.9f, kPourTime = 4.5f;
constexpr float kMoldBatterY = 15, kBowlBatterDrop = 39;
constexpr Vec3 kHintFrom{-7, -5, 0}, kFirstHintTo{-5, -5, 0}, kLaterHintTo{-5, 5, 0};
constexpr float kHintDelay = 1;
}  // namespace

void PouringScene::OnStart() {
    ShowBack("MixingScene");
    OfferNext(kFirstHintTo);
}

// The hand points from the bowl to the next mould, and a tap on the bowl (with "Tap to place")
// carries it there: the item flies to the first of its targets, so that one goes first.
void PouringScene::OfferNext(Vec3 hintTo) {
    GameObject* next = NextMold();
    PointHint(bowl.get(), next, kHintFrom, hintTo, kHintDelay);
    Item* item = bowl ? bowl->GetComponent<Item>() : nullptr;
    if (!item || !next) return;
    auto& names = item->itemsToInteractWith;
    if (auto it = std::find(names.begin(), names.end(), next->name); it != names.end())
        std::rotate(names.begin(), it, it + 1);
}

bool PouringScene::Filled(GameObject* mold) const {
    return std::find(filled_.begin(), filled_.end(), Ref<GameObject>(mold)) != filled_.end();
}

// The hints go to the moulds in list order by the count of pours. A mould that was filled out of
// turn is passed over for the first empty one: it takes nothing more, and a child would be shown
// a move that does nothing.
GameObject* PouringScene::NextMold() const {
    if (moldCount >= 0 && moldCount < int(molds.size()))
        if (GameObject* g = molds[size_t(moldCount)].get(); g && !Filled(g)) return g;
    for (auto& m : molds)
        if (GameObject* g = m.get(); g && !Filled(g)) return g;
    return nullptr;
}

// A pour is taken once per drop (the station base): while it runs, the bowl still touching this
// mould, or a second one from its pouring place, starts nothing. A full mould takes no second
// pour, even if something reports it again after its collider has gone.
bool PouringScene::OnDrop(Item* item, GameObject* target) {
    if (target->name.find("Mold") == std::string::npos || Filled(target)) return false;
    PourMixtureInMold(item, target);
    return true;
}

void PouringScene::PourMixtureInMold(Item* item, GameObject* mold) {
    // This mould never starts a pour again.
    if (auto* box = mold->GetComponent<BoxCollider2D>()) {
        box->SetEnabled(false);
        Engine::Current().Destroy(box);
    }
    filled_.emplace_back(mold);
    GameObject* go = item->gameObject();
    go->SetParent(mold->parent(), true);
    GameObject* inside = mold->Find("Mold Inside");
    Ref<GameObject> moldMixture(inside ? inside->GetChild(0) : nullptr);
    go->SetAnchoredPosition(mold->anchoredPosition() + kPouringPlace);
    Ref<Item> held(item);
    Tween tilt = Tweens::Rotate(go, {0, 0, kTilt}, kTiltTime);
    After(tilt, kTiltTime, [held, moldMixture](PouringScene& s) {
        s.StartParticles(held.get());
        Tween rise = Tweens::LocalMoveY(moldMixture.get(), kMoldBatterY, kPourTime)
                         .SetDelay(kPourDelay)
                         .OnStart(s.Later([](PouringScene& s2) {
                             if (GameObject* b = s2.bowlMixture.get())
                                 Tweens::LocalMoveY(b, b->anchoredPosition().y - kBowlBatterDrop, kPourTime);
                         }));
        s.Play(s.pouringSound, kPourDelay);
        s.After(rise, kPourDelay + kPourTime, [held](PouringScene& s2) { s2.EndPour(held.get()); });
    });
}

void PouringScene::EndPour(Item* item) {
    if (item) {
        item->Reset();
        item->canDrag = true;
    }
    ++moldCount;
    EndStep();
    if (moldCount >= int(molds.size())) {
        ShowNextButton();
        return;
    }
    OfferNext(kLaterHintTo);
}

void PouringScene::ShowNextButton() { ShowNext("BakingScene", true); }

DUL_REGISTER(PouringScene) {
    t.base("Station")
        .field("bowl", &PouringScene::bowl)
        .field("molds", &PouringScene::molds)
        .field("bowlMixture", &PouringScene::bowlMixture)
        .field("pouringSound", &PouringScene::pouringSound);
}

}  // namespace dulcino
