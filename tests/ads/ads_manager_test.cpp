// The ad manager: one live manager per process, the interstitial cycle, the rewarded video and its reward
// codes, and the video network's result paths.
#include "ads/ads_manager.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "../support/ads_fixture.h"
#include "state/keys.h"
#include "support/temp_dir.h"

namespace keys = state::keys;

namespace {

// Matches only the start of a line, so whatever follows the prefix in the message does not matter.
bool logged(const std::string& prefix) {
    const auto& lines = engine::Log::lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.starts_with(prefix); });
}

// ---------------------------------------------------------------- the live manager

TEST_F(AdsFixture, ALaterManagerDestroysItsObjectAndTheFirstLivesOn) {
    // Three views must agree after the scene change: the static instance, the count of components,
    // and the lookup by name. The last one shows that a duplicate's whole object is gone, not just
    // its component.
    AdsManager& first = startGame();
    engine.loadScene("MainMenu");
    frames(1);
    EXPECT_EQ(AdsManager::Instance(), &first);
    EXPECT_EQ(engine.findObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(engine.find("AdsManager"), &first.gameObject());
}

TEST_F(AdsFixture, ADestroyedManagerCountsAsNoneAndIsNeverCalledAgain) {
    AdsManager& first = startGame();
    // Stored before the first manager goes, and still unpaid when the second one shows its video
    // below.
    prefs().setInt(keys::rewardCash, 40);
    engine.destroy(first.gameObject());
    frames(1);
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    // The callback must not run at all without a live manager, so reaching its body is itself the
    // failure.
    AdsManager::with([](AdsManager&) { ADD_FAILURE() << "no manager expected"; });

    // A new manager on the same process-wide video: only its own handlers run.
    AdsManager& second = engine.createObject("AdsManager").addComponent<AdsManager>();
    EXPECT_EQ(AdsManager::Instance(), &second);
    second.RequestRewardBasedVideo(kRewardedId);
    frames(10);
    watchRewarded();
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 40);
    // The balance alone could not reveal a leftover handler, because the first payment clears the
    // code and a second would pay nothing. Two handlers would show up here as two log lines.
    EXPECT_EQ(engine::Log::count("HandleRewardBasedVideoClosed event received"), 1);
}

// ---------------------------------------------------------------- interstitial

TEST_F(AdsFixture, ShowInterstitailWhileLoadingShowsOnceWhenLoaded) {
    // Passing false leaves the first ads still loading when the test body starts, which is the
    // state this test needs.
    AdsManager& a = startGame(false);
    // Both calls ask for the same pending show, held in one flag, so they must lead to one ad and
    // not two.
    a.ShowInterstitail();
    a.ShowInterstitail();
    EXPECT_FALSE(net.fullScreenShowing());
    frames(6);
    ASSERT_TRUE(net.fullScreenShowing());
    EXPECT_EQ(net.fullScreen()->kind, ads_sdk::AdKind::Interstitial);
    // The flag is used up by the show. Were it still set, the next interstitial would appear by
    // itself as soon as it loaded.
    EXPECT_FALSE(a.showAdmobInsterstitial);

    // Closing is what sets off the request for the next interstitial; the test makes no request of
    // its own.
    net.closeFullScreen();
    frames(1);
    EXPECT_EQ(engine::Log::count("interstitial closed."), 1);
    // The next one is requested and waits for a show.
    frames(6);
    EXPECT_TRUE(a.interstitial->IsLoaded());
    EXPECT_FALSE(net.fullScreenShowing());
}

// Hiding withdraws only the wish to show. The load carries on, so the interstitial ends up ready
// but unseen.
TEST_F(AdsFixture, HideAdmobInterstitialCancelsThePendingShow) {
    AdsManager& a = startGame(false);
    a.ShowInterstitail();
    a.HideAdmobInterstitial();
    frames(10);
    EXPECT_TRUE(a.interstitial->IsLoaded());
    EXPECT_FALSE(net.fullScreenShowing());
}

