/*
 * Guards an action with a three-digit reading test. AskParent either runs the errand at once or
 * finds or creates the gate and hands it over to Ask, which draws the digits, shuffles the keys
 * and starts the timer. KeyPressed then advances through the answer until it passes, while a wrong
 * key, the close button, the back key or the timer ends in Fail. The flag open_ ties these
 * together: input counts only while it is set, and both endings clear it before anything else.
 */
#include "game/shell/parental_gate.h"

#include <algorithm>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/settings.h"
#include "engine/ui/button.h"
#include "game/shell/sfx.h"

namespace dulcino {
using namespace dul;

namespace {
std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}
}  // namespace

// Reseeds the generator that Ask uses for digits and places alike, so the same seed and the same
// sequence of asks repeat both.
void ParentalGate::SeedShuffle(unsigned seed) { Rng().seed(seed); }

const char* ParentalGate::Word(int digit) {
    static const char* words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    // Out of range yields an empty string rather than null, so the result can go to %s.
    return digit >= 0 && digit <= 9 ? words[digit] : "";
}

void ParentalGate::Awake() {
    gameObject()->root()->aboveOverlays = true;
    // The listeners hold a Ref and test it on each click, rather than relying on a bare this.
    Ref<ParentalGate> self(this);
    for (int d = 0; d <= 9; ++d) {
        GameObject* key = gameObject()->Find("Panel/Key" + std::to_string(d));
        if (!key) {
            LogError(Format("parental gate %s has no Panel/Key%d", gameObject()->Path().c_str(), d));
            continue;
        }
        slots_.resize(size_t(d) + 1);
        // Taken once, before Ask moves any key, so later shuffles deal from the template's places.
        slots_[size_t(d)] = key->anchoredPosition();
        if (auto* b = key->GetComponent<Button>())
            b->onClick.AddListener([self, d] {
                if (ParentalGate* g = self.get()) g->KeyPressed(d);
            });
    }
    if (GameObject* close = gameObject()->Find("Panel/GateCloseButton"))
        if (auto* b = close->GetComponent<Button>())
            b->onClick.AddListener([self] {
                if (ParentalGate* g = self.get()) g->CloseClicked();
            });
    Show(false);
}

// Switches the two children and leaves the gate's own object active.
void ParentalGate::Show(bool on) {
    for (const char* part : {"Cover", "Panel"})
        if (GameObject* g = gameObject()->Find(part)) g->SetActive(on);
}

void ParentalGate::Ask(std::function<void()> onPass) {
    onPass_ = std::move(onPass);
    // Three different digits, and the keys in a new order.
    std::array<int, 10> digits{};
    for (int i = 0; i < 10; ++i) digits[size_t(i)] = i;
    // Shuffling all ten digits and taking the first three rules out repeats: an order starting 5,
    // 2, 8 makes that the answer.
    std::shuffle(digits.begin(), digits.end(), Rng());
    std::copy_n(digits.begin(), 3, answer_.begin());
    progress_ = 0;
    if (GameObject* q = gameObject()->Find("Panel/Question"))
        if (auto* text = q->GetComponent<Text>())
            text->SetText(Format("Tap the numbers %s, %s, %s", Word(answer_[0]), Word(answer_[1]), Word(answer_[2])));
    // A copy is shuffled, so slots_ keeps the template's order.
    std::vector<Vec2> places = slots_;
    std::shuffle(places.begin(), places.end(), Rng());
    for (size_t d = 0; d < places.size(); ++d)
        if (GameObject* key = gameObject()->Find("Panel/Key" + std::to_string(d))) key->SetAnchoredPosition(places[d]);
    open_ = true;
    Show(true);
    RestartTimer();
    Trace("gate", "shown");
}

void ParentalGate::RestartTimer() {
    // Without this the earlier timer would still run and could fail the gate too soon. With a
    // timeout of 10, a right key at 9 s allows until 19 s.
    timer_.Kill();
    Ref<ParentalGate> self(this);
    timer_ = Tweens::DelayedCall(timeout, [self] {
                 if (ParentalGate* g = self.get(); g && g->open_) g->Fail();
             }, this)
                 .SetUnscaled();
}

void ParentalGate::Play(const AudioClipPtr& clip) {
    if (Sfx* sfx = Sfx::Find()) sfx->PlaySoundEffect(clip);
}

void ParentalGate::KeyPressed(int digit) {
    if (!open_) return;
    // While the gate is open progress_ is 0 to 2, so the index stays inside the answer.
    if (digit != answer_[size_t(progress_)]) {
        Fail();
        return;
    }
    if (Sfx* sfx = Sfx::Find()) sfx->PlayButtonSound();
    // For 5, 2, 8 the count becomes 1, then 2, and the third key makes it 3 and falls through to
    // the pass.
    if (++progress_ < 3) {
        RestartTimer();
        return;
    }
    open_ = false;
    timer_.Kill();
    Show(false);
    Play(passSound);
    Trace("gate", "passed");
    // The errand leaves the member before it runs, so it may call Ask again without its new errand
    // being wiped.
    auto onPass = std::move(onPass_);
    onPass_ = nullptr;
    if (onPass) onPass();
}

void ParentalGate::CloseClicked() {
    if (open_) Fail();
}

// The errand is dropped without being called, so whoever asked gets no notice of the failure.
void ParentalGate::Fail() {
    open_ = false;
    onPass_ = nullptr;
    timer_.Kill();
    Show(false);
    Play(failSound);
    Trace("gate", "failed");
}

void ParentalGate::Update() {
    // The back key closes the gate, and nothing under it hears that key.
    if (open_ && Engine::Current().ConsumeKeyDown(Key::Escape)) Fail();
}

void ParentalGate::OnDestroy() {
    // Its scene went while it was asking: the errand is dropped.
    if (open_) Trace("gate", "failed");
    open_ = false;
}

ParentalGate* ParentalGate::Get() {
    Engine& e = Engine::Current();
    if (GameObject* g = e.Find("ParentalGate"))
        if (auto* gate = g->GetComponent<ParentalGate>()) return gate;
    PrefabPtr prefab = Resources::LoadPrefab("Prefabs/ParentalGate");
    GameObject* made = prefab ? e.Instantiate(prefab) : nullptr;
    if (!made) return nullptr;
    // The name is what the lookup above searches for, so the next call finds this gate instead of
    // making another.
    made->name = "ParentalGate";
    return made->GetComponent<ParentalGate>();
}

void AskParent(std::function<void()> onPass) {
    // A missing setting counts as on. With it off, the errand runs inside this call, before
    // AskParent returns.
    if (!Settings::GetBool("parentalGate", true)) {
        if (onPass) onPass();
        return;
    }
    ParentalGate* gate = ParentalGate::Get();
    if (!gate) {
        LogError("no parental gate (Prefabs/ParentalGate): the way out stays shut");
        return;
    }
    gate->Ask(std::move(onPass));
}

// Also ahead of the parents' corner, which registers at -40, so with both open the back key closes
// only the gate.
DUL_REGISTER(ParentalGate) {
    t.order(-50)  // before the scene's own updates, so the back key is the gate's
        .field("timeout", &ParentalGate::timeout)
        .field("passSound", &ParentalGate::passSound)
        .field("failSound", &ParentalGate::failSound)
        .method("KeyPressed", &ParentalGate::KeyPressed)
        .method("CloseClicked", &ParentalGate::CloseClicked);
}

}  // namespace dulcino
