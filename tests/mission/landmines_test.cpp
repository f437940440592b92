// Mines: a touch logs and shows a blast, hurting nobody and leaving the mine's object; a mine whose
// sound was played goes once the sound has ended.
#include "mission/landmines.h"

#include "../support/mission_fixture.h"
#include "platform/engine/physics.h"
#include "platform/engine/renderable.h"

namespace {

// Builds mines by hand and steps frames through their two outcomes: a touch keeps the object,
// while a played sound leads to its removal. mine() adds the trigger and the audio source before
// the script and points myTransform at the mine's own object.
struct MineTest : MissionFixture {
    landmines& mine(engine::Vec3 at) {
        auto& o = object("mine");
        o.transform().localPosition = at;
        o.addComponent<engine::Collider>().isTrigger = true;
        o.addComponent<engine::AudioSource>();
        auto& m = o.addComponent<landmines>();
        m.myTransform = &o;
        return m;
    }
};

TEST_F(MineTest, APlayerTouchingAMineLogsAndShowsABlastOnly) {
    landmines& m = mine({0, 0, 0});
    auto& shape = m.gameObject().addComponent<engine::Renderable>();
    auto& player = object("player");
    player.setTag("Player");
    auto& body = player.addComponent<engine::Collider>();
    // A moving, dynamic body at the mine's own position, so it overlaps the trigger from the first
    // frame.
    body.isStatic = false;
    body.dynamicBody = true;
    frames(2);
    EXPECT_EQ(engine::Log::count("colllll"), 1);
    EXPECT_TRUE(m.myTransform);
    EXPECT_GE(m.blastTime, 0) << "the blast is shown";
    EXPECT_FALSE(shape.enabled()) << "and the mine's shape is gone with it";
}

TEST_F(MineTest, APlayedMineGoesOnceItsSoundHasEnded) {
    landmines& m = mine({50, 0, 0});
    // A handle turns false when its object is destroyed, which a plain reference could not show.
    engine::Handle<engine::GameObject> o = &m.gameObject();
    // Half a second is 8 frames of 1/16 s: after 4 + 1 frames it still plays, after 4 more it has
    // ended.
    m.gameObject().getComponent<engine::AudioSource>()->playOneShot({"boom", 0.5f});
    frames(4);
    EXPECT_TRUE(o) << "a mine without audioPlayed stays";
    m.audioPlayed = true;
    frames(1);
    EXPECT_TRUE(o) << "its sound is still playing";
    frames(4);
    EXPECT_FALSE(o);
}

}  // namespace
