#include "game/stations/baking_scene.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"

namespace dulcino {
using namespace dul;

namespace {
// Where the cakes go, under their own start parent: one slot per rack, every later cake on the
// last rack.
constexpr Vec3 kSlots[] = {{-89, 1, 0}, {47, -60, 0}, {-33, -122, 0}};
constexpr float kInOvenRotationX = 60, kInOvenScale = 0.56f, kIntoOvenSeconds = 0.55f;
constexpr float kEntranceSeconds = 0.75f, kEntranceDelay = 0.7f, kEntranceSoundDelay = 0.35f;
// The hint hand sits a little up-left of what it points at, so the fingertip lands on it.
constexpr Vec3 kControlHintOffset{-5, -5, 0};
constexpr Vec3 kCakeHintFrom{-7, -5, 0}, kCakeHintTo{-5, -7.5f, 0};
constexpr float kStartBlinkDelay = 0.75f, kBlinkDelay = 0.5f;
constexpr int kHeatMark = 90, kTimeMark = 180;
constexpr float kBakeSeconds = 15, kOpenAfterBake = 0.25f, kNextAfterOpen = 0.2f;

GameObject* FirstChild(const Ref<GameObject>& g) { return g ? g->GetChild(0) : nullptr; }

void SetActive(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

void SetTrigger(GameObject* knob, bool on) {
    if (auto* t = knob ? knob->GetComponent<EventTrigger>() : nullptr) t->SetEnabled(on);
}

// The local Z turn in [0, 360), whole degrees (rounded down).
int LocalZ(const GameObject* g) { return int(g->WrappedLocalEulerAngles().z); }
}  // namespace

void BakingScene::OnStart() {
    cakeCount = 0;
    bakeEnded_ = false;
    ShowBack("PouringScene");
    BlinkAt(FirstChild(lidClose), kStartBlinkDelay);
}

void BakingScene::BlinkAt(GameObject* control, float delay) {
    Help* h = help.get();
    if (!h || !control) return;
    h->gameObject()->SetPosition(control->position() + kControlHintOffset);
    h->ShowBlinkHelp(delay);
}

// ---- the lid and the cakes

void BakingScene::OpenLid() {
    Play(lidOpenSound);
    StopHint();
    SetActive(lidOpen.get(), true);
    SetActive(lidClose.get(), false);
    SetActive(FirstChild(lidClose), false);
    ShowCake();
}

void BakingScene::ShowCake() {
    if (cakeCount < 0 || cakeCount >= int(cakes.size())) return;
    Play(comingInSound, kEntranceSoundDelay);
    Ref<GameObject> cake = cakes[size_t(cakeCount)];
    Tween in = Tweens::LocalMoveX(cake.get(), 0, kEntranceSeconds).SetEase(Ease::OutBack).SetDelay(kEntranceDelay);
    After(in, kEntranceDelay + kEntranceSeconds, [cake](BakingScene& s) {
        GameObject* g = cake.get();
        Item* item = g ? g->GetComponent<Item>() : nullptr;
        if (!item) return;
        // A cake let go outside the oven springs back here, not to its place off screen.
        item->ResetStartPosition();
        item->canDrag = true;
        s.PointHint(g, s.oven.get(), kCakeHintFrom, kCakeHintTo);
    });
}

bool BakingScene::OnDrop(Item* item, GameObject* target) {
    if (target->name.find("Oven") == std::string::npos) return false;
    // A cake already in the oven is never placed again, whatever touches it later.
    if (!item->canDrag) return false;
    PlaceCakeInOven();
    return true;
}

void BakingScene::PlaceCakeInOven() {
    Item* item = selectedItem.get();
    GameObject* cake = item->gameObject();
    item->ResetParent();
    Vec3 slot = kSlots[std::min<size_t>(size_t(cakeCount), std::size(kSlots) - 1)];
    Tweens::LocalRotate(cake, {kInOvenRotationX, 0, 0}, kIntoOvenSeconds);
    Tweens::Scale(cake, kInOvenScale, kIntoOvenSeconds);
    Tween move = Tweens::LocalMove(cake, slot, kIntoOvenSeconds);
    After(move, kIntoOvenSeconds, [](BakingScene& s) {
        s.Play(s.cakePlaceSound);
        ++s.cakeCount;
        s.EndStep();
        if (s.cakeCount < int(s.cakes.size()))
            s.ShowCake();
        else
            s.ShowLidCloseHelp();
    });
}

void BakingScene::ShowLidCloseHelp() {
    GameObject* close = FirstChild(lidOpen);
    SetActive(close, true);
    BlinkAt(close, kBlinkDelay);
}

void BakingScene::CloseLid() {
    // The bake has ended: shutting the lid again would leave a panel with no knob to turn.
    if (bakeEnded_) return;
    Play(lidCloseSound);
    SetActive(lidOpen.get(), false);
    SetActive(lidClose.get(), true);
    // The close control's blink goes on; the oven hint joins it until the panel opens.
    ShowOvenHelp();
}

void BakingScene::ShowOvenHelp() {
    if (Button* b = heatKnobButton.get()) b->interactable = true;
    BlinkAt(heatKnobOven.get(), kBlinkDelay);
}

// ---- the knobs

void BakingScene::HeatKnobClicked() {
    Play(knobSound);
    StopHint();
    GameObject* panel = knobSettings.get();
    // Once the heat knob is set, the time knob is the one to turn: a press here must not lock it.
    bool heatSet = panel && panel->activeSelf() && heatKnobHelp && !heatKnobHelp->activeSelf();
    if (heatSet) return;
    SetActive(panel, true);
    SetTrigger(timeKnob.get(), false);
}

void BakingScene::RotateKnob(GameObject* knob) {
    if (!knob) return;
    Engine& e = Engine::Current();
    Vec2 p = e.ScreenToWorld(e.pointerPosition());
    Vec3 k = knob->position();
    // The knob does not follow the finger into its upper-left quarter.
    if (p.x < k.x && p.y > k.y) return;
    double a = std::atan2(double(p.y - k.y), double(p.x - k.x));
    knob->SetWorldRotationZ(float((a + 92.5) * 57.29578));
    int z = LocalZ(knob);
    int mark = knob->name.find("Time") != std::string::npos ? kTimeMark : kHeatMark;
    if (z > mark || p.x >= k.x) return;

    knob->localEulerAngles = {0, 0, float(mark)};
    SetTrigger(knob, false);
    if (GameObject* heatHelp = heatKnobHelp.get(); heatHelp && heatHelp->activeSelf()) {
        heatHelp->SetActive(false);
        SetActive(timeKnobHelp.get(), true);
        SetTrigger(timeKnob.get(), true);
    } else {
        SetActive(timeKnobHelp.get(), false);
        BakeCake();
    }
}

// ---- the bake

void BakingScene::BakeCake() {
    if (Button* b = heatKnobButton.get()) b->interactable = false;
    if (GameObject* g = heatKnobOven.get()) g->localEulerAngles = {0, 0, float(kHeatMark)};
    if (GameObject* g = timeKnobOven.get()) g->localEulerAngles = {0, 0, float(kTimeMark)};
    SetActive(knobSettings.get(), false);
    SetActive(progressbar.get(), true);
    Tweens::MoveX(progressbarFiller.get(), 0, kBakeSeconds);
    if (GameObject* baked = bakedCakes.get())
        for (GameObject* c : baked->children())
            if (auto* img = c->GetComponent<Image>()) Tweens::Fade(img, 1, kBakeSeconds);
    Play(ovenSound);
    Invoke("DoneBakingCake", kBakeSeconds);
}

void BakingScene::DoneBakingCake() {
    bakeEnded_ = true;
    SetActive(progressbar.get(), false);
    Play(ovenDingSound);
    if (GameObject* g = heatKnobOven.get()) g->localEulerAngles = {0, 0, 0};
    if (GameObject* g = timeKnobOven.get()) g->localEulerAngles = {0, 0, 0};
    Invoke("ShowBakedCake", kOpenAfterBake);
}

void BakingScene::ShowBakedCake() {
    SetActive(lidOpen.get(), true);
    SetActive(lidClose.get(), false);
    SetActive(FirstChild(lidClose), false);
    // The close control was switched on for the lid-close hint; on a finished oven it has no use.
    SetActive(FirstChild(lidOpen), false);
    Invoke("ShowNextButton", kNextAfterOpen);
}

void BakingScene::ShowNextButton() { ShowNext("DecorationScene", true); }

DUL_REGISTER(BakingScene) {
    t.base("Station")
        .field("oven", &BakingScene::oven)
        .field("lidOpen", &BakingScene::lidOpen)
        .field("lidClose", &BakingScene::lidClose)
        .field("cakes", &BakingScene::cakes)
        .field("bakedCakes", &BakingScene::bakedCakes)
        .field("heatKnobOven", &BakingScene::heatKnobOven)
        .field("heatKnobButton", &BakingScene::heatKnobButton)
        .field("timeKnobOven", &BakingScene::timeKnobOven)
        .field("knobSettings", &BakingScene::knobSettings)
        .field("timeKnob", &BakingScene::timeKnob)
        .field("heatKnobHelp", &BakingScene::heatKnobHelp)
        .field("timeKnobHelp", &BakingScene::timeKnobHelp)
        .field("progressbar", &BakingScene::progressbar)
        .field("progressbarFiller", &BakingScene::progressbarFiller)
        .field("comingInSound", &BakingScene::comingInSound)
        .field("cakePlaceSound", &BakingScene::cakePlaceSound)
        .field("lidCloseSound", &BakingScene::lidCloseSound)
        .field("lidOpenSound", &BakingScene::lidOpenSound)
        .field("knobSound", &BakingScene::knobSound)
        .field("ovenSound", &BakingScene::ovenSound)
        .field("ovenDingSound", &BakingScene::ovenDingSound)
        .method("OpenLid", &BakingScene::OpenLid)
        .method("CloseLid", &BakingScene::CloseLid)
        .method("HeatKnobClicked", &BakingScene::HeatKnobClicked)
        .method("RotateKnob", &BakingScene::RotateKnob)
        .method("DoneBakingCake", &BakingScene::DoneBakingCake)
        .method("ShowBakedCake", &BakingScene::ShowBakedCake)
        .method("ShowNextButton", &BakingScene::ShowNextButton);
}

}  // namespace dulcino
