/*
 * Loads native ads on one component and draws them on another. NativeAdScript requests ads and
 * keeps the last one delivered; ShowAd passes it to the scene's panel through SetupAd, which
 * stores it and raises a flag. The panel's next Update fills the graphics, registers their ids and
 * screen rectangles with the ad and then activates the panel object. Taps come back through the
 * same ids, as OnPointerClick offers the hit object and its ancestors to the ad. DeviceCheck
 * decides whether the panel is enlarged.
 */
#include "game/ads/native_ad.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/input/event_system.h"
#include "engine/render/codec.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "game/ads/ads_runtime.h"

namespace dulcino {
using namespace dul;
using namespace mobileads;

namespace {

// Decoded ad pictures, kept by each engine.
struct AdTextureCache {
    explicit AdTextureCache(Engine&) {}
    std::unordered_map<std::string, TexturePtr> textures;
};

// A RawImage shows pixels, not a picture path: decode the picture file once.
TexturePtr LoadTexture(const std::string& resource) {
    auto& cache = Engine::Current().Service<AdTextureCache>().textures;
    // The asset root is part of the key, so one resource name under two roots gets two entries.
    const std::string key = Resources::AssetRoot() + "|" + resource;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    TexturePtr texture;
    // The first file that opens ends the search, even if it does not decode: an .svg is tried when
    // the .png cannot be opened, not when it is damaged.
    for (const char* ext : {".png", ".svg"}) {
        std::string file = Resources::AssetPath("Resources/" + resource + ext);
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        texture = DecodeImage(bytes);
        break;
    }
    if (!texture)
        LogWarning(Format("native ad picture \"%s\" cannot be shown on a raw image", resource.c_str()));
    // A null texture is stored as well, so a picture that failed is neither read nor warned about
    // again under this key.
    return cache[key] = texture;
}

void ShowPicture(Graphic* g, const AdTexture& picture) {
    if (!g) return;
    if (auto* raw = dynamic_cast<RawImage*>(g)) {
        raw->texture = picture.resource.empty() ? nullptr : LoadTexture(picture.resource);
        raw->SetEnabled(raw->texture != nullptr);
    } else {
        g->SetSprite(picture.resource.empty() ? nullptr : Resources::LoadSprite(picture.resource));
        // An asset the ad does not have shows nothing rather than a plain box.
        g->SetEnabled(!picture.resource.empty());
    }
}

void ShowText(Text* t, const std::string& text) {
    if (t) t->SetText(text);
}

// Where an object is drawn, in screen pixels from the bottom left.
mobileads::Rect ScreenRect(const Component* c) {
    const GameObject* go = c->gameObject();
    dul::Rect r = go->localRect();
    if (auto* image = dynamic_cast<const Image*>(c)) r = image->PictureRect();
    Engine& e = Engine::Current();
    Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    // The box starts inverted, so the first corner sets all four sides. Taking the minimum and
    // maximum over four transformed corners keeps the result right for a rotated or mirrored
    // object, where r's lower left corner need not be the lowest or leftmost on screen.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (Vec2 p : corners) {
        Vec2 s = e.WorldToScreen(go->TransformPoint(p));
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AdAssetObject Asset(const Component* c) {
    // A slot the scene leaves unset registers as a default asset, so Update can register its slots
    // without testing them.
    if (!c) return {};
    return {AdmobNativeAd::AssetId(c->gameObject()), ScreenRect(c)};
}

}  // namespace

// ---- NativeAdScript

void NativeAdScript::LoadAd() {
    RequestNativeAd();
}

void NativeAdScript::RequestNativeAd() {
    // Finished loaders are dropped here, at the next request, rather than inside their own
    // callback. Those still loading stay, so requests may overlap, and the ad delivered last is
    // the one kept.
    std::erase_if(loaders_, [](const std::shared_ptr<AdLoader>& l) { return !l->IsLoading(); });
    auto loader = AdLoader::Builder(AdsRuntime::Get().sdk(), idNative).ForUnifiedNativeAd().Build();
    // The handler is attached before LoadAd, so a load that finishes at once is not missed. It
    // holds a Ref instead of a bare pointer and does nothing if this component is gone when the ad
    // arrives.
    loader->OnUnifiedNativeAdLoaded +=
        [self = Ref<NativeAdScript>(this)](const UnifiedNativeAdEventArgs& args) {
            if (NativeAdScript* s = self.get()) s->HandleOnUnifiedNativeAdLoaded(args);
        };
    loader->LoadAd(AdRequest{});
    loaders_.push_back(std::move(loader));
}

void NativeAdScript::ShowAd() {
    // Looked up on each call, because the panel belongs to the current scene while this component
    // outlives it.
    nativeAdPanel = Engine::Current().FindObjectOfType<AdmobNativeAd>();
    AdmobNativeAd* panel = nativeAdPanel.get();
    // The handlers here set isAdLoaded and do not clear it: after the first delivery, ShowAd
    // reuses the kept ad until a newer one replaces it.
    if (isAdLoaded) {
        if (panel) panel->SetupAd(adNative);
    } else {
        if (panel) panel->gameObject()->SetActive(false);
        RequestNativeAd();
    }
}

void NativeAdScript::DismissAd() {
    // The panel's scene may be gone by now: the handle is then empty.
    if (AdmobNativeAd* panel = nativeAdPanel.get()) panel->gameObject()->SetActive(false);
    RequestNativeAd();
}

void NativeAdScript::HandleOnUnifiedNativeAdLoaded(const UnifiedNativeAdEventArgs& args) {
    adNative = args.nativeAd;
    isAdLoaded = true;
}

// ---- AdmobNativeAd

std::uint64_t AdmobNativeAd::AssetId(const GameObject* go) {
    // The slot fills the upper 32 bits and the generation the lower: slot 3, generation 2 gives 3
    // * 2^32 + 2 = 12884901890. No object gives 0.
    return go ? (std::uint64_t(go->Slot()) << 32) | go->Generation() : 0;
}

void AdmobNativeAd::SetupAd(std::shared_ptr<UnifiedNativeAd> ad) {
    // The scale is assigned, not multiplied, so handing over several ads does not make the panel
    // grow further.
    if (DeviceCheck::isTable()) gameObject()->localScale = {1.3f, 1.3f, 1.3f};
    canShow = true;
    adNative = std::move(ad);
}

void AdmobNativeAd::Update() {
    if (!canShow) return;
    // Cleared before the checks below, so an ad that is null or has no images is passed over once,
    // not retried every frame, and the panel stays as it was.
    canShow = false;
    if (!adNative) return;
    std::vector<AdTexture> images = adNative->GetImageTextures();
    if (images.empty()) return;

    ShowPicture(adImage.get(), images.front());
    ShowPicture(adChoices.get(), adNative->GetAdChoicesLogoTexture());
    ShowPicture(adIcon.get(), adNative->GetIconTexture());
    ShowText(adHeadline.get(), adNative->GetHeadlineText());
    ShowText(adBodyText.get(), adNative->GetBodyText());
    ShowText(adAdvertiser.get(), adNative->GetAdvertiserText());
    ShowText(adCallToAction.get(), adNative->GetCallToActionText());

    // Registration follows the filling because ScreenRect measures an Image by its picture, which
    // has to be in place by then.
    adNative->RegisterImageGameObjects({Asset(adImage.get())});
    adNative->RegisterAdChoicesLogoGameObject(Asset(adChoices.get()));
    adNative->RegisterIconImageGameObject(Asset(adIcon.get()));
    adNative->RegisterHeadlineTextGameObject(Asset(adHeadline.get()));
    adNative->RegisterBodyTextGameObject(Asset(adBodyText.get()));
    adNative->RegisterAdvertiserTextGameObject(Asset(adAdvertiser.get()));
    adNative->RegisterCallToActionGameObject(Asset(adCallToAction.get()));

    if (GameObject* panel = nativeAdPanel.get()) panel->SetActive(true);
    Trace("ad", "native ad drawn in " + gameObject()->Path());
}

void AdmobNativeAd::OnPointerClick(PointerEventData& data) {
    if (!adNative) return;
    EventSystem* es = EventSystem::Of(Engine::Current());
    GameObject* hit = es ? es->Raycast(data.position) : nullptr;
    // The walk lets a tap on a child count for a registered ancestor. It ends at the first object
    // whose click the ad accepts, or after this component's own object.
    for (GameObject* g = hit; g && g != gameObject()->parent(); g = g->parent())
        if (adNative->PerformClick(AssetId(g))) return;
}

// ---- DeviceCheck

float DeviceCheck::DeviceDiagonalSizeInInches() {
    const Platform& p = Engine::Current().platform();
    const Vec2 s = p.ScreenSize();
    const float d = p.Dpi();
    // A density of 0 makes the screen infinitely large, as w / 0 would.
    if (d == 0) return std::numeric_limits<float>::infinity();
    const float w = s.x / d, h = s.y / d;
    return std::sqrt(w * w + h * h);
}

bool DeviceCheck::isTable() {
    const Vec2 s = Engine::Current().platform().ScreenSize();
    const int w = int(s.x), h = int(s.y);
    const int shorter = std::min(w, h), longer = std::max(w, h);
    // Keeps a screen without size from dividing by zero below.
    if (shorter <= 0) return false;
    // Whole-number division: 1920x1080 gives 1 and may be a tablet, 2160x1080 gives 2 and is not.
    // A 1536x2048 screen at 264 dpi has ratio 1 and a diagonal of about 9.7 inches, so it passes
    // both tests.
    const int ratio = longer / shorter;
    return ratio < 2 && DeviceDiagonalSizeInInches() > 6.5f;
}

DUL_REGISTER(NativeAdScript) {
    t.field("idNative", &NativeAdScript::idNative)
        .method("Init", &NativeAdScript::Init)
        .method("LoadAd", &NativeAdScript::LoadAd)
        .method("ShowAd", &NativeAdScript::ShowAd)
        .method("DismissAd", &NativeAdScript::DismissAd);
}

DUL_REGISTER(AdmobNativeAd) {
    t.field("nativeAdPanel", &AdmobNativeAd::nativeAdPanel)
        .field("adChoices", &AdmobNativeAd::adChoices)
        .field("adImage", &AdmobNativeAd::adImage)
        .field("adIcon", &AdmobNativeAd::adIcon)
        .field("adHeadline", &AdmobNativeAd::adHeadline)
        .field("adBodyText", &AdmobNativeAd::adBodyText)
        .field("adAdvertiser", &AdmobNativeAd::adAdvertiser)
        .field("adCallToAction", &AdmobNativeAd::adCallToAction);
}

DUL_REGISTER(DeviceCheck) {}

}  // namespace dulcino
