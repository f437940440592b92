// The help overlay: hidden at scene start, opened and closed by its buttons.
#include "mission/helpbtn.h"

#include "../support/mission_fixture.h"

namespace {

using HelpTest = MissionFixture;

TEST_F(HelpTest, OverlayStartsHiddenAndFollowsItsButtons) {
    auto& overlay = object("help");
    auto& help = object("HELPBTN").addComponent<HELPBTN>();
    help.openclose = &overlay;
    frames(1);
    EXPECT_FALSE(overlay.activeSelf());
    help.help_open();
    EXPECT_TRUE(overlay.activeSelf());
    help.help_close();
    EXPECT_FALSE(overlay.activeSelf());
}

}  // namespace
