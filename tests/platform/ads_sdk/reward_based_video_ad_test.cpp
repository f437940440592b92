// The rewarded video: the order of its notifications, the reward only for a video watched to the
// end, and the reload cycle the game runs from its closed handler.
#include "platform/ads_sdk/reward_based_video_ad.h"

#include "ads_sdk_fixture.h"

using namespace ads_sdk;

namespace {

// Runs the rewarded video through full, shortened and repeated showings and compares the exact
// order of its notifications. The video is one instance for the whole process, so handlers and
// load state would outlive a test if the network were not reset around it. The handlers attached
// in SetUp turn notifications into journal lines, the reward with its type and amount. Tests load
// first, then show, then pump time past the end or close early.
struct RewardedTest : AdsSdkTest {
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    void SetUp() override {
        // The base set-up must come first: its reset drops the handlers of the shared video and
        // would take away those attached below.
        AdsSdkTest::SetUp();
        net.settings().rewardType = "cash";
        net.settings().rewardAmount = 100;
        video.OnAdLoaded += note("loaded");
        video.OnAdFailedToLoad += noteMessage("failed");
        video.OnAdOpening += note("opening");
        video.OnAdStarted += note("started");
        video.OnAdRewarded += [this](const Reward& r) {
            // The amount is cut to a whole number to give the plain text "rewarded cash 100" that
            // the tests expect.
            journal.push_back("rewarded " + r.type + " " + std::to_string(int(r.amount)));
        };
        video.OnAdClosed += note("closed");
    }
    void loadNow() {
        video.LoadAd(AdRequest{}, "test-rewarded");
        net.pump(0.6f);
        ASSERT_TRUE(video.IsLoaded());
        journal.clear();
    }
    const std::vector<std::string> watched{"opening", "started", "rewarded cash 100", "closed"};
};

TEST_F(RewardedTest, WatchedToTheEndGivesOpeningStartedRewardedClosed) {
    loadNow();
    video.Show();
    ASSERT_TRUE(net.fullScreenShowing());
    EXPECT_EQ(net.fullScreen()->kind, AdKind::RewardedVideo);
    EXPECT_EQ(net.fullScreen()->adUnitId, "test-rewarded");
    // At 4.9 s of a five-second video 0.1 s is left, so no reward is due yet; the next 0.2 s
    // passes the end and brings both the reward and the close.
    net.pump(4.9f);
    EXPECT_EQ(journal, (std::vector<std::string>{"opening", "started"}));
    EXPECT_NEAR(net.fullScreen()->secondsLeft, 0.1f, 1e-3);
    net.pump(0.2f);
    EXPECT_FALSE(net.fullScreenShowing());
    EXPECT_EQ(journal, watched);
}

TEST_F(RewardedTest, ClosedBeforeTheEndGivesNoReward) {
    loadNow();
    video.Show();
    net.pump(2.0f);
    EXPECT_TRUE(net.closeFullScreen());
    // Six more seconds go by, more than the rest of the video, to show that no late reward turns
    // up after an early close.
    frames(60);
    EXPECT_EQ(journal, (std::vector<std::string>{"opening", "started", "closed"}));
}

TEST_F(RewardedTest, WithoutAutoCloseItWaitsAtTheEndAndRewardsOnce) {
    net.settings().rewardedAutoClose = false;
    loadNow();
    video.Show();
    // Ten seconds are twice the length of the video. It stays up with secondsLeft held at 0, and
    // the time spent waiting must not add further rewards.
    frames(100);
    ASSERT_TRUE(net.fullScreenShowing());
    EXPECT_TRUE(net.fullScreen()->watchedToEnd);
    EXPECT_EQ(net.fullScreen()->secondsLeft, 0);
    net.closeFullScreen();
    net.deliverNotifications();
    EXPECT_EQ(journal, watched);
}

TEST_F(RewardedTest, EachVideoOfAReloadCycleRewardsAndClosesOnce) {
    // What the game does: the closed handler asks for the next video.
    video.OnAdClosed += [this] { video.LoadAd(AdRequest{}, "test-rewarded"); };
    loadNow();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        journal.clear();
        video.Show();
        // Sixty frames make 6 s: five for the video, and the remaining second is enough for the
        // reload asked for by the closed handler, so "loaded" ends the journal.
        frames(60);
        EXPECT_EQ(journal,
                  (std::vector<std::string>{"opening", "started", "rewarded cash 100", "closed", "loaded"}));
        EXPECT_TRUE(video.IsLoaded());
    }
}

TEST_F(RewardedTest, ShowWithNothingLoadedDoesNothing) {
    video.Show();
    frames(10);
    EXPECT_FALSE(net.fullScreenShowing());
    EXPECT_TRUE(journal.empty());
}

TEST_F(RewardedTest, AResetDropsTheHandlersOfTheProcessWideVideo) {
    // The load below still succeeds, so the empty journal shows that the handlers are gone, not
    // that nothing happened.
    net.reset();
    video.LoadAd(AdRequest{}, "test-rewarded");
    net.pump(0.6f);
    EXPECT_TRUE(video.IsLoaded());
    EXPECT_TRUE(journal.empty());
}

}  // namespace
