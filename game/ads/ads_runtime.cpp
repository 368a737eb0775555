/*
 * Drives the ad SDK from the engine's frame. Install adds one runtime per engine and a PreUpdate
 * step that calls Frame, which hooks into rendering and input, delivers SDK callbacks, advances
 * the ads and then pauses or resumes the game. Between frames the engine calls DrawOverlay and
 * HandleInput through those hooks. The callbacks hold a pointer to the runtime, so the destructor
 * takes them out again. Ad rectangles are in screen pixels and are turned into canvas units before
 * drawing.
 */
#include "game/ads/ads_runtime.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/input/event_system.h"
#include "engine/render/render_system.h"
#include "engine/audio/audio_system.h"
#include "game/shell/outbound_link.h"
#include "game/shell/parental_gate.h"

namespace dulcino {
using namespace dul;

namespace {
// The bytes run red, green, blue, alpha from the top: 0xFF000080 gives red 1, green 0, blue 0 and
// alpha 128/255, about 0.5.
Color ToColor(std::uint32_t rgba) {
    return {float((rgba >> 24) & 0xFF) / 255.f, float((rgba >> 16) & 0xFF) / 255.f,
            float((rgba >> 8) & 0xFF) / 255.f, float(rgba & 0xFF) / 255.f};
}
}  // namespace

// When a runtime is already installed, the options passed here are ignored.
AdsRuntime& AdsRuntime::Install(Engine& e, AdsOptions options) {
    if (AdsRuntime* rt = e.FindService<AdsRuntime>()) return *rt;
    AdsRuntime& rt = e.AddService<AdsRuntime>(e, std::move(options));
    rt.system_ = e.AddSystem(Phase::PreUpdate, [&rt] { rt.Frame(); });
    return rt;
}

AdsRuntime* AdsRuntime::Of(const Engine& e) { return e.FindService<AdsRuntime>(); }

AdsRuntime& AdsRuntime::Get() {
    return Install(Engine::Current());
}

AdsRuntime& InstallAds(Engine& e, AdsOptions options) {
    return AdsRuntime::Install(e, std::move(options));
}

AdsRuntime::AdsRuntime(Engine& e, AdsOptions options) : engine_(e), options_(std::move(options)) {
    const bool ownNetwork = !options_.network;
    sdk_ = std::make_unique<mobileads::MobileAds>(options_.network);
    // Every line of the SDK is an ad event: loads, results, shows, closes, taps.
    sdk_->SetLogSink([](std::string line) {
        // Drops the five-character prefix only at the start of a line, so "Ads: loaded" is traced
        // as "loaded" under the "ad" tag.
        if (line.rfind("Ads: ", 0) == 0) line.erase(0, 5);
        Trace("ad", line);
    });
    // A tap on an ad leaves the game: behind the parental gate, as every other way out.
    sdk_->SetUrlOpener([](std::string url) { OpenOutboundLink(url); });
    // "adsMode" applies only to the local test network; a network passed in the options keeps its
    // own behaviour.
    if (ownNetwork) {
        const std::string mode = Settings::GetString("adsMode", "fill");
        if (!sdk_->SetTestFillMode(mode))
            LogWarning(
                Format("setting adsMode \"%s\" is not fill, no-fill, fail or slow; ads fill", mode.c_str()));
    }
    // One millisecond keeps the per-frame wait in Frame short; the slow latency is handed back
    // unchanged.
    if (options_.settleLoads)
        if (auto* n = testNetwork())
            n->SetLatency(std::chrono::milliseconds(1), n->GetSettings().slowLatency);
    SyncScreen();
    Hook();
}

AdsRuntime::~AdsRuntime() {
    // A number of 0 means never registered, and a system that is already gone needs no removal.
    if (overlay_)
        if (auto* rs = RenderSystem::Of(engine_)) rs->RemoveOverlay(overlay_);
    if (interceptor_)
        if (auto* es = EventSystem::Of(engine_)) es->RemoveInterceptor(interceptor_);
    if (system_) engine_.RemoveSystem(system_);
    // Ads that outlive the run (a native ad someone still holds) must not reach a gone engine.
    sdk_->SetUrlOpener({});
}

// Runs every frame, so the two flags keep each callback from being added twice.
void AdsRuntime::Hook() {
    // The render and event systems may be installed after this runtime: hook when they appear.
    if (!hookedOverlay_)
        if (auto* rs = RenderSystem::Of(engine_)) {
            overlay_ = rs->AddOverlay([this](DrawList& list) { DrawOverlay(list); });
            hookedOverlay_ = true;
        }
    if (!hookedInput_)
        if (auto* es = EventSystem::Of(engine_)) {
            interceptor_ = es->AddInterceptor([this](const InputEvent& ev) { return HandleInput(ev); });
            hookedInput_ = true;
        }
}

// dpi_ starts at -1, which no real screen reports, so the first call always reaches the SDK; later
// ones do so only on a change.
void AdsRuntime::SyncScreen() {
    Vec2 s = engine_.platform().ScreenSize();
    float d = engine_.platform().Dpi();
    if (s == screen_ && d == dpi_) return;
    screen_ = s;
    dpi_ = d;
    sdk_->SetScreen(int(s.x), int(s.y), d);
}

// The order matters: settling comes before the drain, so a load finished during the wait is
// delivered in this same frame, and the pause check comes last, so it sees ads that the drain or
// the tick opened or closed.
void AdsRuntime::Frame() {
    Hook();
    SyncScreen();
    if (options_.settleLoads)
        if (auto* n = testNetwork();
            n && n->GetSettings().mode != mobileads::FillMode::Slow && n->InFlight() > 0)
            if (!n->WaitIdle(std::chrono::seconds(5)))
                LogOnce(LogLevel::Warning, "ads:settle", "the test ad network did not settle within 5 s");
    // Ads follow the game's sound-effects switch, so a muted game stays quiet.
    bool muted = dul::PlayerPrefs().GetInt("Sfx", 0) != 0;
    // "Sfx" reads 0 when unset, which means not muted. The SDK is told only on a change, which
    // leaves one trace line per switch.
    if (muted != sdk_->IsAppMuted()) {
        sdk_->SetAppMuted(muted);
        dul::Trace("ad", muted ? "app muted" : "app unmuted");
    }
    sdk_->RunPendingOnMainThread();
    // Unscaled time, because the time scale is 0 under a full-screen ad and its countdown would
    // otherwise stand still.
    sdk_->Tick(engine_.time().unscaledDeltaTime);
    PauseUnderFullScreenAd();
}

// Acts on the change between up and pausedForAd_, so the saved values are taken once per ad. As up
// is read before the back key is handled, an ad closed by that key resumes the game in the next
// frame.
void AdsRuntime::PauseUnderFullScreenAd() {
    const bool up = sdk_->IsShowingFullScreenAd();
    if (up) {
        // The back key closes the ad, unless the parental gate stands above it and takes the key.
        GameObject* g = engine_.Find("ParentalGate");
        auto* gate = g ? g->GetComponent<ParentalGate>() : nullptr;
        if (!(gate && gate->isOpen()) && engine_.ConsumeKeyDown(Key::Escape)) {
            Trace("ad", "back key");
            sdk_->HandleBackKey();
        }
    }
    if (up == pausedForAd_) return;
    pausedForAd_ = up;
    TimeState& t = engine_.time();
    AudioSystem& audio = AudioSystem::Of(engine_);
    if (up) {
        scaleBeforeAd_ = t.timeScale;
        t.timeScale = 0;
        audioWasPaused_ = audio.paused();
        audio.SetPaused(true);
        Trace("ad", "game paused");
    } else {
        // A game running at 1 goes to 0 and back to 1; one already stopped at 0 stays stopped; one
        // that set 0.5 under the ad keeps 0.5.
        if (t.timeScale == 0) t.timeScale = scaleBeforeAd_;  // unless the game set its own since
        if (!audioWasPaused_) audio.SetPaused(false);
        Trace("ad", "game resumed");
    }
}

bool AdsRuntime::HandleInput(const InputEvent& ev) {
    mobileads::PointerPhase phase;
    switch (ev.type) {
        case InputEvent::Type::Down:
            phase = mobileads::PointerPhase::Down;
            break;
        case InputEvent::Type::Move:
            phase = mobileads::PointerPhase::Move;
            break;
        case InputEvent::Type::Up:
            phase = mobileads::PointerPhase::Up;
            break;
        default:
            return false;
    }
    // An event may come after a resize but before the next Frame, and the SDK must judge the
    // position against the current screen.
    SyncScreen();
    return sdk_->HandlePointer(ev.position.x, ev.position.y, phase);
}

// Uses the same PictureRect and division by the canvas scale as DrawOverlay, and the two must stay
// alike or the wrong size is made ready. At a scale of 2, a 600 by 400 pixel picture is prepared
// at 300 by 200.
void AdsRuntime::PrepareOverlay(const std::vector<mobileads::OverlayItem>& items) {
    RenderSystem* rs = RenderSystem::Of(engine_);
    if (!rs) return;
    const float k = engine_.CanvasScale();
    std::vector<std::pair<std::string, Vec2>> pictures;
    for (const auto& item : items) {
        if (item.resource.empty()) continue;
        const mobileads::Rect r = mobileads::PictureRect(item);
        pictures.push_back({item.resource, {r.w / k, r.h / k}});
    }
    rs->PrepareOnScreen(pictures);
}

void AdsRuntime::DrawOverlay(DrawList& list) {
    const float k = engine_.CanvasScale();
    const Affine identity;
    for (const auto& item : sdk_->Overlay()) {
        Vec2 corner = engine_.ScreenToWorld({item.rect.x, item.rect.y});
        Rect r{corner.x, corner.y, item.rect.w / k, item.rect.h / k};
        // A fill of 0 means none. Within an item the fill goes in first, then the picture, then
        // the text, so each lies over the one before.
        if (item.fillRgba) list.AddSprite(nullptr, r, identity, ToColor(item.fillRgba));
        if (!item.resource.empty()) {
            // Sprites stay in this map because the draw list keeps only the pointer. A failed load
            // leaves a null entry, which is tried again on the next draw.
            auto& sprite = sprites_[item.resource];
            if (!sprite) sprite = Resources::LoadSprite(item.resource);
            const mobileads::Rect pr = mobileads::PictureRect(item);
            Vec2 pc = engine_.ScreenToWorld({pr.x, pr.y});
            list.AddSprite(sprite.get(), {pc.x, pc.y, pr.w / k, pr.h / k}, identity, Color{});
        }
        if (!item.text.empty()) {
            DrawText t;
            t.text = item.text;
            t.fontSize = item.textHeight / k;
            t.bold = true;
            t.align = 4;
            t.rect = r;
            t.world = identity;
            // A text colour of 0 means not given and becomes opaque black, not invisible.
            t.color = ToColor(item.textRgba ? item.textRgba : 0x000000FF);
            list.AddText(std::move(t));
        }
    }
}

}  // namespace dulcino
