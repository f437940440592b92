// Sounds behind walls: the line of sight of shots decides how muffled a sound reaches the listener, and
// an enemy that hears the player's shot from behind a wall shouts through it, muffled.
#include "platform/kit/sound_occlusion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/kit_fixture.h"

namespace {

using engine::Vec3;

using SoundOcclusionTest = KitFixture;

TEST_F(SoundOcclusionTest, WallsMuffleLowCoverMufflesLessTheOpenNotAtAll) {
    auto& w = world();
    wall({0, 1.5f, 5}, {6, 3, 0.5f}, "wall");          // ahead, taller than anyone
    wall({10, 0.6f, 5}, {6, 1.2f, 0.5f}, "low wall");  // to the right, waist high
    frames(1);
    const Vec3 ear{0, 1.6f, 0}, right{10, 0, 0};
    struct Row {
        Vec3 source;
        float muffle;
    };
    for (Row r :
         {Row{{0, 1.6f, 10}, kit::kBehindWallMuffle}, Row{right + Vec3{0, 0.5f, 10}, kit::kOverCoverMuffle},
          Row{{-10, 1.6f, -3}, 0}, Row{{0, 1.6f, 4}, 0}}) {
        SCOPED_TRACE(::testing::Message() << r.source.x << "," << r.source.z);
        Vec3 listener = r.source.x > 5 ? right + Vec3{0, 1.6f, 0} : ear;
        EXPECT_FLOAT_EQ(kit::muffleBetween(&w, listener, r.source), r.muffle);
    }
    EXPECT_FLOAT_EQ(kit::muffleBetween(nullptr, ear, {0, 1.6f, 10}), 0) << "no world, nothing in the way";
}

TEST_F(SoundOcclusionTest, AnEnemyBehindAWallShoutsMuffledOneInTheOpenClearly) {
    world();
    auto& p = player();
    wall({-6, 1.5f, 8}, {6, 3, 0.5f});
    auto& hidden = enemy({-6, 0, 12}, 1, 0);
    auto& open = enemy({6, 0, 12}, 1, 0);
    frames(2);
    e().audio().drain();
    // Both face away; the player's shot tells them.
    p.controls.fire = true;
    frames(1);
    p.controls.fire = false;
    ASSERT_TRUE(runUntil([&] { return hidden.lastShoutTime() >= 0 && open.lastShoutTime() >= 0; }, 1));
    std::vector<engine::SoundCommand> sounds = e().audio().drain();
    kit::muffleBehindWalls(kit::MissionWorld::of(e()), p.eyePosition(), sounds);

    auto shoutNear = [&](Vec3 at) {
        return std::find_if(sounds.begin(), sounds.end(), [&](const engine::SoundCommand& s) {
            return s.clip.starts_with("shout_") && engine::distance(s.position, at) < 2;
        });
    };
    auto fromHidden = shoutNear(hidden.transform().position());
    auto fromOpen = shoutNear(open.transform().position());
    ASSERT_NE(fromHidden, sounds.end());
    ASSERT_NE(fromOpen, sounds.end());
    EXPECT_TRUE(fromHidden->positional);
    EXPECT_FLOAT_EQ(fromHidden->muffle, kit::kBehindWallMuffle);
    EXPECT_FLOAT_EQ(fromOpen->muffle, 0);
    for (const engine::SoundCommand& s : sounds) {
        if (s.positional) continue;
        EXPECT_FLOAT_EQ(s.muffle, 0) << s.clip << ": the player's own sounds are never muffled";
    }
}

}  // namespace
