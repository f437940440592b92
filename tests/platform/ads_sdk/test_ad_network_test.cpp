// The test-ad network itself: seeded fills, slow loads, and one full-screen ad at a time.
#include "platform/ads_sdk/test_ad_network.h"

#include "ads_sdk_fixture.h"

using namespace ads_sdk;

namespace {

using TestAdNetworkTest = AdsSdkTest;

// Tests the rules of the network that all ad kinds share: random fills repeat for a given seed,
// the slow factor lengthens loads, one ad holds the full screen, and a reset clears what is
// pending. Settings are changed through net.settings() or handed to reset, and time moves only
// when a test ticks or pumps.
TEST_F(TestAdNetworkTest, TheSameSeedGivesTheSameFills) {
    auto fills = [this](std::uint32_t seed) {
        TestAdSettings s;
        s.fillRate = 0.5;
        s.seed = seed;
        net.reset(s);
        InterstitialAd ad("test-interstitial");
        std::string pattern;
        ad.OnAdLoaded += [&] { pattern += 'F'; };
        ad.OnAdFailedToLoad += [&](const std::string&) { pattern += '-'; };
        for (int i = 0; i < 32; ++i) {
            ad.LoadAd(AdRequest{});
            net.pump(0.6f);
        }
        return pattern;
    };
    std::string first = fills(7);
    EXPECT_EQ(first.size(), 32u);
    // Both outcomes must occur, or a generator that ignored its seed could pass the comparison
    // below with 32 equal letters.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
    EXPECT_EQ(fills(7), first);
}

TEST_F(TestAdNetworkTest, ASlowNetworkStretchesTheLoadDelay) {
    net.settings().slowFactor = 4;
    InterstitialAd ad("test-interstitial");
    ad.LoadAd(AdRequest{});
    // The load must end between 1.9 s and 2.1 s, four times a delay of about half a second.
    net.pump(1.9f);
    EXPECT_FALSE(ad.IsLoaded());
    net.pump(0.2f);
    EXPECT_TRUE(ad.IsLoaded());
}

TEST_F(TestAdNetworkTest, OnlyOneFullScreenAdAtATime) {
    InterstitialAd ad("test-interstitial");
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    int rewardedOpenings = 0;
    // The handler refers to a local variable but sits on the process-wide video; the reset in
    // TearDown removes it before another test can trigger it.
    video.OnAdOpening += [&] { ++rewardedOpenings; };
    ad.LoadAd(AdRequest{});
    video.LoadAd(AdRequest{}, "test-rewarded");
    net.pump(0.6f);

    ad.Show();
    // The interstitial already holds the screen, so this call is refused: no opening is raised and
    // the loaded video is not used up.
    video.Show();
    net.deliverNotifications();
    ASSERT_TRUE(net.fullScreenShowing());
    EXPECT_EQ(net.fullScreen()->kind, AdKind::Interstitial);
    EXPECT_EQ(rewardedOpenings, 0);
    EXPECT_TRUE(video.IsLoaded()) << "the refused video is kept for later";
}

TEST_F(TestAdNetworkTest, AResetDropsQueuedNotificationsAndTheFullScreen) {
    InterstitialAd ad("test-interstitial");
    ad.OnAdLoaded += note("loaded");
    ad.LoadAd(AdRequest{});
    // Tick queues "loaded" without delivering it, so the reset has waiting notifications to drop
    // as well as a showing ad.
    net.tick(0.6f);
    ad.Show();
    ASSERT_TRUE(net.fullScreenShowing());
    net.reset();
    EXPECT_FALSE(net.fullScreenShowing());
    EXPECT_EQ(net.deliverNotifications(), 0);
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_TRUE(journal.empty());
}

}  // namespace
