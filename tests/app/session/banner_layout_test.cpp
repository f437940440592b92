// Banners that never block play: each keeps its slot while that is clear of the screen's controls and
// HUD, moves to a free slot otherwise or leaves the screen, and a press on one goes to it alone.
#include "app/session/banner_layout.h"

#include <gtest/gtest.h>

#include "app/drivers/monkey.h"
#include "app/session/game_session.h"
#include "platform/kit/player_controller.h"
#include "support/session_fixture.h"

namespace {

using ads_sdk::AdPosition;
using ads_sdk::AdSize;

// Builds a banner already sitting in the slot it asks for, with its rectangle computed by the same
// `placeAd` call that the layout test uses to check the results.
ads_sdk::BannerDraw banner(AdSize size, AdPosition at) {
    ads_sdk::BannerDraw b;
    b.size = size;
    b.position = at;
    b.rect = ads_sdk::placeAd(size, at, ads_sdk::kReferenceWidth, ads_sdk::kReferenceHeight);
    return b;
}

TEST(BannerLayout, ABannerKeepsItsSlotMovesToAFreeOneOrLeavesTheScreen) {
    // Obstacles are x, y, width, height on a 1280x720 screen. The left button spans x 20 to 220
    // and the right one x 1100 to 1260, both y 600 to 660, so each disturbs one bottom corner. The
    // two rows span the full width, y 0 to 60 and 660 to 720, which blocks top and bottom slots
    // alike.
    const engine::Rect bottomLeftButton{20, 600, 200, 60}, bottomRightButton{1100, 600, 160, 60};
    const engine::Rect topRow{0, 0, 1280, 60}, bottomRow{0, 660, 1280, 60};
    struct Case {
        const char* what;
        std::vector<ads_sdk::BannerDraw> banners;
        std::vector<engine::Rect> keepClear;
        // Expected slots in the order of `banners`, not in the order they were settled. A banner
        // that leaves the screen has no entry, so the list is then shorter than the input.
        std::vector<AdPosition> placed;
    };
    const Case cases[] = {
        {"a free slot is kept",
         {banner(AdSize::MediumRectangle(), AdPosition::BottomLeft)},
         {},
         {AdPosition::BottomLeft}},
        {"a covered button moves the medium rectangle to the next corner",
         {banner(AdSize::MediumRectangle(), AdPosition::BottomLeft)},
         {bottomLeftButton},
         {AdPosition::BottomRight}},
        {"with both bottom corners taken it goes up",
         {banner(AdSize::MediumRectangle(), AdPosition::BottomLeft)},
         {bottomLeftButton, bottomRightButton},
         {AdPosition::TopLeft}},
        {"no free slot: off the screen",
         {banner(AdSize::Banner(), AdPosition::Top)},
         {topRow, bottomRow},
         {}},
        {"a banner in its own slot is not pushed out by one that moves",
         {banner(AdSize::MediumRectangle(), AdPosition::BottomLeft),
          banner(AdSize::Banner(), AdPosition::BottomRight)},
         {bottomLeftButton},
         {AdPosition::TopLeft, AdPosition::BottomRight}},
        {"banners never overlap each other",
         {banner(AdSize::Banner(), AdPosition::TopLeft), banner(AdSize::Banner(), AdPosition::TopLeft)},
         {},
         {AdPosition::TopLeft, AdPosition::TopRight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ads_sdk::BannerDraw> got = app::placeBanners(c.banners, c.keepClear);
        std::vector<AdPosition> where;
        for (const auto& b : got) {
            where.push_back(b.position);
            // Moving a banner must update its rectangle along with its position; a new position
            // with the old rectangle would fail here.
            EXPECT_EQ(b.rect, ads_sdk::placeAd(b.size, b.position, 1280, 720));
            for (const engine::Rect& k : c.keepClear) EXPECT_FALSE(app::overlaps(app::rectOf(b.rect), k));
        }
        // Comparing whole lists catches a dropped banner, an extra one and a changed order as well
        // as a wrong slot.
        EXPECT_EQ(where, c.placed);
    }
}

struct BannerScreenTest : SessionFixture {};

// The gun shop opens over the home screen's four banners: the medium rectangle would hide the M4 card.
TEST_F(BannerScreenTest, TheGunShopsCardsStayClearOfEveryBanner) {
    begin();
    enterScene("MainMenu");
    ASSERT_TRUE(runUntil([&] { return !net().fullScreenShowing() && active("play"); }, 10));
    idle(1);
    // Banners must be up before the shop opens, otherwise the checks below would have nothing to
    // move out of the way.
    ASSERT_FALSE(bannersOnScreen().empty());
    ASSERT_TRUE(e().ui().pressByName("gunpanel"));
    idle(0.5f);
    EXPECT_EQ(app::InvariantChecker::checkBanners(e(), session->banners()), "");
    for (const ads_sdk::BannerDraw& b : session->banners()) {
        for (const auto& o : e().objects()) {
            // `rfind` with start 0 can match only at the beginning of the name, so this keeps
            // objects whose names start with "gun card". Inactive cards are passed over because
            // they cover nothing on screen.
            if (o->name().rfind("gun card", 0) != 0 || !o->activeInHierarchy()) continue;
            engine::Rect card = o->getComponent<engine::RectTransform>()->screenRect();
            EXPECT_FALSE(app::overlaps(app::rectOf(b.rect), card)) << o->name();
        }
    }
}

TEST_F(BannerScreenTest, APressOnABannerGoesToTheBannerNotToTheGameBeneath) {
    begin();
    chooseLevel(1, 1);
    enterScene("Map_v1");
    step();
    ASSERT_TRUE(e().ui().pressByName("canvass"));
    ASSERT_TRUE(runUntil([&] { return !net().fullScreenShowing() && app::InputPolicy::playing(e()); }, 10));
    idle(1);
    ASSERT_FALSE(session->banners().empty()) << "the mission shows its top-left banner";
    engine::Vec2 on = app::rectOf(session->banners().front().rect).center();
    engine::FrameInput down;
    // The press is reported both as a pointer event and as a held left button, since the UI and
    // the gun could each react to it. The banner has to claim both.
    down.pointers.push_back({engine::PointerPhase::Down, on, 0});
    down.mouseLeft = down.hasMouse = true;
    // Shots are compared with this count taken just before the press, so the test doesn't depend
    // on none having been fired earlier.
    int shots = kit::PlayerController::of(e())->shotsFired();
    step(down);
    engine::FrameInput up;
    up.pointers.push_back({engine::PointerPhase::Up, on, 0});
    up.hasMouse = true;
    step(up);
    // Down and up together count as one press, not two.
    EXPECT_EQ(session->policy().bannerPresses(), 1);
    EXPECT_EQ(kit::PlayerController::of(e())->shotsFired(), shots) << "the press fired the gun";
    EXPECT_FALSE(session->output().requests.capturePointer) << "the press took the mouse for looking";
}

// A banner owns the pointer only from its press to its release: the same mouse or finger then presses
// the home screen's PLAY as before, whether the banner was clicked over two frames or tapped in one.
TEST_F(BannerScreenTest, APointerThatPressedABannerPressesTheGameAgainOnceLifted) {
    struct Case {
        const char* what;
        int pointer;
        bool oneFrame;
    };
    const Case cases[] = {{"the mouse, down and up in two frames", 0, false},
                          {"the mouse, a click within one frame", 0, true},
                          {"a finger", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts its own session, so the banner press count begins at zero and the
        // expected 1 holds for every row.
        begin();
        enterScene("MainMenu");
        ASSERT_TRUE(runUntil([&] { return !net().fullScreenShowing() && active("play"); }, 10));
        idle(1);
        ASSERT_FALSE(session->banners().empty()) << "the home screen shows its banners";
        engine::Button* play = e().ui().findButton("play", true);
        ASSERT_NE(play, nullptr);
        int plays = 0;
        // The listener holds a reference to `plays`, a local of this loop pass, so the session is
        // torn down before the pass ends.
        play->addListener([&] { ++plays; });
        auto press = [&](engine::Vec2 at) {
            engine::FrameInput down, up;
            down.pointers.push_back({engine::PointerPhase::Down, at, c.pointer});
            up.pointers.push_back({engine::PointerPhase::Up, at, c.pointer});
            if (c.oneFrame) {
                // Both events go into one frame, Down before Up, and no second frame follows. The
                // release must therefore be noticed in the same step that gave the pointer to the
                // banner.
                down.pointers.push_back(up.pointers.back());
                step(down);
            } else {
                step(down);
                step(up);
            }
        };
        press(app::rectOf(session->banners().front().rect).center());
        EXPECT_EQ(session->policy().bannerPresses(), 1);
        EXPECT_EQ(plays, 0);
        // Same pointer id as the banner press, with no idle frames between: the counts go from 1
        // banner press and 0 plays to 1 and 1.
        press(play->gameObject().getComponent<engine::RectTransform>()->screenRect().center());
        EXPECT_EQ(plays, 1) << "the pointer that pressed a banner no longer presses the game";
        EXPECT_EQ(session->policy().bannerPresses(), 1);
        session.reset();
        quitGame();
    }
}

}  // namespace