// Unlike ShowInterstitail, this call leaves nothing pending: asked too early, it is forgotten, and
// the ad that loads later stays hidden until a second call.
TEST_F(AdsFixture, ShowAdmobKorvoShowsOnlyWhatIsLoadedNow) {
    AdsManager& a = startGame(false);
    a.ShowAdmobKorvo();
    EXPECT_FALSE(net.fullScreenShowing());
    frames(10);
    EXPECT_FALSE(net.fullScreenShowing());
    a.ShowAdmobKorvo();
    EXPECT_TRUE(a.interstitial->isShowing());
}

TEST_F(AdsFixture, APendingShowSurvivesAFailedLoad) {
    AdsManager& a = startGame(false);
    net.settings().failAll = true;
    a.ShowInterstitail();
    frames(10);
    EXPECT_FALSE(net.fullScreenShowing());
    // The failed load must not clear the flag, since the flag is the only record that a show was
    // asked for.
    EXPECT_TRUE(a.showAdmobInsterstitial);

    net.settings().failAll = false;
    // ShowInterstitail is not called again: the flag left from before the failure is what brings
    // the ad on screen.
    a.showAdmob();
    frames(10);
    EXPECT_TRUE(a.interstitial->isShowing());
}

TEST_F(AdsFixture, TheGeneralSlotDoesNothing) {
    AdsManager& a = startGame();
    frames(5);
    // Counted after the start-up frames, so banners the game made by itself do not blur the
    // comparison with the count after the three calls.
    const size_t shown = net.banners().size();
    a.initAdmobBanner(kBannerId);
    a.showBanner();
    a.hideBanner();
    EXPECT_FALSE(a.bannerView);
    EXPECT_EQ(net.banners().size(), shown);
}

// ---------------------------------------------------------------- rewarded video

struct SkipCase {
    // Names the case in the test's output, through the lambda at the end of the instantiation.
    const char* name;
    int location;
    int level;
    int stored;  // < 0: nothing stored
    // The city progress afterwards; not looked at when nothing was stored.
    int expected;
};

struct SkipRewardTest : AdsFixture, ::testing::WithParamInterface<SkipCase> {};

// A skip writes the current level when it is not below the stored one, and clears the code either
// way. Level 5 over 4 gives 5, level 3 under 7 leaves 7.
TEST_P(SkipRewardTest, CountsTheCurrentLevelAndClearsTheCode) {
    const SkipCase& c = GetParam();
    startGame();
    prefs().setInt(keys::alllevelSelection, c.location);
    // Seeding the city key is enough, because every case that stores a progress uses location 1.
    if (c.stored >= 0) prefs().setInt(keys::citylvl, c.stored);
    // A balance other than zero shows that a skip neither pays cash nor resets it.
    prefs().setInt(keys::totalpoints, 100);
    prefs().setInt(keys::rewardCash, 30);
    mainmenu::currentlevel = c.level;

    watchRewarded();
    EXPECT_EQ(prefs().getInt(keys::rewardCash), 0);
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 100);
    if (c.stored >= 0) {
        EXPECT_EQ(prefs().getInt(keys::citylvl), c.expected);
    } else {
        // Asks for the key's presence rather than its value, since an absent key would read as 0
        // just like a stored 0. Locations 0 and 5 have no progress key, so none may appear.
        for (const char* key : {keys::citylvl, keys::desertlvl, keys::junglelvl, keys::waterlvl})
            EXPECT_FALSE(prefs().hasKey(key)) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipRewardTest,
                         ::testing::Values(SkipCase{"AboveStored", 1, 5, 4, 5},
                                           SkipCase{"BelowStored", 1, 3, 7, 7},
                                           SkipCase{"EqualToStored", 1, 4, 4, 4},
                                           SkipCase{"NoLocation", 0, 5, -1, 0},
                                           SkipCase{"UnknownLocation", 5, 5, -1, 0}),
                         [](const auto& p) { return p.param.name; });

