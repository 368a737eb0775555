/*
 * Plays one short scene per drop: a picked-up item that touches a target hops there, tilts and
 * goes back, and the hint hand is offered again. Item sends its messages in order, so
 * SetSelectedItem has stored the item before ItemOnTriggerEnter, which receives only the target.
 * stepRunning_ blocks further contacts until the closing tween has reset the item.
 */
#include "game/playground/playground_scene.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"

namespace dulcino {
using namespace dul;

void PlaygroundScene::Start() {
    sfx_ = Sfx::Find();
    OfferHint();
}

void PlaygroundScene::OfferHint() {
    Help* h = help.get();
    GameObject* b = bowl.get();
    if (!h || !b || items.empty() || !items[0]) return;
    // World positions; the hand aims 5 left of and 5 above the bowl's position and starts after
    // 0.5 s.
    h->ShowHelp(items[0]->position(), b->position() + Vec3{-5, 5, 0}, 0.5f, false);
}

void PlaygroundScene::SetSelectedItem(Item* item) {
    selected_ = item;
    if (Help* h = help.get()) h->StopHelp();
    if (sfx_) sfx_->PlaySoundEffect(pickSound);
    LogInfo("Playground: picked up " + item->gameObject()->name);
}

void PlaygroundScene::ItemReleased(Item* item) {
    if (sfx_) sfx_->PlaySoundEffect(dropSound);
    LogInfo("Playground: let go of " + item->gameObject()->name);
}

void PlaygroundScene::ItemOnTriggerEnter(GameObject* other) {
    Item* item = selected_.get();
    if (!item || stepRunning_) return;  // one step per drop
    stepRunning_ = true;
    // Tells Item that it was taken: letting go now drops the body but does not snap the item back
    // in the middle of the step.
    item->canDrag = false;
    LogInfo("Playground: " + item->gameObject()->name + " dropped on " + other->name);
    if (sfx_) sfx_->PlaySoundEffect(inSound);
    GameObject* go = item->gameObject();
    Ref<Item> ri(item);
    Ref<PlaygroundScene> self(this);
    Tweens::Move(go, other->position() + Vec3{0, 60, 0}, 0.35f).SetEase(Ease::OutBack);
    // The tilt waits for the 0.35 s hop, then goes to 30 degrees and back at 0.3 s each way, so
    // the item returns about 0.95 s after contact.
    Tweens::Rotate(go, Vec3{0, 0, 30}, 0.3f).SetDelay(0.35f).SetLoops(2, LoopType::Yoyo).OnComplete([ri, self] {
        Item* it = ri.get();
        PlaygroundScene* s = self.get();
        if (!it || !s) return;
        it->Reset();
        it->canDrag = true;
        s->stepRunning_ = false;
        LogInfo("Playground: " + it->gameObject()->name + " is back");
        s->OfferHint();
    });
}

void PlaygroundScene::ItemOnTriggerExit(GameObject*) {}

DUL_REGISTER(PlaygroundScene) {
    t.field("bowl", &PlaygroundScene::bowl)
        .field("help", &PlaygroundScene::help)
        .field("items", &PlaygroundScene::items)
        .field("pickSound", &PlaygroundScene::pickSound)
        .field("dropSound", &PlaygroundScene::dropSound)
        .field("inSound", &PlaygroundScene::inSound)
        .method("SetSelectedItem", &PlaygroundScene::SetSelectedItem)
        .method("ItemReleased", &PlaygroundScene::ItemReleased)
        .method("ItemOnTriggerEnter", &PlaygroundScene::ItemOnTriggerEnter)
        .method("ItemOnTriggerExit", &PlaygroundScene::ItemOnTriggerExit)
        .method("OfferHint", &PlaygroundScene::OfferHint);
}

}  // namespace dulcino
