// Banner views: where they sit at each anchor, and when they are on screen for the front end to draw.
#include "platform/ads_sdk/banner_view.h"

#include "ads_sdk_fixture.h"

using namespace ads_sdk;

namespace {

using BannerTest = AdsSdkTest;

// Checks the placement of banner views and the conditions under which the network lists them for
// drawing. A view needs both a finished load and a call to Show, in either order, before it
// appears in net.banners(). Loads finish as the network is pumped, so the tests move time on by
// hand and then compare the view's own state with that list. The handlers write to the fixture's
// journal.
TEST_F(BannerTest, SitsAtItsAnchor) {
    struct Case {
        AdSize size;
        AdPosition position;
        int screenW, screenH;
        AdRect expected;
    };
    const AdSize banner = AdSize::Banner();
    const AdSize medium = AdSize::MediumRectangle();
    // The expected corner follows from the screen size less the ad size: at the bottom right, 1280
    // - 320 = 960 and 720 - 50 = 670. Centred axes take half of the remainder, so the medium ad at
    // the centre sits at (1280 - 300) / 2 = 490 and (720 - 250) / 2 = 235.
    const Case cases[] = {
        {banner, AdPosition::TopLeft, 1280, 720, {0, 0, 320, 50}},
        {banner, AdPosition::TopRight, 1280, 720, {960, 0, 320, 50}},
        {banner, AdPosition::Top, 1280, 720, {480, 0, 320, 50}},
        {banner, AdPosition::BottomLeft, 1280, 720, {0, 670, 320, 50}},
        {banner, AdPosition::BottomRight, 1280, 720, {960, 670, 320, 50}},
        {banner, AdPosition::Bottom, 1280, 720, {480, 670, 320, 50}},
        {medium, AdPosition::BottomLeft, 1280, 720, {0, 470, 300, 250}},
        {medium, AdPosition::TopRight, 1280, 720, {980, 0, 300, 250}},
        {medium, AdPosition::Center, 1280, 720, {490, 235, 300, 250}},
        {banner, AdPosition::BottomRight, 1920, 1080, {1600, 1030, 320, 50}},
    };
    for (const Case& c : cases) {
        // The view is neither loaded nor shown here: its rectangle depends on size, anchor and
        // screen alone.
        BannerView view("test-banner", c.size, c.position);
        EXPECT_EQ(view.rect(c.screenW, c.screenH), c.expected)
            << c.size.width << "x" << c.size.height << " at anchor " << int(c.position) << " on " << c.screenW
            << "x" << c.screenH;
    }
}

TEST_F(BannerTest, AppearsOnlyWhenBothShownAndLoaded) {
    BannerView view("test-banner", AdSize::Banner(), AdPosition::TopRight);
    view.OnAdLoaded += note("loaded");
    EXPECT_FALSE(view.isOnScreen()) << "a created banner stays off screen until shown";

    view.LoadAd(AdRequest{});
    // Show comes while the load is still under way; the wish to be shown is kept and takes effect
    // when the load ends, with no second call.
    view.Show();
    EXPECT_FALSE(view.isOnScreen());
    EXPECT_TRUE(net.banners().empty());

    net.pump(0.6f);
    EXPECT_TRUE(view.isOnScreen()) << "shown before its load completed, it appears once loaded";
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded"}));
    auto drawn = net.banners();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].rect, (AdRect{960, 0, 320, 50}));
    EXPECT_EQ(drawn[0].label, "Test Ad");
    EXPECT_EQ(drawn[0].adUnitId, "test-banner");

    view.Hide();
    EXPECT_TRUE(net.banners().empty());
    view.Show();
    EXPECT_EQ(net.banners().size(), 1u) << "show after hide needs no reload";

    // Destroy is final: the Show and LoadAd after it must have no effect, even once enough time
    // has passed for a load to finish.
    view.Destroy();
    view.Show();
    view.LoadAd(AdRequest{});
    net.pump(0.6f);
    EXPECT_FALSE(view.isOnScreen());
    EXPECT_TRUE(net.banners().empty());
}

TEST_F(BannerTest, AFailedLoadShowsNothing) {
    net.settings().failAll = true;
    BannerView view("test-banner", AdSize::Banner(), AdPosition::Top);
    view.OnAdFailedToLoad += noteMessage("failed");
    view.LoadAd(AdRequest{});
    view.Show();
    // Ten frames of 0.1 s make one second, longer than the 0.6 s in which a load finishes
    // elsewhere in these tests, so the failure has been delivered by now.
    frames(10);
    EXPECT_FALSE(view.isOnScreen());
    EXPECT_TRUE(net.banners().empty());
    ASSERT_EQ(journal.size(), 1u);
}

TEST_F(BannerTest, ListsTheBannersOnScreenInCreationOrder) {
    BannerView medium("m", AdSize::MediumRectangle(), AdPosition::BottomLeft);
    BannerView bottomLeft("bl", AdSize::Banner(), AdPosition::BottomLeft);
    BannerView topLeft("tl", AdSize::Banner(), AdPosition::TopLeft);
    for (BannerView* v : {&medium, &bottomLeft, &topLeft}) v->LoadAd(AdRequest{});
    net.pump(0.6f);
    // The third view is loaded but not shown, so the list must hold two entries, not three.
    medium.Show();
    bottomLeft.Show();
    auto drawn = net.banners();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].adUnitId, "m");
    EXPECT_EQ(drawn[1].adUnitId, "bl");
    EXPECT_EQ(drawn[0].rect.x, drawn[1].rect.x);
    // The ads differ in height, so their bottom edges are compared instead of their tops: 470 +
    // 250 and 670 + 50 both give 720.
    EXPECT_EQ(drawn[0].rect.y + drawn[0].rect.height, drawn[1].rect.y + drawn[1].rect.height)
        << "both sit at the bottom-left corner";
}

}  // namespace