// Nothing is stored for location 4, so its progress counts as 0 and level 12 is written. The city
// key must stay absent, which shows that the key follows the stored location.
TEST_F(AdsFixture, SkipRewardWritesTheProgressKeyOfTheStoredLocation) {
    startGame();
    prefs().setInt(keys::alllevelSelection, 4);
    prefs().setInt(keys::rewardCash, 30);
    mainmenu::currentlevel = 12;
    watchRewarded();
    EXPECT_EQ(prefs().getInt(keys::waterlvl), 12);
    EXPECT_FALSE(prefs().hasKey(keys::citylvl));
}

// The amount the ad network reports, and the text it must have in the log: whole numbers print
// without a decimal point, 2.5 keeps its fraction.
struct AmountCase {
    double amount;
    const char* printed;
};

struct CashRewardTest : AdsFixture, ::testing::WithParamInterface<AmountCase> {};

// The reported amount reaches only the log line. The payment is fixed by the stored code, so
// amounts from 1 to 100 all pay 40.
TEST_P(CashRewardTest, PaysFortyOncePerStoredCodeWhateverTheAmount) {
    net.settings().rewardAmount = GetParam().amount;
    startGame();
    prefs().setInt(keys::rewardCash, 40);
    watchRewarded();
    EXPECT_TRUE(engine::Log::contains(std::string("HandleRewardBasedVideoRewarded event received for ") +
                                      GetParam().printed + " coins"));
    EXPECT_EQ(prefs().getString(keys::GetReward, ""), "true");
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 40);
    EXPECT_EQ(prefs().getInt(keys::rewardCash), 0);

    // The code was cleared, so a second video pays nothing.
    watchRewarded();
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 40);
}

INSTANTIATE_TEST_SUITE_P(Amounts, CashRewardTest,
                         ::testing::Values(AmountCase{10, "10"}, AmountCase{2.5, "2.5"}, AmountCase{1, "1"},
                                           AmountCase{100, "100"}));

// The balance starts 10 below the largest int, so adding 40 would pass it by 30. It stops at the
// maximum, and the code is cleared although only 10 could be added.
TEST_F(AdsFixture, CashRewardSaturatesAtTheLargestBalance) {
    startGame();
    const int max = std::numeric_limits<int32_t>::max();
    prefs().setInt(keys::totalpoints, max - 10);
    prefs().setInt(keys::rewardCash, 40);
    watchRewarded();
    EXPECT_EQ(prefs().getInt(keys::totalpoints), max);
    EXPECT_EQ(prefs().getInt(keys::rewardCash), 0);
}

// Code 7 is neither the skip (30) nor the cash reward (40), so it stays stored. The marker is
// still written, because it records that a reward was reported, not that one was paid.
TEST_F(AdsFixture, OtherCodesArePaidNothingAndKept) {
    startGame();
    prefs().setInt(keys::rewardCash, 7);
    watchRewarded();
    EXPECT_EQ(prefs().getInt(keys::rewardCash), 7);
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 0);
    EXPECT_EQ(prefs().getString(keys::GetReward, ""), "true");
}

// With false the video is closed before its end, so no reward is reported: no marker, no payment,
// and the code waits for the next video.
TEST_F(AdsFixture, AVideoClosedBeforeItsEndKeepsTheCodeForTheNext) {
    startGame();
    prefs().setInt(keys::rewardCash, 40);
    watchRewarded(false);
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 0);
    EXPECT_EQ(prefs().getInt(keys::rewardCash), 40);
    EXPECT_FALSE(prefs().hasKey(keys::GetReward));

    watchRewarded();
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 40);
}

