// The native ad: the tablet test, the panel's drawing step, and the loader's show and dismiss.
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "tests/game/ads/ads_game_fixture.h"

namespace dulcino::test {
namespace {
using namespace dul;
using mobileads::AdFormat;
using mobileads::NativeAsset;
using mobileads::TestAdNetwork;

// A panel whose icon is a raw image and the other pictures are images.
constexpr const char* kPanelScene = R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
  {"name": "NativeAd", "rect": {"pos": [0, 100]}, "components": [{"type": "AdmobNativeAd",
    "nativeAdPanel": "Canvas/NativeAd/Panel", "adImage": "Canvas/NativeAd/Panel/Image",
    "adChoices": "Canvas/NativeAd/Panel/Choices", "adIcon": "Canvas/NativeAd/Panel/Icon",
    "adHeadline": "Canvas/NativeAd/Panel/Headline", "adBodyText": "Canvas/NativeAd/Panel/Body",
    "adAdvertiser": "Canvas/NativeAd/Panel/Advertiser", "adCallToAction": "Canvas/NativeAd/Panel/Cta"}], "children": [
    {"name": "Panel", "active": false, "children": [
      {"name": "Image", "rect": {"pos": [0, 40], "size": [400, 208]}, "components": [{"type": "Image"}]},
      {"name": "Choices", "rect": {"pos": [186, 124], "size": [32, 32]}, "components": [{"type": "Image"}]},
      {"name": "Icon", "rect": {"pos": [-200, -120], "size": [72, 72]}, "components": [{"type": "RawImage"}]},
      {"name": "Headline", "rect": {"pos": [0, -100], "size": [200, 30]}, "components": [{"type": "Text", "text": "old"}]},
      {"name": "Body", "rect": {"pos": [0, -130], "size": [400, 30]}, "components": [{"type": "Text", "text": "old"}]},
      {"name": "Advertiser", "rect": {"pos": [0, -160], "size": [200, 30]}, "components": [{"type": "Text", "text": "old"}]},
      {"name": "Cta", "rect": {"pos": [150, -160], "size": [150, 40]}, "components": [{"type": "Text", "text": "old"}]}]}]}]}]})";

class AdsNativeTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The default 540 × 960 screen has a diagonal of about 1101 pixels: 3.44 inches at this
        // density, but 6.88 at 160, which counts as a tablet. It is set before the scene loads.
        E().platform().dpi = 320;  // a phone: the panel keeps its scale
        LoadJson("Panel", kPanelScene);
    }
    // Returns the component on the outer NativeAd object, which is the one that gets scaled and
    // hidden. PanelObject is its child, which starts inactive and is switched on by drawing. Both
    // lookups must therefore reach inactive objects too.
    AdmobNativeAd* Panel() { return FindAny("NativeAd")->GetComponent<AdmobNativeAd>(); }
    GameObject* PanelObject() { return FindAny("Panel"); }
    std::string TextOf(const char* name) { return FindAny(name)->GetComponent<Text>()->text; }
    // Builds an ad straight from the test content, so panel tests need neither the ad service nor
    // a network load. Without images only the images list is emptied.
    std::shared_ptr<mobileads::UnifiedNativeAd> Ad(bool withImage = true) {
        auto content = TestAdNetwork::TestContent(AdFormat::Native);
        if (!withImage) content.images.clear();
        return mobileads::UnifiedNativeAd::Create(Sdk(), content, "dulcino-test/native");
    }
    // The key under which the panel registers an object with the ad. The tests use it to ask the
    // ad what was registered, and where.
    static std::uint64_t Id(GameObject* g) { return AdmobNativeAd::AssetId(g); }
};

class AdsNativePanel : public AdsNativeTest {};
class AdsNativeLoader : public AdsNativeTest {};

// ---- the tablet test

struct ScreenCase {
    const char* name;
    float w, h, dpi;
    bool tablet;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScreenCase. Failure messages then show the case's name instead of its raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}
class AdsTablet : public AdsNativeTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(AdsTablet, DecidesTheTestAndThePanelsScale) {
    const ScreenCase& c = GetParam();
    E().platform().screen = {c.w, c.h};
    E().platform().dpi = c.dpi;
    EXPECT_EQ(DeviceCheck::isTable(), c.tablet);

