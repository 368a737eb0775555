#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace dulcino {

// The grown-ups' gate in front of every way out of the game (the store, the maker's pages, an
// ad's link) and of the parents' corner: "Tap the numbers five, two, eight" in words, over ten
// digit keys in a new order each time. A child who cannot read cannot pass it; an adult does in a
// few seconds. A wrong key, the close cross, the back key or 10 s without a right key closes it.
//
// It stands above everything (dialogs, ads, toasts: its root is drawn above the overlays and
// takes touches before them) and pauses nothing. It traces "gate shown", then "gate passed" or
// "gate failed"; only a pass runs what it guards.
//
// The template "Prefabs/ParentalGate" is a root canvas with this component, and under it "Cover"
// and "Panel" (shown only while asking); the panel holds "Question" (a text), "Key0" … "Key9"
// (buttons, whose places are shuffled among the ones they have) and "GateCloseButton".
class ParentalGate : public dul::Component {
public:
    float timeout = 10;  // seconds without a right key, in real time (the clock may be stopped)
    dul::AudioClipPtr passSound, failSound;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Shows the gate; `onPass` runs once it is passed. Asking again while it is up starts over
    // with the new errand (the old one is dropped).
    void Ask(std::function<void()> onPass);
    void KeyPressed(int digit);
    void CloseClicked();

    bool isOpen() const { return open_; }
    const std::array<int, 3>& answer() const { return answer_; }
    // The digits' words, "zero" to "nine".
    static const char* Word(int digit);
    // The numbers and the keys' places come from one generator per process, seeded from the
    // device; a run that must come out the same every time (the soak) seeds it instead.
    static void SeedShuffle(unsigned seed);

    // The scene's gate, made from the template on first use; null if the template is missing.
    static ParentalGate* Get();

private:
    void Show(bool on);
    void Fail();
    void RestartTimer();
    void Play(const dul::AudioClipPtr& clip);

    bool open_ = false;
    std::array<int, 3> answer_{};
    int progress_ = 0;
    std::function<void()> onPass_;
    std::vector<dul::Vec2> slots_;  // the keys' places, Key0's first
    dul::Tween timer_;
};

// Runs `onPass` behind the parental gate, or at once when the setting "parentalGate" is off.
// With the gate on but no gate to be had, `onPass` never runs (the way out stays shut).
void AskParent(std::function<void()> onPass);

}  // namespace dulcino