TEST_F(AdsFixture, EveryNotificationRunsOnceAndEveryCloseRequestsOneVideo) {
    AdsManager& a = startGame(false);
    // Further requests, joining the first load, must not attach the handlers again.
    a.RequestRewardBasedVideo(kRewardedId);
    a.RequestRewardBasedVideo(kRewardedId);
    frames(10);
    // The code is stored afresh on each round because every payment clears it.
    for (int i = 0; i < 3; ++i) {
        prefs().setInt(keys::rewardCash, 40);
        watchRewarded();
    }
    // Three rounds of 40. Doubled handlers would leave this sum unchanged, as the second would
    // find the code cleared, so the log counts below are the real check.
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 120);
    EXPECT_EQ(engine::Log::count("HandleRewardBasedVideoOpened event received"), 3);
    EXPECT_EQ(engine::Log::count("HandleRewardBasedVideoStarted event received"), 3);
    EXPECT_EQ(engine::Log::count("HandleRewardBasedVideoClosed event received"), 3);
    // One load from the start plus one after each of the three closes.
    EXPECT_EQ(engine::Log::count("HandleRewardBasedVideoLoaded event received."), 4);
    EXPECT_TRUE(a.rewardBasedVideo->IsLoaded());
}

TEST_F(AdsFixture, AShowWithNoVideoLoadedRequestsOneAndShowsNothing) {
    // Set before the game starts, so that the very first video request fails.
    net.settings().failAll = true;
    AdsManager& a = startGame();
    EXPECT_TRUE(logged("HandleRewardBasedVideoFailedToLoad event received with message: Network error"));

    net.settings().failAll = false;
    prefs().setInt(keys::rewardCash, 40);
    // The show is not remembered: it only starts a new request. The video that then loads stays
    // off screen, and the code stays unpaid.
    a.ShowRewardBasedVideo();
    EXPECT_TRUE(engine::Log::contains("Reward based video ad is not ready yet."));
    frames(10);
    EXPECT_TRUE(a.rewardBasedVideo->IsLoaded());
    EXPECT_FALSE(net.fullScreenShowing());
    EXPECT_EQ(prefs().getInt(keys::rewardCash), 40);
}

TEST_F(AdsFixture, TheRewardMarkerIsSavedBeforeThePayment) {
    const testing_support::TempDir dir("reward-marker");
    // Opened before the game starts, so that what the manager saves goes to this directory.
    ASSERT_TRUE(prefs().open(dir));
    startGame();
    prefs().setInt(keys::rewardCash, 40);
    frames(1);

    AdsManager::Instance()->ShowRewardBasedVideo();
    // Outside a frame, so nothing but the handler itself commits.
    net.tick(net.settings().rewardedWatchSeconds + 1);
    // Runs the reward handler directly, outside the frame loop, leaving its own save as the only
    // one.
    net.deliverNotifications();
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 40);
    {
        // A second store on the same directory sees what was saved, not what the first still holds
        // in memory. The marker is there while the balance reads 0, so the save came before the
        // payment.
        engine::PrefsStore onDisk;
        ASSERT_TRUE(onDisk.open(dir));
        EXPECT_EQ(onDisk.getString(keys::GetReward, ""), "true");
        EXPECT_EQ(onDisk.getInt(keys::totalpoints), 0);
    }
    // The payment is still only in memory; it is committed while the directory object is in scope.
    prefs().save();
}

// ---------------------------------------------------------------- video network