    // The scale is checked without a Step, so SetupAd itself has to set it, after the screen and
    // density above are in place.
    Panel()->SetupAd(Ad());
    const float s = c.tablet ? 1.3f : 1.f;
    EXPECT_EQ(Panel()->gameObject()->localScale, (Vec3{s, s, s}));
}

// Both size and shape decide. 1280 × 800 at 160 has a diagonal of 1509 pixels, or 9.43 inches, and
// its ratio truncates to 1. 2400 × 1080 truncates to 2 and is no tablet at any density. With
// density 0 the diagonal is infinite, so the shape alone decides. The last argument makes each
// name part of a test's name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, AdsTablet,
    ::testing::Values(ScreenCase{"Tablet1280x800At160", 1280, 800, 160, true},  // 9.43 in
                      ScreenCase{"Tablet1024x600At160", 1024, 600, 160, true},  // 7.42 in
                      ScreenCase{"PortraitTablet800x1280At160", 800, 1280, 160, true},
                      ScreenCase{"Phone1920x1080At440", 1920, 1080, 440, false},  // 5.01 in
                      ScreenCase{"Wide2400x1080At400", 2400, 1080, 400, false},   // 6.58 in, but 2:1
                      ScreenCase{"Tall16x9At160", 540, 960, 160, true},   // 16:9 truncates to 1; 6.88 in
                      ScreenCase{"NoDensityNarrow", 1280, 800, 0, true},  // infinite diagonal
                      ScreenCase{"NoDensityWide", 2400, 1080, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the panel's drawing step

TEST_F(AdsNativePanel, AnAdWithoutImagesIsNotDrawnALaterOneIs) {
    // SetupAd only hands the ad over, and the next frame draws it. An ad without images is still
    // used up there, as canShow shows, but the panel's object, texts and asset registrations stay
    // untouched.
    auto bare = Ad(false);
    Panel()->SetupAd(bare);
    Step();
    EXPECT_FALSE(Panel()->canShow) << "the handed-over ad was taken";
    EXPECT_FALSE(PanelObject()->activeSelf());
    EXPECT_EQ(TextOf("Headline"), "old");
    EXPECT_FALSE(bare->RegisteredAsset(Id(FindAny("Image"))));

    auto ad = Ad();
    Panel()->SetupAd(ad);
    Step();
    EXPECT_TRUE(PanelObject()->activeSelf());
    EXPECT_EQ(TextOf("Headline"), "Test Ad");
    EXPECT_EQ(TextOf("Body"), "A test ad from the local test network.");
    EXPECT_EQ(TextOf("Advertiser"), "Dulcino Test Network");
    EXPECT_EQ(TextOf("Cta"), "Open");
    auto* image = FindAny("Image")->GetComponent<Image>();
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->path, "GameImages/Ads/NativeImage");
    EXPECT_EQ(FindAny("Choices")->GetComponent<Image>()->sprite->path, "GameImages/Ads/AdChoices");
    auto* icon = FindAny("Icon")->GetComponent<RawImage>();
    ASSERT_TRUE(icon->texture) << "a raw image gets the picture's pixels";
    EXPECT_GT(icon->texture->width, 0);

    const std::pair<const char*, NativeAsset> assets[] = {
        {"Image", NativeAsset::Image},     {"Choices", NativeAsset::AdChoicesLogo},
        {"Icon", NativeAsset::Icon},       {"Headline", NativeAsset::Headline},
        {"Body", NativeAsset::Body},       {"Advertiser", NativeAsset::Advertiser},
        {"Cta", NativeAsset::CallToAction}};
    for (auto& [name, asset] : assets) EXPECT_EQ(ad->RegisteredAsset(Id(FindAny(name))), asset) << name;
    // The registered rect is in screen pixels, not canvas units: at a scale of 0.84375 the 400 ×
    // 208 image becomes 337.5 × 175.5. Its centre must match ScreenOf, or taps would miss the
    // asset.
    auto rect = ad->RegisteredRect(Id(FindAny("Image")));
    ASSERT_TRUE(rect);
    const float k = E().CanvasScale();
    EXPECT_NEAR(rect->w, 400 * k, 0.5f);
    EXPECT_NEAR(rect->h, 208 * k, 0.5f);
    Vec2 centre = ScreenOf("Image");
    EXPECT_NEAR(rect->x + rect->w / 2, centre.x, 0.5f);
    EXPECT_NEAR(rect->y + rect->h / 2, centre.y, 0.5f);

    // Another frame without a new SetupAd must not draw again, so the search starts just past the
    // first "native ad drawn" event.
    Step();
    EXPECT_EQ(IndexOf("ad", "native ad drawn", IndexOf("ad", "native ad drawn") + 1), -1)
        << "drawn once per hand-over";
}

TEST_F(AdsNativePanel, ATapOnARegisteredAssetOpensTheAdsLink) {
    Panel()->SetupAd(Ad());
    // Assets are registered when the panel is drawn, so this frame has to run before the tap. The
    // image's centre is clear of the ad-choices mark in its corner.
    Step();
    Tap("Image");
    ASSERT_EQ(E().platform().openedUrls.size(), 1u);
    EXPECT_EQ(E().platform().openedUrls[0], TestAdNetwork::kClickUrlBase + "native");
}

// ---- the loader's show and dismiss

TEST_F(AdsNativeLoader, ShowBeforeAnyAdHidesThePanelAndAsksOnce) {
    AdsManager* m = MakeService();
    ASSERT_TRUE(network->WaitIdle(5s));
    // This frame delivers the initialisation callback, which sends the first request. The network
    // is held, so that ad cannot arrive before the test settles.
    Step();  // the first native request is in flight
    ASSERT_FALSE(Native(m)->IsAdLoaded());
    const int requests = recorder->Count(AdFormat::Native);

    m->ShowNativeAd();
    EXPECT_FALSE(Panel()->gameObject()->activeSelf()) << "the panel's own object is hidden";
    // Show sends its own request even though the first is still in flight, hence exactly one more.
    EXPECT_EQ(recorder->Count(AdFormat::Native), requests + 1);
    Settle(2);
    EXPECT_TRUE(Native(m)->IsAdLoaded());
    EXPECT_FALSE(PanelObject()->activeSelf()) << "an ad that arrives later is kept, not shown";
    EXPECT_EQ(TextOf("Headline"), "old");

    m->ShowNativeAd();  // the hidden panel is not found again
    Step(2);
    // Show looks the panel up afresh and misses inactive objects. The loader now has an ad but no
    // panel to hand it to, so the old text stays.
    EXPECT_EQ(Native(m)->nativeAdPanel.get(), nullptr);
    EXPECT_EQ(TextOf("Headline"), "old");
}

TEST_F(AdsNativeLoader, ShowsTheLastAdEachTimeAndDismissAsksForAFreshOne) {
    AdsManager* m = ReadyService();
    ASSERT_TRUE(Native(m)->IsAdLoaded());
    auto first = Native(m)->adNative;

    m->ShowNativeAd();
    // Each show needs a frame of its own, because the hand-over is drawn in the next update. The
    // two draws can then be counted apart.
    Step();
    m->ShowNativeAd();
    Step();
    int drawn = 0;
    // rfind from position 0 matches only at the start of the detail, and each match adds 1.
    for (auto& d : trace->Details("ad")) drawn += d.rfind("native ad drawn", 0) == 0;
    EXPECT_EQ(drawn, 2) << "the same ad is drawn on every show";
    EXPECT_TRUE(PanelObject()->activeSelf());

    const int requests = recorder->Count(AdFormat::Native);
    // Dismiss hides the panel and sends one request at once, but the loader holds on to the old ad
    // until Settle delivers the new one, so it is never without an ad in between.
    m->DismissNativeAd();
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    EXPECT_EQ(recorder->Count(AdFormat::Native), requests + 1);
    EXPECT_EQ(Native(m)->adNative, first) << "kept until the fresh one arrives";
    Settle();
    EXPECT_NE(Native(m)->adNative, first);
}

}  // namespace
}  // namespace dulcino::test
