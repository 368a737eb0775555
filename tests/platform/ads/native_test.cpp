/*
 * Checks what a delivered native ad carries, how objects of the game are registered for its
 * assets, and how a click on such an object opens the ad's link. Objects are known by number:
 * registering ties a number to an asset, and a click looks the number up. Most tests start from an
 * ad loaded through the test network, while the last two cover a loader with no ad type and an ad
 * made without a loader.
 */
#include "ads_fixture.h"

namespace mobileads::testing {
namespace {

class AdsNative : public AdsFixture {
 protected:
  // Returns null when no ad was delivered, so callers assert on the result before using it.
  std::shared_ptr<UnifiedNativeAd> LoadOne() {
    auto loader = AdLoader::Builder(sdk, "native-1").ForUnifiedNativeAd().Build();
    std::shared_ptr<UnifiedNativeAd> ad;
    loader->OnUnifiedNativeAdLoaded += [&](const UnifiedNativeAdEventArgs& args) { ad = args.nativeAd; };
    loader->LoadAd({});
    // Has to happen before the return, because the handler writes to the local variable by
    // reference.
    SettleAndDrain();
    return ad;  // the loader goes here; the ad lives on
  }
};

TEST_F(AdsNative, DeliveredAdCarriesTheTestCreativesAndOutlivesItsLoader) {
  auto ad = LoadOne();
  ASSERT_TRUE(ad);
  ASSERT_EQ(ad->GetImageTextures().size(), 1u);
  EXPECT_EQ(ad->GetImageTextures()[0].resource, creatives::kNativeImage);
  EXPECT_EQ(ad->GetIconTexture().resource, creatives::kNativeIcon);
  EXPECT_EQ(ad->GetAdChoicesLogoTexture().resource, creatives::kAdChoices);
  EXPECT_EQ(ad->GetHeadlineText(), "Test Ad");
  EXPECT_FALSE(ad->GetBodyText().empty());
  EXPECT_FALSE(ad->GetAdvertiserText().empty());
  EXPECT_FALSE(ad->GetCallToActionText().empty());
  EXPECT_TRUE(sdk.Overlay().empty()) << "the game's panel draws native ads";
}

TEST_F(AdsNative, ClickOnARegisteredObjectOpensTheLinkAndOthersDoNot) {
  auto ad = LoadOne();
  ASSERT_TRUE(ad);
  // Images are registered as a list, the other assets one object at a time. The numbers 11 to 17
  // all differ, so each leads back to a single asset.
  EXPECT_TRUE(ad->RegisterImageGameObjects({{11, {0, 0, 300, 157}}}));
  EXPECT_TRUE(ad->RegisterAdChoicesLogoGameObject({12, {}}));
  EXPECT_TRUE(ad->RegisterIconImageGameObject({13, {}}));
  EXPECT_TRUE(ad->RegisterHeadlineTextGameObject({14, {}}));
  EXPECT_TRUE(ad->RegisterBodyTextGameObject({15, {}}));
  EXPECT_TRUE(ad->RegisterAdvertiserTextGameObject({16, {}}));
  EXPECT_TRUE(ad->RegisterCallToActionGameObject({17, {}}));
  EXPECT_EQ(ad->RegisteredAsset(17), NativeAsset::CallToAction);
  EXPECT_EQ(ad->RegisteredRect(11), (Rect{0, 0, 300, 157}));

  EXPECT_TRUE(ad->PerformClick(17));
  EXPECT_EQ(urls, (std::vector<std::string>{TestAdNetwork::kClickUrlBase + "native"}));
  // 99 was never registered, so the click is refused and the list of opened links stays at one.
  EXPECT_FALSE(ad->PerformClick(99));
  EXPECT_EQ(urls.size(), 1u);

  // Registering an asset again moves it; the object it had before is no longer the ad's.
  EXPECT_TRUE(ad->RegisterHeadlineTextGameObject({24, {}}));
  // The old number now yields no asset, while 24 yields the headline.
  EXPECT_FALSE(ad->RegisteredAsset(14));
  EXPECT_EQ(ad->RegisteredAsset(24), NativeAsset::Headline);
}

TEST_F(AdsNative, MissingObjectsAreRefusedWithALogLine) {
  auto ad = LoadOne();
  ASSERT_TRUE(ad);
  // Clears lines logged during the load, so the count of two covers just the refused calls below.
  log.clear();
  // Number 0 stands for no object, and an empty image list is refused in the same way.
  EXPECT_FALSE(ad->RegisterIconImageGameObject({0, {}}));
  EXPECT_FALSE(ad->RegisterImageGameObjects({}));
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FALSE(ad->PerformClick(0));
}

TEST_F(AdsNative, LoaderBuiltForNoAdTypeFailsCleanly) {
  // ForUnifiedNativeAd is left out on purpose; the loader can still be built, and the failure
  // arrives as an ordinary event after the drain.
  auto loader = AdLoader::Builder(sdk, "native-1").Build();
  std::string failure;
  int loaded = 0;
  loader->OnAdFailedToLoad += [&](const AdError& e) { failure = e.message; };
  loader->OnUnifiedNativeAdLoaded += [&](const UnifiedNativeAdEventArgs&) { ++loaded; };
  loader->LoadAd({});
  SettleAndDrain();
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(failure, "The ad loader was built for no ad type.");
}

TEST_F(AdsNative, AnAdWithContentOfItsOwnCanBeMadeForPanelTests) {
  AdContent content;
  content.headline = "Test Ad";
  // No load or drain is involved: the ad is ready at once, and content that was not set, such as
  // the images, reads as empty.
  auto ad = UnifiedNativeAd::Create(sdk, content, "native-1");
  EXPECT_TRUE(ad->GetImageTextures().empty());
  EXPECT_EQ(ad->GetHeadlineText(), "Test Ad");
}

}  // namespace
}  // namespace mobileads::testing
