// The video network: start-up, readiness and the result of a show.
#include "platform/ads_sdk/video_ads.h"

#include <optional>

#include "ads_sdk_fixture.h"

using namespace ads_sdk;

namespace {

// Exercises the static VideoAds interface, whose state is tied to the test network: initialise,
// pump until the first video has loaded, show, then read the result. The result arrives through a
// callback as a queued notification, so it needs a delivery even when the show fails at once. The
// fixture keeps it in an optional, where empty means that no callback has run yet.
struct VideoAdsTest : AdsSdkTest {
    std::optional<ShowResult> result;
    VideoAds::ResultCallback record() {
        return [this](ShowResult r) { result = r; };
    }
    void initializeAndWait() {
        VideoAds::Initialize("test-game", true);
        net.pump(0.6f);
        ASSERT_TRUE(VideoAds::IsReady());
    }
};

TEST_F(VideoAdsTest, BeforeStartUpNothingIsReadyAndAShowFails) {
    EXPECT_FALSE(VideoAds::IsInitialized());
    EXPECT_FALSE(VideoAds::IsReady());
    VideoAds::Show("", record());
    EXPECT_FALSE(result) << "the result comes with the other notifications";
    net.deliverNotifications();
    EXPECT_EQ(result, ShowResult::Failed);
    EXPECT_FALSE(net.fullScreenShowing());
}

TEST_F(VideoAdsTest, IsReadyOnceTheFirstVideoHasLoaded) {
    VideoAds::Initialize("test-game", true);
    EXPECT_TRUE(VideoAds::IsInitialized());
    EXPECT_FALSE(VideoAds::IsReady());
    net.pump(0.6f);
    EXPECT_TRUE(VideoAds::IsReady());
    // Asking for a named placement gives the same answer as asking without a name.
    EXPECT_TRUE(VideoAds::IsReady("rewardedVideo"));
}

TEST_F(VideoAdsTest, ReportsHowTheVideoEnded) {
    struct Case {
        const char* name;
        float closeAfter;  // negative: watched to the end
        ShowResult expected;
    };
    // A negative closeAfter skips the early close, so the video runs to its end; 1.0 closes it
    // after one second and must give Skipped.
    const Case cases[] = {{"watched", -1, ShowResult::Finished}, {"closed early", 1.0f, ShowResult::Skipped}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes before start-up so that the second case begins with a fresh network, not
        // with the video fetched after the first.
        net.reset();
        result.reset();
        initializeAndWait();
        VideoAds::Show("", record());
        ASSERT_TRUE(net.fullScreenShowing());
        EXPECT_EQ(net.fullScreen()->kind, AdKind::VideoAd);
        EXPECT_FALSE(VideoAds::IsReady());
        if (c.closeAfter >= 0) {
            net.pump(c.closeAfter);
            net.closeFullScreen();
        }
        // In the watched case this runs the video past its end; in the other the screen is already
        // clear and the pump delivers the waiting result.
        net.pump(6.0f);
        EXPECT_FALSE(net.fullScreenShowing());
        EXPECT_EQ(result, c.expected);
        net.pump(0.6f);
        EXPECT_TRUE(VideoAds::IsReady()) << "the network fetches the next video by itself";
    }
}

TEST_F(VideoAdsTest, ANetworkThatFailsIsNeverReady) {
    net.settings().failAll = true;
    VideoAds::Initialize("test-game", false);
    // Five seconds leave room for many load times, so readiness is not merely late; start-up
    // itself still counts as done.
    frames(50);
    EXPECT_TRUE(VideoAds::IsInitialized());
    EXPECT_FALSE(VideoAds::IsReady());
    VideoAds::Show(record());
    net.deliverNotifications();
    EXPECT_EQ(result, ShowResult::Failed);
}

}  // namespace
