// The ad start-up: slots, interstitial, video network and first rewarded video once per process, the
// delayed start-up banner layout, and what a later adInitialize still does.
#include "ads/ad_initialize.h"

#include "../support/ads_fixture.h"
#include "state/keys.h"

namespace {

// Checks what the ad start-up creates, when the banners appear and what a second start-up leaves
// alone. The parameterised fixture runs its tests in both scene orders, choosing the order before
// the test body starts the game. The tests then run frames and compare the banner slots, the saved
// prefs and the log with what they expect.
struct AdInitializeTest : AdsFixture, ::testing::WithParamInterface<bool> {
    void SetUp() override {
        AdsFixture::SetUp();
        managerFirst = GetParam();
    }
};

TEST_P(AdInitializeTest, StartsUpOnceAndAppliesTheLayoutHalfASecondLater) {
    AdsManager& a = startGame(false);
    // The manager found by the start-up is kept, whether or not it had registered itself yet.
    EXPECT_TRUE(a.gameObject().survivesSceneLoads());
    EXPECT_FALSE(a.gameObject().isDestroyed());

    // The order matters: the loops at the end expect the first four slots on screen and the last
    // three hidden.
    const std::unique_ptr<ads_sdk::BannerView>* slots[] = {
        &a.bannerViewtopLeft,    &a.bannerViewtopRight,     &a.bannerViewmedium,   &a.bannerViewbottomRight,
        &a.bannerViewbottomLeft, &a.bannerViewbottomCentre, &a.bannerViewtopCentre};
    for (auto* slot : slots) {
        // A missing slot has to stop the test here, because the next line dereferences it.
        ASSERT_TRUE(*slot);
        EXPECT_EQ((*slot)->adUnitId(), kBannerId);
    }
    EXPECT_EQ(a.bannerViewmedium->size(), ads_sdk::AdSize::MediumRectangle());
    EXPECT_EQ(a.bannerViewmedium->position(), ads_sdk::AdPosition::BottomLeft);
    EXPECT_EQ(a.bannerViewtopCentre->position(), ads_sdk::AdPosition::Top);
    EXPECT_EQ(a.bannerViewbottomCentre->position(), ads_sdk::AdPosition::Bottom);
    EXPECT_FALSE(a.bannerView);
    ASSERT_TRUE(a.interstitial);
    EXPECT_EQ(a.interstitial->adUnitId(), kInterstitialId);
    EXPECT_TRUE(ads_sdk::VideoAds::IsInitialized());
    EXPECT_EQ(a.rewardedVideoID, kRewardedId);
    EXPECT_EQ(prefs().getInt(state::keys::completNext), 20);

    // Nothing is on screen before the layout.
    frames(4);
    for (auto* slot : slots) EXPECT_FALSE((*slot)->isShown());
    // Nothing shows through the fourth frame and the fifth brings the layout, which pins the delay
    // to one frame.
    frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE((*slots[i])->isOnScreen()) << i;
    for (int i = 4; i < 7; ++i) EXPECT_FALSE((*slots[i])->isShown()) << i;
    // The network's own list must agree: seven slots exist, but only the four shown ones are
    // counted.
    EXPECT_EQ(net.banners().size(), 4u);
}

TEST_P(AdInitializeTest, ALaterAdInitializeOnlyRestartsTime) {
    AdsManager& a = startGame();
    frames(10);
    EXPECT_EQ(engine::Log::count("HandleRewardBasedVideoLoaded event received."), 1);
    // This hidden banner, the zeroed completNext and the stopped clock are marks. Start-up work
    // done again would undo the first two; only the clock is expected to change.
    a.hideBannertopLeft();
    prefs().setInt(state::keys::completNext, 0);
    engine.setTimeScale(0);

    engine.loadScene("MainMenu");
    frames(1);
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_EQ(AdsManager::Instance(), &a);
    // Slots made again would still be loading.
    EXPECT_TRUE(a.bannerViewmedium->isLoaded());
    frames(10);
    EXPECT_FALSE(a.bannerViewtopLeft->isShown());
    EXPECT_EQ(prefs().getInt(state::keys::completNext), 0);
    // Still one loaded message after ten more frames, so the second start-up has not loaded
    // another rewarded video.
    EXPECT_EQ(engine::Log::count("HandleRewardBasedVideoLoaded event received."), 1);
}

INSTANTIATE_TEST_SUITE_P(SceneOrder, AdInitializeTest, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "ManagerFirst" : "StartUpFirst"; });

// Uses the plain fixture, so it runs once and not in both scene orders.
TEST_F(AdsFixture, StartUpControlsReachTheManager) {
    AdsManager& a = startGame();
    adInitialize* init = engine.find("adInitialize")->getComponent<adInitialize>();
    ASSERT_NE(init, nullptr);

    init->showAdmobInterstitial();
    EXPECT_TRUE(net.fullScreenShowing());
    // The interstitial is closed and a frame run before the rewarded video is asked for, so the
    // two full-screen ads do not overlap.
    net.closeFullScreen();
    frames(1);

    init->hideAdmobBanner();
    EXPECT_TRUE(a.bannerViewtopLeft->isOnScreen());

    init->showAdmobRewarded();
    EXPECT_TRUE(a.rewardBasedVideo->isShowing());
}

}  // namespace
