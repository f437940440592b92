// The transition scene hands over to build position 1 on the 81st frame after its start.
#include "mission/nxtlevel.h"

#include "../support/mission_fixture.h"

namespace {

using NxtLevelTest = MissionFixture;

TEST_F(NxtLevelTest, LoadsBuildPositionOneAtOnceOnThe81stFrame) {
    engine.setBuildList(
        {{"Transition", [](engine::Engine& e) { e.createObject("nxtlevel").addComponent<nxtlevel>(); }},
         {"Map_v1", [](engine::Engine&) {}}});
    engine.startScene(0);
    frames(1);  // scene start
    frames(80);
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    frames(1);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
}

}  // namespace
