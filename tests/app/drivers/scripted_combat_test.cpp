// The scripted kill: it fires from a spot that the other enemies cannot see where there is one, and
// it clears an early level of the real mission scene alive, whatever the seed.
#include "app/drivers/scripted_combat.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/cli/cli.h"
#include "platform/kit/combat_rules.h"
#include "support/kit_fixture.h"
#include "support/scene_fixture.h"

namespace {

using engine::Vec3;

// Whether an enemy sees some of a player standing at `feet`: head, chest or hips.
bool sees(engine::Engine& e, const kit::EnemyController& enemy, Vec3 feet) {
    const Vec3 body[] = {feet + Vec3{0, kit::kPlayerEyeHeight, 0}, feet + Vec3{0, kit::kPlayerChestHeight, 0},
                         feet + Vec3{0, 0.8f, 0}};
    Vec3 eye = enemy.transform().position() + Vec3{0, kit::kEnemyEyeHeight, 0};
    return kit::visibleShare(eye, body, kit::MissionWorld::of(e)->obstacles()) > 0;
}

struct FiringSpotFixture : KitFixture {
    // The target in the open; a second enemy off to its north-east, whose view of the target's south
    // side a block cuts off. The first spots around the target, north of it, are in that enemy's view.
    kit::EnemyController* target = nullptr;
    kit::EnemyController* other = nullptr;
    void SetUp() override {
        KitFixture::SetUp();
        world();
        wall({5, 1.5f, 0}, {2, 3, 4});
        target = &enemy({0, 0, 0});
        other = &enemy({10, 0, 7});
    }
};

TEST_F(FiringSpotFixture, PicksASpotOutOfTheOtherEnemiesSight) {
    kit::PlayerController& p = player({0, 0, -40});
    frames(1);
    Vec3 spot = app::firingSpot(e(), *target);
    EXPECT_TRUE(kit::clearShot(kit::MissionWorld::of(e()), spot + Vec3{0, kit::kPlayerEyeHeight, 0},
                               chestOf(*target)));
    EXPECT_FALSE(sees(e(), *other, spot)) << "fires from " << spot.x << ", " << spot.z;

    // A player who already has a clear line, but in the other's view, moves to hiding too.
    p.teleport({-3, 0, 9});
    frames(1);
    ASSERT_TRUE(sees(e(), *other, p.transform().position()));
    std::string why;
    ASSERT_TRUE(app::beginKill(e(), why)) << why;
    EXPECT_FALSE(sees(e(), *other, p.transform().position()));
}

TEST_F(FiringSpotFixture, WithNowhereToHideTakesTheNearSpotAsBefore) {
    other->transform().setPosition({3, 0, 0});
    // Nothing is left between the two enemies: every spot is in view, and the first one serves.
    for (const auto& o : e().objects())
        if (o->name() == "Wall") o->setActive(false);
    player({0, 0, -40});
    frames(1);
    kit::MissionWorld::of(e())->rebuild();
    Vec3 spot = app::firingSpot(e(), *target);
    EXPECT_NEAR(engine::distance(spot, target->transform().position()), 7.0f, 0.01f);
}

struct ScriptedKillFixture : SceneFixture {
    // A new game with this seed, in City level `level` once its briefing is over.
    void startLevel(uint32_t seed, int level) {
        game = std::make_unique<engine::Engine>(seed);
        app::Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        ASSERT_TRUE(app::setupGame(*game, options, true));
        chooseLevel(1, level);
        enterScene("Map_v1");
        run(5);
    }
    void run(float seconds) {
        for (int i = 0; i < int(seconds / app::kHeadlessFrameSeconds); ++i) step();
    }
    void step() { game->runFrame(static_cast<float>(app::kHeadlessFrameSeconds)); }

    // One `kill` step as the script runner plays it: true when its enemy died and the player lives.
    bool killOne() {
        std::string why;
        engine::Handle<engine::Component> target = app::beginKill(e(), why);
        if (!target) {
            ADD_FAILURE() << why;
            return false;
        }
        auto* enemy = static_cast<kit::EnemyController*>(target.get());
        int64_t framesLeft = 120 * 60;
        while (app::continueKill(e(), target, framesLeft)) step();
        return framesLeft >= 0 && kit::PlayerController::of(e())->isAlive() && !kit::isLivingEnemy(enemy);
    }
};

TEST_F(ScriptedKillFixture, ClearsCityLevelTwoOnEverySeed) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        startLevel(seed, 2);
        for (int kill = 0; kill < 2; ++kill)
            EXPECT_TRUE(killOne()) << "kill " << kill << ": " << app::killFailure(e());
        quitGame();
    }
}

}  // namespace
