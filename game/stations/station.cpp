/*
 * Turns item messages and a half-second tick into a cycle of steps and hints. Messages arrive in
 * the private On handlers, which update the progress clock around the virtual handlers a station
 * may override. A contact goes on to OnDrop, and an accepted one blocks further contacts until
 * EndStep. Hints shown through ShowHelp or PointHint are also stored as a closure in move_, which
 * a missed drop or a long idle time replays while Extra help is on. Start has to run first, since
 * it finds the sound service and starts the tick.
 */
#include "game/stations/station.h"

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace dulcino {
using namespace dul;

void Station::Start() {
    if (!type() || !type()->IsA("Station"))
        LogOnce(LogLevel::Error, "station-base:" + (type() ? type()->name : std::string("?")),
                Format("%s is registered without .base(\"Station\"): the items' messages cannot reach it",
                       type() ? type()->name.c_str() : "a station"));
    sfx = Sfx::Find();
    // lastProgress_ begins at 0, so without this the first tick would measure idle time from zero
    // and not from the scene's start.
    NoteProgress();
    InvokeRepeating("ExtraHelpTick", 0.5f, 0.5f);
    OnStart();
}

bool Station::ExtraHelpOn() { return PlayerPrefs().GetInt("ExtraHelp", 0) != 0; }

void Station::NoteProgress() { lastProgress_ = Engine::Current().time().time; }

void Station::RememberMove(std::function<void()> show) {
    move_ = std::move(show);
    NoteProgress();
}

void Station::ShowMoveAgain() {
    Help* h = help.get();
    // Returns without touching the clock while a hint is on screen, so a later tick tries again.
    if (!move_ || !h || h->isShowingHelp) return;
    auto show = move_;  // showing it may name it anew
    show();
    NoteProgress();
}

void Station::ExtraHelpTick() {
    if (!ExtraHelpOn() || stepRunning_) return;
    // A held item that moves (stirring, carrying) is progress too; one held still is not.
    if (Item* held = selectedItem.get(); held && held->isHoldingItem()) {
        Vec3 at = held->gameObject()->position();
        // Compares with the last recorded position, not the pick-up point, so slow steady stirring
        // keeps resetting the clock.
        if (!(at == lastHeldAt_)) {
            lastHeldAt_ = at;
            NoteProgress();
            return;
        }
    }
    // The slack absorbs rounding: after progress at 10.0, a tick at 15.9999999 shows the move
    // instead of waiting another half second.
    if (Engine::Current().time().time - lastProgress_ < kIdleHintSeconds - 1e-6) return;
    ShowMoveAgain();
}

void Station::OnSetSelectedItem(Item* item) {
    NoteProgress();
    SetSelectedItem(item);
}

void Station::OnItemReleased(Item* item) {
    NoteProgress();
    ItemReleased(item);
    // The station did not take it: a missed drop.
    if (ExtraHelpOn() && !stepRunning_) ShowMoveAgain();
}

void Station::OnItemTriggerEnter(GameObject* interactWith) {
    bool wasRunning = stepRunning_;
    ItemOnTriggerEnter(interactWith);
    // The virtual handler returns nothing, so an accepted drop is recognised by the flag going
    // from false to true. A contact during a step keeps the move.
    if (!wasRunning && stepRunning_) {
        ForgetMove();  // done; the station names the next one
        NoteProgress();
    }
}

void Station::SetSelectedItem(Item* item) {
    selectedItem = item;
    StopHint();
    Play(itemPickSound);
}

void Station::ItemReleased(Item*) { Play(itemDropSound); }

void Station::ItemOnTriggerEnter(GameObject* interactWith) {
    // While a finger stays down the item keeps its body, and a step that carries it across the
    // target again would report a second contact.
    if (stepRunning_) return;
    Item* item = selectedItem.get();
    if (!item) return;
    // Set before OnDrop so that a contact arriving inside it is refused, and an EndStep called
    // inside it is not overwritten.
    stepRunning_ = true;
    if (!OnDrop(item, interactWith)) {
        stepRunning_ = false;
        return;
    }
    StopHint();
    // Read afresh, because OnDrop may have cleared or changed the selection.
    if (Item* taken = selectedItem.get()) taken->canDrag = false;
}

void Station::ItemOnTriggerExit(GameObject*) {}

void Station::Play(const AudioClipPtr& clip) {
    if (Sfx* s = sfx.get()) s->PlaySoundEffect(clip);
}

void Station::Play(const AudioClipPtr& clip, float delay) {
    if (Sfx* s = sfx.get()) s->PlaySoundEffect(clip, delay);
}

void Station::PlayLoop(const AudioClipPtr& clip) {
    if (Sfx* s = sfx.get()) s->PlaySoundEffect(clip, true);
}

void Station::StopLoop() {
    if (Sfx* s = sfx.get()) s->StopSoundEffect();
}

void Station::ShowHelp(Vec3 fromPos, GameObject* to, Vec3 fromOffset, Vec3 toOffset, float delay) {
    Help* h = help.get();
    if (!h || !to) return;
    Vec3 tp = to->position();
    h->ShowHelp(fromPos + fromOffset, Vec3{tp.x + toOffset.x, tp.y + toOffset.y, tp.z}, delay, false);
    // The replay may come after the target is destroyed, so the closure holds a Ref and checks it.
    Ref<GameObject> target(to);
    RememberMove([this, fromPos, target, fromOffset, toOffset, delay] {
        if (GameObject* t = target.get()) ShowHelp(fromPos, t, fromOffset, toOffset, delay);
    });
}

void Station::PointHint(GameObject* from, GameObject* to, Vec3 fromOffset, Vec3 toOffset, float delay) {
    Help* h = help.get();
    if (!h || !from) return;
    h->gameObject()->SetPosition(from->position());
    ShowHelp(h->gameObject()->position(), to, fromOffset, toOffset, delay);
    Ref<GameObject> start(from), target(to);
    // Replaces the move ShowHelp has just stored, which would start from a fixed point; this one
    // returns the hand to wherever `from` is at the replay.
    RememberMove([this, start, target, fromOffset, toOffset, delay] {
        if (start.get() && target.get()) PointHint(start.get(), target.get(), fromOffset, toOffset, delay);
    });
}

void Station::StopHint() {
    if (Help* h = help.get()) h->StopHelp();
}

void Station::ShowNext(const std::string& scene, bool doAnimate) {
    if (SettingsButton* bar = settingsButton.get()) bar->ShowNextButton(scene, doAnimate);
    if (!ExtraHelpOn()) return;
    // Remembered first: if the button is not active yet, the call below does nothing and an idle
    // tick tries again.
    RememberMove([this] { PointAtNextButton(); });
    PointAtNextButton();
}

void Station::PointAtNextButton() {
    Help* h = help.get();
    SettingsButton* bar = settingsButton.get();
    GameObject* next = bar ? bar->nextButton.get() : nullptr;
    if (!h || !next || !next->activeInHierarchy()) return;
    h->StopHelp();
    h->gameObject()->SetPosition(next->position());
    h->ShowBlinkHelp(0.8f);  // once the button has popped up
}

void Station::ShowBack(const std::string& scene) {
    if (SettingsButton* bar = settingsButton.get()) bar->ShowBackButton(scene);
}

void Station::StartParticles(GameObject* on) {
    if (!on) return;
    if (auto* p = on->GetComponentInChildren<ParticleSystem>(true)) p->Play();
}

void Station::AfterTween(Tween t, float total, std::function<void()> done) {
    if (t.IsActive())
        t.OnComplete(std::move(done));
    else
        Tweens::DelayedCall(total, std::move(done), gameObject());
}

// Station befriends this struct because the On handlers are private. They are registered under the
// contract's names, so messages pass through the bookkeeping before reaching an override.
struct StationRegistration {
    static void Fill(TypeBuilder<Station>& t) {
        t.field("help", &Station::help)
            .field("settingsButton", &Station::settingsButton)
            .field("itemPickSound", &Station::itemPickSound)
            .field("itemDropSound", &Station::itemDropSound)
            .method("SetSelectedItem", &Station::OnSetSelectedItem)
            .method("ItemReleased", &Station::OnItemReleased)
            .method("ItemOnTriggerEnter", &Station::OnItemTriggerEnter)
            .method("ItemOnTriggerExit", &Station::ItemOnTriggerExit)
            .method("ExtraHelpTick", &Station::ExtraHelpTick);
    }
};

DUL_REGISTER(Station) { StationRegistration::Fill(t); }

}  // namespace dulcino
