// Interstitials on the test-ad network: load delay, failures, showing and closing, and handlers that
// outlive or destroy their ad.
#include "platform/ads_sdk/interstitial_ad.h"

#include <memory>
#include <stdexcept>

#include "ads_sdk_fixture.h"

using namespace ads_sdk;

namespace {

// Follows an interstitial from request to close on the simulated network. Ticking moves loads and
// the shown ad forward and queues notifications; delivering them runs the handlers, and pump does
// both in that order. Most checks therefore compare two things: the state, which changes at once,
// and the journal, which grows on delivery. The last test does without the fixture's ad and
// destroys its own ads at awkward moments.
struct InterstitialTest : AdsSdkTest {
    InterstitialAd ad{"test-interstitial"};
    void SetUp() override {
        // The base set-up resets the network, so it runs before the handlers are attached.
        AdsSdkTest::SetUp();
        ad.OnAdLoaded += note("loaded");
        ad.OnAdFailedToLoad += noteMessage("failed");
        ad.OnAdOpening += note("opening");
        ad.OnAdClosed += note("closed");
    }
    // Brings the ad to the loaded state and empties the journal, so that a test using it sees
    // entries from the showing onwards, without the earlier "loaded".
    void loadNow() {
        ad.LoadAd(AdRequest{});
        net.pump(0.6f);
        journal.clear();
    }
};

TEST_F(InterstitialTest, LoadsAfterTheDelayAndNotifiesOnlyWhenDelivered) {
    ad.LoadAd(AdRequest{});
    net.tick(0.4f);
    EXPECT_FALSE(ad.IsLoaded());
    // The two ticks add up to 0.6 s and the load ends within the second one. Tick alone delivers
    // nothing, which is why the ad is already loaded while the journal is still empty.
    net.tick(0.2f);
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(net.deliverNotifications(), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(net.deliverNotifications(), 0);
}

TEST_F(InterstitialTest, ARequestWhileOneIsInFlightJoinsIt) {
    ad.LoadAd(AdRequest{});
    net.tick(0.3f);
    // The second request arrives 0.3 s into the first load. By 0.8 s there must be a single
    // "loaded", so the second request neither starts a load of its own nor earns a notification of
    // its own.
    ad.LoadAd(AdRequest{});
    frames(5, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded"}));
}

TEST_F(InterstitialTest, FailedLoadsReportTheirMessage) {
    struct Case {
        const char* name;
        bool failAll;
        double fillRate;
        const char* message;
    };
    const Case cases[] = {
        {"fail all", true, 1.0, "Network error: the test ad network is set to fail every request."},
        {"no fill", false, 0.0, "No fill."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same ad serves both cases, which also shows that a failed load does not block the
        // next request.
        journal.clear();
        // Both settings are written in each case so nothing carries over: the first fails despite
        // a fill rate of 1.0, the second has failAll off and fails through the fill rate of 0.
        net.settings().failAll = c.failAll;
        net.settings().fillRate = c.fillRate;
        ad.LoadAd(AdRequest{});
        net.pump(0.6f);
        EXPECT_FALSE(ad.IsLoaded());
        EXPECT_EQ(journal, (std::vector<std::string>{std::string("failed:") + c.message}));
    }
}

TEST_F(InterstitialTest, ShowWithNothingLoadedDoesNothing) {
    ad.Show();
    frames(3);
    EXPECT_FALSE(net.fullScreenShowing());
    EXPECT_TRUE(journal.empty());
}

TEST_F(InterstitialTest, TheCloseControlEndsItAndGivesClosed) {
    // A negative time switches auto-close off, and secondsLeft then reads negative as well instead
    // of counting down.
    net.settings().interstitialAutoCloseSeconds = -1;
    loadNow();
    ad.Show();
    ASSERT_TRUE(net.fullScreenShowing());
    // Showing uses up the loaded ad, so it stops being loaded as soon as it is on screen.
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_EQ(net.fullScreen()->kind, AdKind::Interstitial);
    EXPECT_EQ(net.fullScreen()->label, "Test Ad");
    EXPECT_LT(net.fullScreen()->secondsLeft, 0);
    frames(100);
    EXPECT_TRUE(net.fullScreenShowing()) << "without auto-close it waits for the close control";
    EXPECT_EQ(journal, (std::vector<std::string>{"opening"}));

    EXPECT_TRUE(net.closeFullScreen());
    EXPECT_FALSE(net.fullScreenShowing());
    EXPECT_EQ(journal.size(), 1u) << "closed is queued, not delivered at once";
    net.deliverNotifications();
    EXPECT_EQ(journal, (std::vector<std::string>{"opening", "closed"}));

    // One load, one showing.
    ad.Show();
    EXPECT_FALSE(net.fullScreenShowing());
    // With nothing on screen there is nothing to close, and the call reports that by returning
    // false.
    EXPECT_FALSE(net.closeFullScreen());
}

TEST_F(InterstitialTest, ClosesByItselfAfterTheAutoCloseTime) {
    loadNow();
    ad.Show();
    // After 2.9 s there is 0.1 s left of a three-second showing; the further 0.2 s passes the end,
    // and the same pump delivers "closed".
    net.pump(2.9f);
    ASSERT_TRUE(net.fullScreenShowing());
    EXPECT_NEAR(net.fullScreen()->secondsLeft, 0.1f, 1e-3);
    net.pump(0.2f);
    EXPECT_FALSE(net.fullScreenShowing());
    EXPECT_EQ(journal, (std::vector<std::string>{"opening", "closed"}));
}

TEST_F(InterstitialTest, NotificationsRaisedWhileDeliveringWaitForTheNextDelivery) {
    // This handler runs in the middle of a delivery. Show takes the screen at once, but the
    // "opening" it raises joins the queue for the next delivery, so a handler that raises more
    // notifications cannot keep one delivery going for ever.
    ad.OnAdLoaded += [this] { ad.Show(); };
    ad.LoadAd(AdRequest{});
    net.pump(0.6f);
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(net.fullScreenShowing());
    net.deliverNotifications();
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded", "opening"}));
}

TEST_F(InterstitialTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    InterstitialAd other{"other"};
    // The throwing handler is attached first, so the second one can run only if the exception is
    // caught around the single handler, not around the whole list.
    other.OnAdLoaded += [] { throw std::runtime_error("boom"); };
    other.OnAdLoaded += note("second handler");
    other.LoadAd(AdRequest{});
    EXPECT_NO_THROW(net.pump(0.6f));
    EXPECT_EQ(journal, (std::vector<std::string>{"second handler"}));
    EXPECT_TRUE(engine::Log::contains("ad notification handler failed: boom"));
}

TEST(InterstitialLifetime, NoHandlerRunsOnceItsAdIsGone) {
    engine::Log::setEcho(false);
    engine::Engine engine;
    TestAdNetwork& net = TestAdNetwork::of(engine);
    net.reset();
    std::vector<std::string> calls;

    // Destroyed with its notification still queued.
    auto gone = std::make_unique<InterstitialAd>("gone");
    gone->OnAdLoaded += [&] { calls.push_back("gone"); };
    gone->LoadAd(AdRequest{});
    // Tick without delivery leaves "loaded" in the queue, so the ad is destroyed between the
    // raising of its notification and the delivery.
    net.tick(0.6f);
    gone.reset();
    net.deliverNotifications();

    // Destroyed by its own first handler.
    auto selfDestroying = std::make_unique<InterstitialAd>("self");
    selfDestroying->OnAdLoaded += [&] {
        calls.push_back("first");
        // The ad goes away while its own handler list is being run; the second handler belongs to
        // the same ad and must be skipped.
        selfDestroying.reset();
    };
    selfDestroying->OnAdLoaded += [&] { calls.push_back("second"); };
    selfDestroying->LoadAd(AdRequest{});
    net.pump(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    // Destroyed while it is up: the full screen clears and the game goes on.
    auto shown = std::make_unique<InterstitialAd>("shown");
    shown->LoadAd(AdRequest{});
    net.pump(0.6f);
    shown->Show();
    ASSERT_TRUE(net.fullScreenShowing());
    shown.reset();
    EXPECT_FALSE(net.fullScreenShowing());
    net.reset();
}

}  // namespace