TEST_F(AdsFixture, VideoNetworkFinishedPaysCashAndSkippedPaysNothing) {
    AdsManager& a = startGame(false);
    // Nothing has loaded yet, so the call logs the failure and shows nothing.
    a.ShowRewardedKorvoADS();
    EXPECT_TRUE(engine::Log::contains("KorvoAD Failed to Fetch"));
    EXPECT_FALSE(net.fullScreenShowing());
    frames(10);

    prefs().setInt(keys::rewardCash, 40);
    a.ShowRewardedKorvoADS();
    ASSERT_TRUE(net.fullScreenShowing());
    // Closed at once, before the watch time has passed, which the network reports as Skipped. The
    // code must survive that.
    net.closeFullScreen();
    frames(1);
    EXPECT_TRUE(engine::Log::contains("Skipped"));
    EXPECT_TRUE(engine::Log::contains("No award given. Result was :: Skipped"));
    EXPECT_EQ(prefs().getInt(keys::rewardCash), 40);

    frames(10);
    a.ShowRewardedKorvoADS();
    ASSERT_TRUE(net.fullScreenShowing());
    // The cast drops any part of a frame, so two more are added to be sure the full watch time has
    // passed.
    frames(static_cast<int>(net.settings().rewardedWatchSeconds / kFrame) + 2);
    net.closeFullScreen();
    frames(1);
    EXPECT_TRUE(engine::Log::contains("Finished"));
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 40);
    EXPECT_EQ(prefs().getInt(keys::rewardCash), 0);
    // This path pays without writing the marker, unlike the rewarded video's handler.
    EXPECT_FALSE(prefs().hasKey(keys::GetReward));
}

TEST_F(AdsFixture, VideoNetworkFailedResultPaysNothing) {
    AdsManager& a = startGame();
    prefs().setInt(keys::rewardCash, 40);
    // Handed in directly, so no video has to be loaded or shown to fail.
    a.HandleKorvoResult(ads_sdk::ShowResult::Failed);
    EXPECT_TRUE(engine::Log::contains("Failed"));
    EXPECT_TRUE(engine::Log::contains("No award given. Result was :: Failed"));
    EXPECT_EQ(prefs().getInt(keys::rewardCash), 40);
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 0);
}

// Two flags choose the level set, and each set has its own progress key. Both keys are stored and
// checked, so a write to the wrong one is caught.
struct KorvoSkipCase {
    const char* name;
    int desertlevels;
    int snowlevels;
    int storedLvl;
    int storedLvlsnow;
    int expectedLvl;
    int expectedLvlsnow;
};

struct KorvoSkipTest : AdsFixture, ::testing::WithParamInterface<KorvoSkipCase> {};

// The current level is 6 in each case. The desert flag sends it to lvl, otherwise the snow flag
// sends it to lvlsnow; with both set, only lvl changes. A stored 9 stays, and with no flag the
// code is still cleared.
TEST_P(KorvoSkipTest, WritesTheFlaggedLevelSetAndClearsTheCode) {
    const KorvoSkipCase& c = GetParam();
    AdsManager& a = startGame();
    prefs().setInt(keys::desertlevels, c.desertlevels);
    prefs().setInt(keys::snowlevels, c.snowlevels);
    prefs().setInt(keys::lvl, c.storedLvl);
    prefs().setInt(keys::lvlsnow, c.storedLvlsnow);
    prefs().setInt(keys::rewardCash, 30);
    mainmenu::currentlevel = 6;

    a.HandleKorvoResult(ads_sdk::ShowResult::Finished);
    EXPECT_EQ(prefs().getInt(keys::lvl), c.expectedLvl);
    EXPECT_EQ(prefs().getInt(keys::lvlsnow), c.expectedLvlsnow);
    EXPECT_EQ(prefs().getInt(keys::rewardCash), 0);
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 0);
}

INSTANTIATE_TEST_SUITE_P(Flags, KorvoSkipTest,
                         ::testing::Values(KorvoSkipCase{"Desert", 1, 0, 2, 2, 6, 2},
                                           KorvoSkipCase{"Snow", 0, 1, 2, 2, 2, 6},
                                           KorvoSkipCase{"DesertWins", 1, 1, 2, 2, 6, 2},
                                           KorvoSkipCase{"BelowStored", 1, 0, 9, 2, 9, 2},
                                           KorvoSkipCase{"NoFlag", 0, 0, 2, 2, 2, 2}),
                         [](const auto& p) { return p.param.name; });

}  // namespace
