#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "game/interaction/help.h"
#include "game/interaction/item.h"
#include "game/shell/settings_button.h"
#include "game/shell/sfx.h"

namespace dulcino {

namespace detail {
// The parameter of a one-parameter lambda (the station type it wants), or void.
template <class F>
struct StationArg : StationArg<decltype(&F::operator())> {};
template <class C, class R>
struct StationArg<R (C::*)() const> {
    using type = void;
};
template <class C, class R, class A>
struct StationArg<R (C::*)(A) const> {
    using type = std::remove_cvref_t<A>;
};
template <class C, class R>
struct StationArg<R (C::*)()> {
    using type = void;
};
template <class C, class R, class A>
struct StationArg<R (C::*)(A)> {
    using type = std::remove_cvref_t<A>;
};
}  // namespace detail

// The base of every station controller (on the scene object named "SceneManager"). It answers the
// item contract for all of them: "SetSelectedItem", "ItemReleased", "ItemOnTriggerEnter" and
// "ItemOnTriggerExit" are registered once here, so a station registers only its own fields with
// `.base("Station")`. It finds the sound service at scene start, and holds what every station
// needs: the hint hand, the settings bar, the pick-up and let-go sounds, and timed calls that do
// nothing once the station is gone.
//
// A drop is taken once: the first contact of the held item starts the station's step through
// OnDrop, and until the station calls EndStep every further contact (a finger still down, the
// step's own motion crossing the target again) starts nothing.
//
// With the parents' "Extra help" on (preference "ExtraHelp"), the base shows the current move
// again after a missed drop (a let-go the station did not take) and after 6 s without progress,
// and once the station offers its next button the hint hand points at it. The current move is
// the last hint shown through ShowHelp or PointHint; a station whose hints go another way names
// its move with RememberMove, and counts its own kind of progress (stirring) with NoteProgress.
class Station : public dul::Component {
public:
    // --- scene data
    dul::Ref<Help> help;
    dul::Ref<SettingsButton> settingsButton;
    dul::AudioClipPtr itemPickSound, itemDropSound;
    // --- run state
    dul::Ref<Item> selectedItem;  // the item picked up last
    dul::Ref<Sfx> sfx;

    // Finds the sound service, then runs OnStart.
    void Start() final;

    // --- the item contract. The defaults: pick-up keeps the item, stops the hint and plays the
    // pick-up sound; let-go plays the let-go sound; a contact is a drop (below); a contact's end
    // does nothing.
    virtual void SetSelectedItem(Item* item);
    virtual void ItemReleased(Item* item);
    virtual void ItemOnTriggerEnter(dul::GameObject* interactWith);
    virtual void ItemOnTriggerExit(dul::GameObject* interactWith);

    // From an accepted drop until EndStep.
    bool stepRunning() const { return stepRunning_; }

    static constexpr float kIdleHintSeconds = 6;
    static bool ExtraHelpOn();
    // Runs every half second: the idle hint of Extra help.
    void ExtraHelpTick();

protected:
    // The station's own scene start, after the sound service has been found.
    virtual void OnStart() {}
    // The held `item` touched `target` (a name its itemsToInteractWith lists): start the step and
    // return true, or return false to ignore the contact. On true the hint stops and, if the item
    // is still selected, it is taken over (canDrag cleared: it stays where the step puts it).
    virtual bool OnDrop(Item* item, dul::GameObject* target) = 0;
    // The step is over: the next contact may start another one.
    void EndStep() {
        stepRunning_ = false;
        NoteProgress();
    }
    // Something moved the game on (Extra help waits 6 s from here before it hints again).
    void NoteProgress();
    // The move the hint hand shows now; Extra help shows it again when the child seems stuck.
    void RememberMove(std::function<void()> show);
    void ForgetMove() { move_ = nullptr; }

    // --- sounds through the scene's sound service (silent when sound effects are off)
    void Play(const dul::AudioClipPtr& clip);
    void Play(const dul::AudioClipPtr& clip, float delay);
    void PlayLoop(const dul::AudioClipPtr& clip);  // the one looping effect; replaces the last one
    void StopLoop();

    // --- the hint hand
    // Points from `fromPos` + `fromOffset` (world) to `to`'s world x and y plus `toOffset`, at
    // `to`'s depth, starting `delay` seconds from now and repeating until StopHint.
    void ShowHelp(dul::Vec3 fromPos, dul::GameObject* to, dul::Vec3 fromOffset, dul::Vec3 toOffset,
                  float delay = 0.5f);
    // The same, with the hint object first put at `from`'s world position.
    void PointHint(dul::GameObject* from, dul::GameObject* to, dul::Vec3 fromOffset, dul::Vec3 toOffset,
                   float delay = 0.5f);
    void StopHint();

    // --- the settings bar
    void ShowNext(const std::string& scene, bool doAnimate = true);
    void ShowBack(const std::string& scene);

    // The first particle emitter on `on` or under it (inactive ones too) starts.
    static void StartParticles(dul::GameObject* on);
    static void StartParticles(Item* item) { StartParticles(item ? item->gameObject() : nullptr); }

    // --- timed calls bound to this station: once it is destroyed they do nothing.
    // `f` takes the station by reference, as its own type: Later([](MyStation& s) { ... }),
    // or nothing at all.
    template <class F>
    std::function<void()> Later(F f);
    // `f` after `seconds` of game time.
    template <class F>
    void After(float seconds, F f) {
        dul::Tweens::DelayedCall(seconds, Later(std::move(f)), gameObject());
    }
    // `f` when `t` completes. A tween that could not be made (its target is missing from the
    // scene) does not stall the station: `f` then runs after `total`, the time it would have taken.
    template <class F>
    void After(dul::Tween t, float total, F f) {
        AfterTween(t, total, Later(std::move(f)));
    }

private:
    friend struct StationRegistration;
    void AfterTween(dul::Tween t, float total, std::function<void()> done);
    // The item contract as it arrives by message: the base's own bookkeeping around the
    // station's handlers, so every station keeps it whatever it overrides.
    void OnSetSelectedItem(Item* item);
    void OnItemReleased(Item* item);
    void OnItemTriggerEnter(dul::GameObject* interactWith);
    void ShowMoveAgain();
    void PointAtNextButton();

    bool stepRunning_ = false;
    std::function<void()> move_;
    double lastProgress_ = 0;
    dul::Vec3 lastHeldAt_;
};

template <class F>
std::function<void()> Station::Later(F f) {
    using S = typename detail::StationArg<F>::type;
    static_assert(std::is_void_v<S> || std::is_base_of_v<Station, S>, "Later's callback takes its station");
    dul::Ref<Station> self(this);
    return [self, f]() mutable {
        Station* s = self.get();
        if (!s) return;
        if constexpr (std::is_void_v<S>) f();
        else f(*static_cast<S*>(s));
    };
}

}  // namespace dulcino
