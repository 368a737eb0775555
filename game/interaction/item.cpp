/*
 * Carries an item through one gesture, from pick-up to return, and tells the SceneManager object
 * about it. OnPointerDown lifts the item to its root and gives it a sleeping body; OnDrag or a
 * tap's flight wakes that body, and its contacts with listed targets become ItemOnTriggerEnter and
 * ItemOnTriggerExit messages. A station takes the item by clearing canDrag while it is held;
 * otherwise SnapBack returns it and sends ItemReleased. isHoldingItem_, moved_ and flying_ mark
 * how far the gesture has come, and Reset clears all three. Between gestures Animate can play an
 * idle loop that schedules itself.
 */
#include "game/interaction/item.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "game/interaction/drop_target.h"

namespace dulcino {
using namespace dul;

void Item::Awake() {
    Engine& e = Engine::Current();
    sceneManager_ = e.Find("SceneManager");
    if (!sceneManager_)
        LogOnce(LogLevel::Warning, "item-no-scene-manager:" + e.ActiveSceneName(),
                Format("item \"%s\": the scene has no object named \"SceneManager\"; its messages go nowhere",
                       gameObject()->Path().c_str()));
    for (auto* c : gameObject()->children())
        if (c->name == "Shadow") {
            shadow_ = c;
            break;
        }
    // The shadow is the first child by convention; a "Shadow" elsewhere is still this item's.
    Vec2 ap = gameObject()->anchoredPosition();
    // Anchored coordinates, so this is valid only under the same parent; SnapBack and Reset
    // therefore restore the parent before the position.
    startPosition = {ap.x, ap.y, 0};
    startRotation = gameObject()->localEulerAngles;
    startScale = gameObject()->localScale;
    if (auto* img = gameObject()->GetComponent<Image>()) origionalSprite = img->sprite;
    // An item with a collider of its own keeps it; pictureContact_ then stays empty and
    // FitContactToPicture does nothing.
    if (!gameObject()->GetComponent<Collider2D>()) {
        pictureContact_ = gameObject()->AddComponent<BoxCollider2D>();
        FitContactToPicture();
    }
    if (canAnimate) Animate();
}

bool Item::TapToPlaceOn() { return PlayerPrefs().GetInt("TapToPlace", 0) != 0; }

void Item::FitContactToPicture() {
    BoxCollider2D* box = pictureContact_.get();
    Image* img = gameObject()->GetComponent<Image>();
    if (!box || !img) return;
    Rect r = img->PictureRect();
    box->size = {r.w, r.h};
    box->offset = {r.x + r.w / 2, r.y + r.h / 2};
}

bool Item::BodyAwake() const {
    Rigidbody2D* b = rigidBody_.get();
    return b && b->enabled();
}

void Item::WakeBody() {
    if (Rigidbody2D* b = rigidBody_.get()) b->SetEnabled(true);
}

// With a shadow as the first child, the second child holds the picture in front of it, so
// ShowSprite changes that one along with the item's own Image.
Image* Item::FrontImage() const {
    if (!shadow_) return nullptr;
    GameObject* front = gameObject()->GetChild(1);
    return front ? front->GetComponent<Image>() : nullptr;
}

void Item::ShowSprite(const SpritePtr& s) {
    if (auto* img = gameObject()->GetComponent<Image>()) {
        img->SetSprite(s);
        img->SetNativeSize();
    }
    if (Image* front = FrontImage()) {
        front->SetSprite(s);
        front->SetNativeSize();
    }
}

void Item::Send(const char* message, const Value& arg) {
    if (GameObject* sm = sceneManager_.get()) SendMessage(sm, message, arg);
}

void Item::RemoveBody() {
    if (Rigidbody2D* b = rigidBody_.get()) {
        // Off at once, so this frame's physics step already sees the item without it.
        b->SetEnabled(false);
        Engine::Current().Destroy(b);
    }
    // Cleared at once, without waiting for the engine to destroy the body: HasBody must already be
    // false when the lost contacts are reported, and the next pick-up must add a fresh body.
    rigidBody_.reset();
}

// Both halves are needed: the running sequence would keep moving the item under the finger, and a
// pending Animate would build a new one.
void Item::EndIdleCycle() {
    Tweens::Kill(gameObject());
    CancelInvoke("Animate");
}

void Item::OnPointerDown(PointerEventData&) {
    if (!canDrag || flying_) return;
    isHoldingItem_ = true;
    moved_ = false;
    GameObject* go = gameObject();
    if (!useDefaultRotation) go->localEulerAngles = holdRotation;
    go->localScale = useDefaultScale ? startScale : holdScale;
    if (holdSprite) ShowSprite(holdSprite);
    // After the sprite change, so the box matches the picture shown while held.
    FitContactToPicture();
    startParent_ = go->parent();
    siblingIndex_ = go->GetSiblingIndex();
    GameObject* root = go->root();
    if (root != go) {
        go->SetParent(root, true);
        // One place before the last child: with 5 children, the item included, it goes to index 3.
        // Alone under the root, max keeps the index at 0.
        go->SetSiblingIndex(std::max(0, root->childCount() - 2));
    }
    if (!rigidBody_) rigidBody_ = go->AddComponent<Rigidbody2D>();
    // Asleep until the item moves: where it rests it may already overlap its target.
    rigidBody_->SetEnabled(false);
    if (GameObject* s = shadow_.get()) {
        Tweens::Kill(s);
        s->SetActive(false);
    }
    Send("SetSelectedItem", Value(static_cast<Object*>(this)));
    EndIdleCycle();
}

void Item::OnDrag(PointerEventData&) {
    if (!canDrag || !isHoldingItem_) return;
    Engine& e = Engine::Current();
    Vec2 p = e.pointerPosition();
    // Caps the pointer's y at 78% of the screen height: on a screen 1000 high, 900 becomes 780.
    p.y = std::min(p.y, 0.78f * e.platform().ScreenSize().y);
    Vec2 w = e.ScreenToWorld(p);
    gameObject()->SetPosition({w.x, w.y, gameObject()->position().z});
    if (!moved_) {
        moved_ = true;
        WakeBody();
    }
}

void Item::OnPointerUp(PointerEventData&) {
    // A placing flight finishes by itself; removing the body here would leave it nothing to wake
    // on arrival.
    if (flying_) return;
    if (canDrag && isHoldingItem_ && !moved_ && placeOnTap && TapToPlaceOn() && StartPlacing()) return;
    // Runs even when canDrag was cleared in mid-hold: a station that took the item keeps it
    // without a body, and no ItemReleased is sent.
    RemoveBody();
    if (!canDrag || !isHoldingItem_) return;
    SnapBack();
}

bool Item::StartPlacing() {
    Engine& e = Engine::Current();
    GameObject* go = gameObject();
    for (const std::string& name : itemsToInteractWith) {
        GameObject* target = e.Find(name);
        // Names missing from the scene are passed over: with "Bowl" and "Pan" listed and no Bowl
        // present, the item flies to Pan.
        if (!target || target == go) continue;
        Vec2 to = target->position().xy();
        if (auto* dt = target->GetComponent<DropTarget>()) to = dt->CatchCentre();
        // isHoldingItem_ stays true through the flight, so that AfterPlacing can tell whether
        // Reset ended the gesture.
        flying_ = true;
        Ref<Item> self(this);
        flight_ = Tweens::Move(go, {to.x, to.y, go->position().z}, kPlaceSeconds)
                      .SetEase(Ease::OutExpo)
                      .OnComplete([self] {
                          Item* it = self.get();
                          if (!it) return;
                          it->flying_ = false;
                          it->moved_ = true;
                          it->WakeBody();  // the contact comes from this frame's physics step
                          // Leaves time for a physics step to report the contact before
                          // AfterPlacing takes the body away.
                          Tweens::DelayedCall(0.05f, [self] {
                              if (Item* i = self.get()) i->AfterPlacing();
                          }, it);
                      });
        return true;
    }
    return false;
}

void Item::AfterPlacing() {
    if (!isHoldingItem_) return;
    // Taken or not, the body goes now, as a lifted finger would take it.
    RemoveBody();
    // canDrag is false by now if a station accepted the item on contact.
    if (canDrag) SnapBack();
}

void Item::SnapBack() {
    isHoldingItem_ = false;
    GameObject* go = gameObject();
    if (GameObject* p = startParent_.get()) go->SetParent(p, true);
    go->SetAnchoredPosition({startPosition.x, startPosition.y});
    go->localEulerAngles = startRotation;
    go->localScale = startScale;
    go->SetSiblingIndex(siblingIndex_);
    if (GameObject* s = shadow_.get()) s->SetActive(true);
    ShowSprite(origionalSprite);
    Send("ItemReleased", Value(static_cast<Object*>(this)));
    if (canAnimate) Animate();
}

// Puts the item back for a station. Unlike SnapBack it sends no ItemReleased and starts no idle
// cycle, and it leaves canDrag for the caller to set.
void Item::Reset() {
    if (flying_) {
        flight_.Kill();
        flying_ = false;
    }
    // A station that took the item over and put it back has ended the gesture that brought it:
    // a finger still down since then neither carries it on nor lets it go (no moves, no drop
    // sound); the next press picks it up afresh.
    isHoldingItem_ = false;
    moved_ = false;
    RemoveBody();
    GameObject* go = gameObject();
    if (GameObject* p = startParent_.get()) {
        go->SetParent(p, true);
        go->SetSiblingIndex(siblingIndex_);
    }
    go->SetAnchoredPosition({startPosition.x, startPosition.y});
    go->localEulerAngles = startRotation;
    go->localScale = startScale;
    if (GameObject* s = shadow_.get()) s->SetActive(true);
    ShowSprite(origionalSprite);
}

// Makes the present place the one SnapBack and Reset return to; the stored rotation and scale are
// left as they are.
void Item::ResetStartPosition() {
    Vec2 ap = gameObject()->anchoredPosition();
    startPosition = {ap.x, ap.y, 0};
}

void Item::ResetSprite() { ShowSprite(origionalSprite); }

void Item::ResetParent() {
    if (GameObject* p = startParent_.get()) {
        gameObject()->SetParent(p, true);
        gameObject()->SetSiblingIndex(siblingIndex_);
    }
}

void Item::DoAnimate(bool flag) {
    canAnimate = flag;
    if (flag) Animate();
}

// Contacts count only while the item carries its body: taking the body away at let-go or Reset
// makes the physics report the end of every contact it had, and an item put down inside a
// target has not left it.
void Item::OnTriggerEnter2D(Collider2D* other) {
    if (!HasBody()) return;
    GameObject* o = other->gameObject();
    if (std::find(itemsToInteractWith.begin(), itemsToInteractWith.end(), o->name) != itemsToInteractWith.end())
        Send("ItemOnTriggerEnter", Value(static_cast<Object*>(o)));
}

void Item::OnTriggerExit2D(Collider2D* other) {
    if (!HasBody()) return;
    GameObject* o = other->gameObject();
    if (std::find(itemsToInteractWith.begin(), itemsToInteractWith.end(), o->name) != itemsToInteractWith.end())
        Send("ItemOnTriggerExit", Value(static_cast<Object*>(o)));
}

// Builds one idle cycle as a single sequence whose steps are placed by start time, then schedules
// the next. Scales use `a` for both axes, so the rest scale is taken to be uniform: with a = 1 the
// squash is (1.1, 0.9) and the stretch (0.9, 1.1).
void Item::Animate() {
    if (animType == AnimationType::None) return;
    GameObject* go = gameObject();
    // Wave reads the rest scale: its next cycle is built while the last squash still runs, and
    // reading the live scale there would make the item grow a little with every cycle.
    float a = animType == AnimationType::Wave ? startScale.x : go->localScale.x;
    float y0 = go->localPosition().y;
    auto sq = [&](float x, float y) { return Vec3{x, y, 0}; };
    Sequence s = Tweens::Sequence().SetTarget(go);
    s.Insert(2.0f, Tweens::Scale(go, sq(a + 0.1f, a - 0.1f), 0.125f));
    GameObject* sh = shadow_.get();
    if (animType == AnimationType::Scale) {
        s.Insert(2.125f, Tweens::Scale(go, sq(a - 0.1f, a + 0.1f), 0.125f));
        s.Insert(2.35f, Tweens::Scale(go, sq(a, a), 0.15f));
    } else if (animType == AnimationType::Bounce) {
        if (sh) {
            float sy = sh->localPosition().y;
            // The shadow, a child, rises 60 with the item; lowering it by 40 in local units leaves
            // a net rise of about 20 at scale 1.
            s.Insert(2.1f, Tweens::LocalMoveY(sh, sy - 40, 0.1f));
            s.Insert(2.1f, Tweens::Scale(sh, Vec3{0.8f, 0.8f, 0}, 0.1f));
            s.Insert(2.3f, Tweens::LocalMoveY(sh, sy, 0.1f));
            s.Insert(2.3f, Tweens::Scale(sh, Vec3{1, 1, 0}, 0.1f));
        }
        s.Insert(2.1f, Tweens::LocalMoveY(go, y0 + 60, 0.1f));
        s.Insert(2.125f, Tweens::Scale(go, sq(a - 0.1f, a + 0.1f), 0.125f));
        s.Insert(2.3f, Tweens::LocalMoveY(go, y0, 0.1f));
        s.Insert(2.35f, Tweens::Scale(go, sq(a, a), 0.15f));
        s.Insert(2.5f, Tweens::Scale(go, sq(a + 0.1f, a - 0.1f), 0.125f));
        s.Insert(2.625f, Tweens::Scale(go, sq(a - 0.1f, a + 0.1f), 0.125f));
        s.Insert(2.85f, Tweens::Scale(go, sq(a, a), 0.15f));
    } else {  // Wave
        Ref<GameObject> shr(sh);
        if (sh) s.InsertCallback(2.1f, [shr] { if (GameObject* g = shr.get()) g->SetActive(false); });
        s.Insert(2.1f, Tweens::LocalMoveY(go, y0 + 60, 0.1f));
        s.Insert(2.125f, Tweens::Scale(go, sq(a - 0.1f, a + 0.1f), 0.125f));
        s.Insert(2.35f, Tweens::Scale(go, sq(a, a), 0.15f));
        // The last turn starts at 2.375 + 0.15 * 7 = 3.425 and ends at 3.575 with rotation 0,
        // before the squash at 3.7.
        const float rock[8] = {15, 0, -15, 0, 15, 0, -15, 0};
        for (int i = 0; i < 8; ++i)
            s.Insert(2.375f + 0.15f * i, Tweens::LocalRotate(go, Vec3{0, 0, rock[i]}, 0.15f));
        s.Insert(3.7f, Tweens::Scale(go, sq(a - 0.1f, a + 0.1f), 0.125f));
        s.Insert(3.8f, Tweens::LocalMoveY(go, y0, 0.1f));
        s.Insert(3.825f, Tweens::Scale(go, sq(a + 0.1f, a - 0.1f), 0.125f));
        if (sh) s.InsertCallback(3.9f, [shr] { if (GameObject* g = shr.get()) g->SetActive(true); });
        s.Insert(4.05f, Tweens::Scale(go, sq(a, a), 0.15f));
    }
    // Counted from the start of this cycle, whose first motion comes at 2 s. Wave is back down at
    // 3.9 s, so at 4.1 s y0 is read at the rest height; at 2 s the lift of Bounce, due at 2.1 s,
    // is still to come.
    Invoke("Animate", animType == AnimationType::Wave ? 4.1f : 2.0f);
}

DUL_REGISTER(Item) {
    t.field("itemsToInteractWith", &Item::itemsToInteractWith)
        .field("holdRotation", &Item::holdRotation)
        .field("useDefaultRotation", &Item::useDefaultRotation)
        .field("holdScale", &Item::holdScale)
        .field("useDefaultScale", &Item::useDefaultScale)
        .field("holdSprite", &Item::holdSprite)
        .field("canDrag", &Item::canDrag)
        .field("canAnimate", &Item::canAnimate)
        .field("animType", &Item::animType)
        .field("placeOnTap", &Item::placeOnTap)
        .method("EnableDrag", &Item::EnableDrag)
        .method("DoAnimate", &Item::DoAnimate)
        .method("Reset", &Item::Reset)
        .method("ResetStartPosition", &Item::ResetStartPosition)
        .method("ResetSprite", &Item::ResetSprite)
        .method("ResetParent", &Item::ResetParent)
        .method("Animate", &Item::Animate);
}

}  // namespace dulcino
