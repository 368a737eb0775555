/*
 * Leads the player through the ingredients list in order, keeping the place in currentIngNum.
 * ShowNextIngredients slides a pair in and ShowIngredientHelp makes one of the two draggable; a
 * drop then reaches OnDrop, which picks a step by the object's name. The step animates the
 * ingredient and the bowl's contents, and ends in EnableNextItem, directly or through Finish,
 * which offers the second of the pair, changes pairs or shows the next button. Nothing else moves
 * currentIngNum on, so a step has to reach EnableNextItem once, or the station stops there.
 */
#include "game/stations/cake_making_scene.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "game/shell/off_stage.h"

namespace dulcino {
using namespace dul;

namespace {
// Hint offsets: from just beside the ingredient to just inside the bowl's rim.
constexpr Vec3 kHintFrom{-7, -5, 0};
constexpr Vec3 kHintTo{-5, 5, 0};
// Where a pair stands on the counter, and where it waits off it.
constexpr float kRightX = 169, kLeftX = -153, kOffRightX = 470, kOffLeftX = -470;
}  // namespace

// The first pair comes straight in, as there is none to clear away. The index is set first because
// ShowNextIngredients reads it: 0 brings in entries 0 and 1.
void CakeMakingScene::OnStart() {
    currentIngNum = 0;
    ShowNextIngredients();
}

// Null for any index outside the list. The negative test comes before the cast to size_t, which
// would turn -1 into a huge number.
GameObject* CakeMakingScene::Ingredient(int index) const {
    if (index < 0 || index >= int(ingredients.size())) return nullptr;
    return ingredients[size_t(index)].get();
}

// ---- a drop in the bowl (the item lists only the bowl, so the target needs no test)

bool CakeMakingScene::OnDrop(Item* item, GameObject*) {
    // The names are compared exactly, spelling and spaces included, so an object renamed in the
    // scene needs the same change here. Each step works on selectedItem, not on the item passed to
    // OnDrop, so the two have to be the same piece.
    static const std::pair<const char*, void (CakeMakingScene::*)()> kSteps[] = {
        {"Flour", &CakeMakingScene::PutFlour},    {"Sugar Spoon", &CakeMakingScene::PutSugar},
        {"Salt", &CakeMakingScene::PutSalt},      {"Baking Powder Spoon", &CakeMakingScene::PutBakingPowder},
        {"Milk Jug", &CakeMakingScene::PourMilk}, {"Egg", &CakeMakingScene::PutEgg},
        {"Butter", &CakeMakingScene::PutButter},  {"Vanila Essence", &CakeMakingScene::PourEssence},
    };
    // A reference into the object, which PutEgg hands to Destroy: it is read only before the step
    // runs.
    const std::string& name = item->gameObject()->name;
    void (CakeMakingScene::*step)() = nullptr;
    for (auto& [n, s] : kSteps)
        if (name == n) {
            step = s;
            break;
        }
    // An unlisted name starts no step and leaves currentIngNum alone, so the offered ingredient
    // stays the current one.
    if (!step) return false;
    (this->*step)();
    return true;
}

// ---- the steps (times from the drop)

void CakeMakingScene::Finish(Item* item) {
    // The item may have gone while its animation ran. The station still moves on then, so a lost
    // item can't hold it up.
    if (item) item->Reset();
    EnableNextItem();
}

// Tilts the bag, then raises the flour in the bowl. The inner wait starts when the 0.5 s tilt is
// over, so Finish comes 5.9 s after the drop.
void CakeMakingScene::PutFlour() {
    Item* item = selectedItem.get();
    GameObject* go = item->gameObject();
    go->SetAnchoredPosition({31, ingYPosOffset + 130});
    Ref<Item> ri(item);
    Tweens::Rotate(go, {0, 0, 127}, 0.5f).OnComplete(Later([ri](CakeMakingScene& s) {
        s.StartParticles(ri.get());
        s.Play(s.flourSound, 0.9f);
        // 5.4 is the tween's 0.9 s delay plus its 4.5 s length: a change to either belongs in both
        // places. The other steps pair their numbers the same way.
        s.After(Tweens::LocalMoveY(s.flour.get(), -131, 4.5f).SetDelay(0.9f), 5.4f,
                [ri](CakeMakingScene& s2) { s2.Finish(ri.get()); });
    }));
}

void CakeMakingScene::PutSugar() {
    Item* item = selectedItem.get();
    GameObject* go = item->gameObject();
    go->SetAnchoredPosition({64, ingYPosOffset + 95});
    StartParticles(item);
    // The heap on the spoon is child 0. It shrinks to nothing over 2.5 s while the sugar in the
    // bowl rises from 0.7 s to 3.2 s, so one seems to become the other.
    if (GameObject* onSpoon = go->GetChild(0)) Tweens::Scale(onSpoon, Vec3{0, 0, 0}, 2.5f);
    Ref<Item> ri(item);
    After(Tweens::LocalMoveY(sugar.get(), -153, 2.5f).SetDelay(0.7f), 3.2f,
          [ri](CakeMakingScene& s) { s.Finish(ri.get()); });
    Play(sugarSound, 0.6f);
}

// Two sequences run side by side from the drop: motion moves the shaker, and actions holds the
// particles, sounds and ending at fixed times. They are linked only by their numbers, so a change
// to the motion's lengths means moving the callbacks too.
void CakeMakingScene::PutSalt() {
    Item* item = selectedItem.get();
    GameObject* go = item->gameObject();
    float p = ingYPosOffset + 63.5f;
    Sequence motion = Tweens::Sequence().SetTarget(go);
    motion.Append(Tweens::LocalMove(go, {-180, p, 0}, 0.25f));
    motion.AppendInterval(0.1f);
    motion.Append(Tweens::Rotate(go, {0, 0, -123}, 0.45f));
    motion.AppendInterval(0.1f);
    // The lead-in takes 0.25 + 0.1 + 0.45 + 0.1 = 0.9 s, so the two shakes run from 0.9 to 1.4 s
    // and from 1.4 to 1.9 s. The callbacks at 1.1 and 1.6 s each fall 0.2 s into a shake, near the
    // end of the down stroke.
    for (int i = 0; i < 2; ++i) {
        motion.Append(Tweens::LocalMove(go, {-144, p - 23, 0}, 0.25f));
        motion.Append(Tweens::LocalMove(go, {-180, p, 0}, 0.25f));
    }
    Ref<Item> ri(item);
    Sequence actions = Tweens::Sequence().SetTarget(gameObject());
    actions.InsertCallback(1.1f, Later([ri](CakeMakingScene& s) {
                               s.StartParticles(ri.get());
                               s.Play(s.saltSound);
                           }));
    actions.InsertCallback(1.6f, Later([ri](CakeMakingScene& s) {
                               s.StartParticles(ri.get());
                               s.Play(s.saltSound);
                               if (GameObject* in = s.salt.get()) {
                                   // The salt in the bowl appears with the second shake only, and
                                   // is switched on before it grows.
                                   in->SetActive(true);
                                   Tweens::Scale(in, Vec3{1, 1, 1}, 0.55f);
                               }
                           }));
    // Finish is split in two here: the shaker goes back at 2.7 s, 0.8 s after its last move, and
    // the next ingredient is offered at 3.8 s.
    actions.InsertCallback(2.7f, [ri] {
        if (Item* it = ri.get()) it->Reset();
    });
    actions.InsertCallback(3.8f, Later([](CakeMakingScene& s) { s.EnableNextItem(); }));
}

void CakeMakingScene::PutBakingPowder() {
    Item* item = selectedItem.get();
    GameObject* go = item->gameObject();
    go->SetAnchoredPosition({-64, ingYPosOffset + 95});
    StartParticles(item);
    if (GameObject* onSpoon = go->GetChild(0)) Tweens::Scale(onSpoon, Vec3{0, 0, 0}, 2.5f);
    Ref<Item> ri(item);
    // The powder in the bowl grows to full scale instead of rising as the sugar does; the timing
    // is the same, 0.7 + 2.5 = 3.2 s.
    After(Tweens::Scale(bakingPowder.get(), Vec3{1, 1, 1}, 2.5f).SetDelay(0.7f), 3.2f,
          [ri](CakeMakingScene& s) { s.Finish(ri.get()); });
    Play(bakingPowderSound, 0.6f);
}

void CakeMakingScene::PourMilk() {
    Item* item = selectedItem.get();
    GameObject* go = item->gameObject();
    go->SetAnchoredPosition({135, ingYPosOffset + 150});
    Ref<Item> ri(item);
    // The pour starts once the jug is tilted, so the step lasts 0.5 + 4.4 = 4.9 s.
    Tweens::Rotate(go, {0, 0, 70}, 0.5f).OnComplete(Later([ri](CakeMakingScene& s) {
        s.StartParticles(ri.get());
        s.After(Tweens::Scale(s.milk.get(), Vec3{1, 1, 1}, 3.5f).SetDelay(0.9f), 4.4f,
                [ri](CakeMakingScene& s2) { s2.Finish(ri.get()); });
        s.Play(s.milkPourSound, 0.9f);
    }));
}

// One ingredients entry holds all the eggs, so this step runs three times before currentIngNum
// moves. eggsCount is 0, 1 and 2 at the three drops and picks the broken egg to show. A dropped
// egg is destroyed, not sent back, so Finish isn't used.
void CakeMakingScene::PutEgg() {
    Ref<GameObject> shelf(Ingredient(currentIngNum));
    if (Item* egg = selectedItem.get()) Engine::Current().Destroy(egg->gameObject());
    selectedItem.reset();
    GameObject* broken = eggsCount < int(eggs.size()) ? eggs[size_t(eggsCount)].get() : nullptr;
    Tween frames;
    if (broken) {
        broken->SetActive(true);
        if (Image* img = broken->GetComponent<Image>()) frames = Tweens::SpriteFrames(img, eggAnim, 0.25f);
    }
    Play(eggSound);
    After(frames, 0.25f * float(eggAnim.size()), [shelf](CakeMakingScene& s) {
        // Still 2 from the second egg, so this is the third: EnableNextItem ends the step and
        // leaves the entry. The first two end their step below and offer another egg from the same
        // entry.
        if (s.eggsCount == 2) {
            s.EnableNextItem();
            return;
        }
        ++s.eggsCount;
        s.EndStep();
        GameObject* sh = shelf.get();
        // The last child is taken, as ShowIngredientHelp takes the last item found, so the eggs go
        // from the end of the list forwards.
        GameObject* next = sh ? sh->GetChild(sh->childCount() - 1) : nullptr;
        Item* egg = next ? next->GetComponent<Item>() : nullptr;
        if (!egg) return;
        s.PointAt(next);
        egg->canDrag = true;
        egg->DoAnimate(true);
    });
}

void CakeMakingScene::PutButter() {
    Item* item = selectedItem.get();
    GameObject* go = item->gameObject();
    go->SetAnchoredPosition({202, ingYPosOffset + 12});
    butterPiecesShown_ = 0;
    Ref<Item> ri(item);
    Tweens::Rotate(go, {0, 0, 44.5f}, 0.35f).OnComplete(Later([ri](CakeMakingScene& s) {
        s.Play(s.butterSound, 0.5f);
        Item* it = ri.get();
        if (!it) return;
        GameObject* g = it->gameObject();
        // The slices are the children after the shadow and the front image, the last one first.
        // Each slides to the same spot in the bowl; on its way it goes in behind the bowl's front
        // rim (among the bowl's contents), not over it.
        std::vector<Ref<GameObject>> slices;
        // Gathered before any slice moves: SetParent takes slices out of this object and would
        // shift the indexes of a loop still running.
        for (int i = g->childCount() - 1; i >= 2; --i) slices.emplace_back(g->GetChild(i));
        // Worked out after the tilt, in world space, so the spot stays put for all the slices even
        // when they change parent.
        const Vec2 into = g->TransformPoint({-195, 14});
        GameObject* pieces = s.butter.get();
        Ref<GameObject> behindRim(pieces ? pieces->parent() : nullptr);
        float delay = 0.1f;
        for (Ref<GameObject>& slice : slices) {
            GameObject* sl = slice.get();
            Tweens::Move(sl, {into.x, into.y, sl->position().z}, 0.45f)
                .SetDelay(delay)
                .OnStart([slice, behindRim] {
                    GameObject* piece = slice.get();
                    GameObject* contents = behindRim.get();
                    if (piece && contents) piece->SetParent(contents, true);
                })
                .OnComplete(s.Later([slice](CakeMakingScene& s2) {
                    if (GameObject* sl = slice.get()) sl->SetActive(false);
                    GameObject* pieces = s2.butter.get();
                    // Each arriving slice is swapped for the next piece in the bowl. The count
                    // starts at 0 for each drop, and slices beyond the number of pieces just
                    // vanish.
                    if (pieces && s2.butterPiecesShown_ < pieces->childCount())
                        pieces->GetChild(s2.butterPiecesShown_++)->SetActive(true);
                }));
            delay += 0.15f;
        }
    }));
    // Counted from the drop, not from the tilt. Three slices start at 0.45, 0.6 and 0.75 s and the
    // last lands at 1.2 s, in time; a fourth would land at 1.35 s, after the butter is sent back.
    After(1.3f, [ri](CakeMakingScene& s) { s.Finish(ri.get()); });
}

void CakeMakingScene::PourEssence() {
    Item* item = selectedItem.get();
    GameObject* go = item->gameObject();
    go->SetAnchoredPosition({59, ingYPosOffset + 147});
    Ref<Item> ri(item);
    Tweens::Rotate(go, {0, 0, 113}, 0.5f).OnComplete(Later([ri](CakeMakingScene& s) {
        s.StartParticles(ri.get());
        s.After(Tweens::Scale(s.vanillaEssence.get(), Vec3{1, 1, 1}, 3.5f).SetDelay(0.9f), 4.4f,
                [ri](CakeMakingScene& s2) { s2.Finish(ri.get()); });
        s.Play(s.essenceSound, 0.9f);
    }));
}

// ---- offering, pairs, the end

void CakeMakingScene::PointAt(GameObject* from) { PointHint(from, bowl.get(), kHintFrom, kHintTo); }

void CakeMakingScene::ShowIngredientHelp() {
    GameObject* entry = Ingredient(currentIngNum);
    if (!entry) return;
    PointAt(entry);
    Item* item = entry->GetComponent<Item>();
    if (!item) {
        // An entry that is only a holder, such as the one with the eggs, has its items below it.
        std::vector<Item*> all;
        entry->GetComponentsInChildren(all, true);
        if (!all.empty()) item = all.back();
    }
    if (!item) return;
    item->canDrag = true;
    item->DoAnimate(true);
    // Runs after the slide in has ended, so the start position is the place on the counter, not
    // the one off it.
    item->ResetStartPosition();
}

void CakeMakingScene::EnableNextItem() {
    EndStep();
    // The size is made an int before 1 is taken off, so an empty list gives -1 and goes straight
    // to the next button instead of wrapping round.
    if (currentIngNum >= int(ingredients.size()) - 1) {
        ShowNextButton();
        return;
    }
    ++currentIngNum;
    // Pairs begin at even indexes. From 0 to 1 the second of the pair is already on the counter
    // and is just offered; from 1 to 2 both are used and make way.
    if (currentIngNum % 2 == 0)
        MoveOutCurrentIngredients();
    else
        ShowIngredientHelp();
}

// A used pair leaves to x 470 and -470, or, where the screen is wider than that, to just beyond
// its edges (an OffStage entry), so a used ingredient is never seen waiting.
void CakeMakingScene::MoveOutCurrentIngredients() {
    Play(itemOutSound, 1.15f);
    // The index already points at the next pair: at 2, entry 1 leaves to the left and entry 0 to
    // the right, the sides they came in on.
    GameObject* leftOne = Ingredient(currentIngNum - 1);
    GameObject* rightOne = Ingredient(currentIngNum - 2);
    Tween left = Tweens::LocalMoveX(leftOne, OffStage::ParkX(leftOne, kOffLeftX), 0.75f)
                     .SetEase(Ease::InBack)
                     .SetDelay(0.7f);
    // Both leave in the same 0.7 + 0.75 = 1.45 s, so waiting for the left one is enough before the
    // next pair comes in.
    After(left, 1.45f, [](CakeMakingScene& s) { s.ShowNextIngredients(); });
    Tweens::LocalMoveX(rightOne, OffStage::ParkX(rightOne, kOffRightX), 0.75f).SetEase(Ease::InBack).SetDelay(0.7f);
}

void CakeMakingScene::ShowNextIngredients() {
    Play(itemInSound, 0.3f);
    Tween right =
        Tweens::LocalMoveX(Ingredient(currentIngNum), kRightX, 0.75f).SetEase(Ease::OutBack).SetDelay(0.7f);
    After(right, 1.45f, [](CakeMakingScene& s) { s.ShowIngredientHelp(); });
    Tweens::LocalMoveX(Ingredient(currentIngNum + 1), kLeftX, 0.75f).SetEase(Ease::OutBack).SetDelay(0.7f);
}

void CakeMakingScene::ShowNextButton() { ShowNext("MixingScene", true); }

DUL_REGISTER(CakeMakingScene) {
    // currentIngNum, eggsCount and ingYPosOffset are not listed, so they begin with the values in
    // the header.
    t.base("Station")
        .field("bowl", &CakeMakingScene::bowl)
        .field("flour", &CakeMakingScene::flour)
        .field("sugar", &CakeMakingScene::sugar)
        .field("salt", &CakeMakingScene::salt)
        .field("bakingPowder", &CakeMakingScene::bakingPowder)
        .field("milk", &CakeMakingScene::milk)
        .field("eggs", &CakeMakingScene::eggs)
        .field("butter", &CakeMakingScene::butter)
        .field("vanillaEssence", &CakeMakingScene::vanillaEssence)
        .field("ingredients", &CakeMakingScene::ingredients)
        .field("eggAnim", &CakeMakingScene::eggAnim)
        .field("itemInSound", &CakeMakingScene::itemInSound)
        .field("itemOutSound", &CakeMakingScene::itemOutSound)
        .field("flourSound", &CakeMakingScene::flourSound)
        .field("sugarSound", &CakeMakingScene::sugarSound)
        .field("bakingPowderSound", &CakeMakingScene::bakingPowderSound)
        .field("saltSound", &CakeMakingScene::saltSound)
        .field("milkPourSound", &CakeMakingScene::milkPourSound)
        .field("eggSound", &CakeMakingScene::eggSound)
        .field("butterSound", &CakeMakingScene::butterSound)
        .field("essenceSound", &CakeMakingScene::essenceSound);
}

}  // namespace dulcino
