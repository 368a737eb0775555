/*
 * Runs three repeating hints on one object. The Show methods set isShowingHelp, store what the
 * hint needs and schedule a cycle by its registered name, which is not its C++ name: "ShowHelp"
 * runs PointingCycle. A cycle shows the hand, animates through tweens and then schedules itself
 * again by the same name. StopHelp breaks that loop by dropping both the tweens and the pending
 * calls.
 */
#include "game/interaction/help.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace dulcino {
using namespace dul;

void Help::Awake() {
    helpHand_ = gameObject()->GetChild(0);
    if (!helpHand_) {
        LogWarning(Format("hint object \"%s\" has no hand (no first child); it shows nothing",
                          gameObject()->Path().c_str()));
        return;
    }
    helpHand_->SetActive(false);
}

void Help::SetHand(bool on) {
    if (GameObject* h = helpHand_.get()) h->SetActive(on);
}

void Help::PlaceAt(Vec3 p) {
    if (isLocal_) gameObject()->SetLocalPosition(p);
    else gameObject()->SetPosition(p);
}

void Help::MoveTo(Vec3 p, float duration, float delay) {
    (isLocal_ ? Tweens::LocalMove(gameObject(), p, duration) : Tweens::Move(gameObject(), p, duration)).SetDelay(delay);
}

// Repeats with the end points and the local or world choice left by the last full ShowHelp.
void Help::ShowHelp(float delay) {
    isShowingHelp = true;
    Invoke("ShowHelp", delay);
}

// A null object counts as the world origin. The end point keeps the target's own z and ignores
// toOffset.z, while the start takes all of fromOffset.
void Help::ShowHelp(GameObject* from, GameObject* to, Vec3 fromOffset, Vec3 toOffset) {
    Vec3 start = (from ? from->position() : Vec3{}) + fromOffset;
    Vec3 tp = to ? to->position() : Vec3{};
    ShowHelp(start, Vec3{tp.x + toOffset.x, tp.y + toOffset.y, tp.z}, 1.f, false);
}

void Help::ShowHelp(Vec3 startPos, Vec3 endPos, float delay, bool isLocal) {
    isShowingHelp = true;
    isLocal_ = isLocal;
    helpStartPos_ = startPos;
    helpEndPos_ = endPos;
    Invoke("ShowHelp", delay);
}

void Help::ShowBlinkHelp(float delay) {
    isShowingHelp = true;
    Invoke("ShowBlinkHelp", delay);
}

void Help::ShowBackNForthHelp(Vec3 pos, float delay, float tweenTime) {
    isShowingHelp = true;
    position_ = pos;
    t_ = tweenTime;
    Invoke("ShowBackNForthHelp", delay);
}

void Help::PointingCycle() {
    if (!helpHand_) return;
    GameObject* go = gameObject();
    PlaceAt(helpStartPos_);
    SetHand(true);
    go->localScale = {1.2f, 1.2f, 1.2f};
    Ref<Help> self(this);
    Tweens::Scale(go, Vec3{1, 1, 1}, 0.25f).SetEase(Ease::InBack).OnComplete([self] {
        Help* h = self.get();
        if (!h) return;
        // The move waits 0.15 s and takes 1 s, so the press below, delayed 1.15 s, begins as the
        // hand arrives. With the 0.4 s hold and the 2 s pause a cycle lasts 0.25 + 1.15 + 0.3 +
        // 0.4 + 2 = 4.1 s.
        h->MoveTo(h->helpEndPos_, 1.0f, 0.15f);
        Tweens::Scale(h->gameObject(), Vec3{0.9f, 0.9f, 0.9f}, 0.3f)
            .SetDelay(1.15f)
            .SetEase(Ease::OutBounce)
            .OnComplete([self] {
                Help* h2 = self.get();
                if (!h2) return;
                Tweens::DelayedCall(0.4f, [self] {
                    if (Help* h3 = self.get()) {
                        h3->SetHand(false);
                        h3->Invoke("ShowHelp", 2.0f);
                    }
                }, h2->gameObject());
            });
    });
}

void Help::BlinkCycle() {
    if (!helpHand_) return;
    Ref<Help> self(this);
    GameObject* go = gameObject();
    // Four chained timed actions: on at 0.1, off at 0.3, on at 0.5, off at 0.7.
    std::erase_if(blinkActions_, [](const Tween& t) { return !t.IsActive(); });
    auto step = [self, go](bool on, std::function<void()> next) {
        return [self, on, next] {
            Help* h = self.get();
            if (!h) return;
            h->SetHand(on);
            if (next) next();
        };
    };
    auto chain = [this, go](float d, std::function<void()> f) { blinkActions_.push_back(Tweens::DelayedCall(d, f, go)); };
    // Built from the last step to the first, because each lambda copies the step it starts next.
    std::function<void()> last = step(false, nullptr);
    std::function<void()> third = step(true, [this, chain, last] { chain(0.2f, last); });
    std::function<void()> second = step(false, [this, chain, third] { chain(0.2f, third); });
    std::function<void()> first = step(true, [this, chain, second] { chain(0.2f, second); });
    chain(0.1f, first);
    // Counted from the start of this cycle: the hand goes dark at 0.7 s and lights again at 3.1 s.
    Invoke("ShowBlinkHelp", 3.0f);
}

void Help::BackNForthCycle() {
    if (!helpHand_) return;
    SetHand(true);
    Ref<Help> self(this);
    // Four yoyo loops are two trips out and back, so the hand ends where it began and the next
    // cycle starts from there.
    Tweens::LocalMove(gameObject(), position_, t_).SetLoops(4, LoopType::Yoyo).OnComplete([self] {
        Help* h = self.get();
        if (!h) return;
        Tweens::DelayedCall(0.4f, [self] {
            if (Help* h2 = self.get()) {
                h2->SetHand(false);
                h2->Invoke("ShowBackNForthHelp", 2.0f);
            }
        }, h->gameObject());
    });
}

void Help::StopHelp() {
    if (GameObject* h = helpHand_.get()) Tweens::Kill(h);
    Tweens::Kill(gameObject());
    for (auto& t : blinkActions_) t.Kill();
    blinkActions_.clear();
    // Killing tweens alone is not enough: between cycles a pending call is what is left, and it
    // would bring the hand back.
    CancelInvoke("ShowHelp");
    CancelInvoke("ShowBlinkHelp");
    CancelInvoke("ShowBackNForthHelp");
    SetHand(false);
    isShowingHelp = false;
}

DUL_REGISTER(Help) {
    t.field("isShowingHelp", &Help::isShowingHelp)
        .method("ShowHelp", &Help::PointingCycle)
        .method("ShowBlinkHelp", &Help::BlinkCycle)
        .method("ShowBackNForthHelp", &Help::BackNForthCycle)
        .method("StopHelp", &Help::StopHelp);
}

}  // namespace dulcino
