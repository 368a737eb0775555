/*
 * Counts the drags of a held spatula inside the bowl and turns them into batter pictures and a
 * moving progress bar. Trigger contacts switch the counting and the stirring loop on and off; the
 * first contact also settles the spatula in the batter and reveals the bar. Once the last picture
 * is up, a single flag closes the contact and stirring handlers for good, and a delayed call
 * offers the next station.
 */
#include "game/stations/mixing_scene.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/resources.h"
#include "game/shell/constants.h"

namespace dulcino {
using namespace dul;

namespace {
constexpr int kStepsPerPicture = 50;
// A full stir takes 251 steps, so the filler travels 251 * 1.64 = 411.64 in all; changing the
// steps or the picture count changes that distance.
constexpr float kBarPerStep = 1.64f;
constexpr int kLastPicture = 6;
constexpr Vec3 kRestInBowl{0, -41, 0};
constexpr float kDoneDelay = 0.75f;
// The first hint: from beside the spatula to the bowl's body.
constexpr Vec3 kHintFrom{-7, -5, 0}, kHintTo{-5, -5, 0};
constexpr float kHintDelay = 1;
// The stirring hint: across the batter and back.
constexpr Vec3 kStirFrom{-168, -225, 0};
constexpr float kStirToX = 106, kStirDelay = 0.5f, kStirLeg = 1.2f;
}  // namespace

void MixingScene::OnStart() {
    PointHint(spatulla.get(), bowl.get(), kHintFrom, kHintTo, kHintDelay);
    ShowBack("CakeMakingScene");
}

void MixingScene::ShowOn(Image* image, const SpritePtr& sprite) {
    if (!image || !sprite) return;
    image->SetSprite(sprite);
    image->SetNativeSize();  // the two spatula pictures differ in size
}

// Matches by object name, so renaming either object in the scene stops the stirring. True also
// guarantees a selected item, which lets the trigger handlers use it unchecked.
bool MixingScene::SpatulaAndBowl(GameObject* interactWith) const {
    Item* item = selectedItem.get();
    return item && interactWith && item->gameObject()->name == "Spatula" && interactWith->name == "Bowl";
}

// ---- the item contract

void MixingScene::SetSelectedItem(Item* item) {
    Station::SetSelectedItem(item);
    if (!gotInBowl) ShowMixingHelp();
}

void MixingScene::ShowMixingHelp() {
    Help* h = help.get();
    if (!h) return;
    GameObject* hint = h->gameObject();
    // Placed first because the target's y is read back from it: the hand moves level at -225, from
    // x -168 to 106.
    hint->SetLocalPosition(kStirFrom);
    h->ShowBackNForthHelp({kStirToX, hint->localPosition().y, 0}, kStirDelay, kStirLeg);
    RememberMove([this] { ShowMixingHelp(); });  // what Extra help shows again
}

// The in-bowl flag stays as it is: a spatula put down in the batter still counts steps when it is
// dragged again.
void MixingScene::ItemReleased(Item* item) {
    StopLoop();
    Station::ItemReleased(item);
}

void MixingScene::ItemOnTriggerEnter(GameObject* interactWith) {
    if (mixed_ || !SpatulaAndBowl(interactWith)) return;
    Item* spatula = selectedItem.get();
    PlayLoop(mixingSound);
    ShowOn(spatullaImage.get(), spatullaInBowl);
    isSpatullaInBowl = true;
    // Later entries need only the sound, the picture and the flag above.
    if (gotInBowl) return;
    // The first time in: from now on the spatula rests standing in the batter.
    gotInBowl = true;
    spatula->origionalSprite = spatullaInBowl;
    spatula->startRotation = spatula->holdRotation;
    spatula->startScale = spatula->holdScale;
    spatula->startPosition = kRestInBowl;
    if (Image* img = spatullaImage.get()) img->SetEnabled(true);
    spatula->canAnimate = false;
    if (GameObject* bar = progressBar.get()) bar->SetActive(true);
    std::vector<GameObject*> children = spatula->gameObject()->children();
    for (GameObject* c : children) Engine::Current().Destroy(c);
}

// Only a held spatula leaving the bowl arrives here: the item does not report the contacts it
// loses when it is put down.
void MixingScene::ItemOnTriggerExit(GameObject* interactWith) {
    if (mixed_ || !SpatulaAndBowl(interactWith)) return;
    // The step count and the bar keep their values: after 30 steps and a trip outside, counting
    // goes on from 30.
    isSpatullaInBowl = false;
    ShowOn(selectedItem->gameObject()->GetComponent<Image>(), spatullaOutOfBowl);
    StopLoop();
}

// ---- stirring

void MixingScene::IsMixing() {
    if (!isSpatullaInBowl || mixed_) return;
    // Tested before the increment, so picture 2 comes on step 51 and the others 50 steps apart, up
    // to picture 6 on step 251.
    if (frameCount == kStepsPerPicture) {
        ChangeMixtureTexture();
        frameCount = 0;
    }
    ++frameCount;
    if (GameObject* filler = progressBarFiller.get()) {
        Vec2 p = filler->anchoredPosition();
        filler->SetAnchoredPosition({p.x + kBarPerStep, p.y});
    }
}

void MixingScene::ChangeMixtureTexture() {
    if (mixtureFrameNum >= kLastPicture) return;
    ++mixtureFrameNum;
    if (Image* m = mixture.get())
        m->SetSprite(Resources::LoadSprite("GameImages/MixingScene/Mixture/" + std::to_string(mixtureFrameNum)));
    if (mixtureFrameNum < kLastPicture) return;
    // Smooth: the spatula goes and the way on is offered.
    mixed_ = true;
    // The flag is already set here, so a contact reported while the spatula is reset or switched
    // off changes nothing.
    if (GameObject* bar = progressBar.get()) bar->SetActive(false);
    if (Item* spatula = selectedItem.get()) {
        spatula->canDrag = false;
        spatula->DoAnimate(false);
        spatula->Reset();
    }
    StopLoop();
    StopHint();
    if (Item* spatula = selectedItem.get()) spatula->gameObject()->SetActive(false);
    Invoke("DoneMixing", kDoneDelay);
}

void MixingScene::DoneMixing() {
    Constants::showAdOnLoad = true;
    ShowNext("PouringScene", true);
}

// The delayed call finds DoneMixing by its registered name, so the two strings must stay equal.
DUL_REGISTER(MixingScene) {
    t.base("Station")
        .field("bowl", &MixingScene::bowl)
        .field("mixture", &MixingScene::mixture)
        .field("spatulla", &MixingScene::spatulla)
        .field("spatullaImage", &MixingScene::spatullaImage)
        .field("spatullaOutOfBowl", &MixingScene::spatullaOutOfBowl)
        .field("spatullaInBowl", &MixingScene::spatullaInBowl)
        .field("progressBar", &MixingScene::progressBar)
        .field("progressBarFiller", &MixingScene::progressBarFiller)
        .field("mixingSound", &MixingScene::mixingSound)
        .method("IsMixing", &MixingScene::IsMixing)
        .method("DoneMixing", &MixingScene::DoneMixing);
}

}  // namespace dulcino
