// The enemy soldier: sight (field of view, walls), hearing gunfire, reaction before the first shot, the
// chase around cover to a firing spot, level-scaled fire that stops at the player's death, and the
// notifications and fall of its own death.
#include "platform/kit/enemy_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/physics.h"
#include "support/kit_fixture.h"

namespace {

using engine::Vec3;
using State = kit::EnemyController::State;

struct EnemyTest : KitFixture {
    kit::MissionWorld* w = nullptr;
    void SetUp() override {
        KitFixture::SetUp();
        w = &world();
    }
    static bool alerted(const kit::EnemyController& en) {
        return en.state() != State::Idle && en.state() != State::Patrol;
    }
};

TEST_F(EnemyTest, SeesThePlayerInTheOpenButNotBehindAWall) {
    for (bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "behind a wall" : "in the open");
        KitFixture::TearDown();
        engine = std::make_unique<engine::Engine>(5);
        w = &world();
        if (covered) wall({0, 1.5f, 5}, {6, 3, 0.5f});
        player();
        auto& en = enemy({0, 0, 12});
        seconds(1);
        EXPECT_EQ(alerted(en), !covered);
    }
}

TEST_F(EnemyTest, AnUnawareEnemyFacingAwayNoticesOnlyTheGunfireItHears) {
    auto& p = player();
    // Both face away from the player: one within hearing range, one beyond it.
    auto& nearBy = enemy({0, 0, 12}, 1, 0);
    auto& farOff = enemy({0, 0, kit::difficultyForLevel(1).hearingRange + 4}, 1, 0);
    seconds(2);
    EXPECT_FALSE(alerted(nearBy)) << "the player stands behind it";
    EXPECT_FALSE(alerted(farOff));

    p.controls.fire = true;
    frames(1);
    p.controls.fire = false;
    frames(1);
    EXPECT_TRUE(alerted(nearBy));
    EXPECT_FALSE(alerted(farOff)) << "too far to hear";
    // It turns, sees the player and fights.
    ASSERT_TRUE(runUntil([&] { return nearBy.state() == State::Attack; }, 3));
}

TEST_F(EnemyTest, AnEnemysShotsAlertTheSquadAroundIt) {
    player();
    auto& shooter = enemy({0, 0, 10});
    // Out of sight behind a wall, in earshot of the shooter but not of the player's position.
    wall({15, 1.5f, 8}, {0.5f, 3, 10});
    auto& mate = enemy({18, 0, 14}, 1, 90);
    ASSERT_TRUE(runUntil([&] { return shooter.lastShotTime() >= 0; }, 5));
    frames(1);
    EXPECT_TRUE(alerted(mate));
    EXPECT_NEAR(engine::distance(mate.lastKnownPlayerPosition(), {}), 0, 0.5f) << "told where the fight is";
}

TEST_F(EnemyTest, WaitsItsReactionTimeAfterSeeingThePlayerBeforeTheFirstShot) {
    for (int level : {1, 80, 160}) {
        SCOPED_TRACE(level);
        KitFixture::TearDown();
        engine = std::make_unique<engine::Engine>(3);
        w = &world();
        player();
        auto& en = enemy({0, 0, 10}, level);
        double seenAt = -1;
        ASSERT_TRUE(runUntil(
            [&] {
                if (seenAt < 0 && en.seesPlayer()) seenAt = e().time().unscaledTime;
                return en.lastShotTime() >= 0;
            },
            10));
        ASSERT_GE(seenAt, 0);
        const double waited = en.lastShotTime() - seenAt;
        const float reaction = kit::difficultyForLevel(level).reactionTime;
        EXPECT_GE(waited, reaction);
        // Turning to the player takes a moment on top, never much more.
        EXPECT_LE(waited, reaction + 0.5);
    }
}

TEST_F(EnemyTest, NeverShootsThroughAWallAndFiresOnlyWithAClearLine) {
    // The player fires behind a long wall; the enemy hears it, comes around and shoots from where it
    // can see the player.
    wall({0, 1.5f, 5}, {16, 3, 0.5f});
    auto& p = player();
    auto& en = enemy({0, 0, 12});
    seconds(1);
    EXPECT_FALSE(alerted(en)) << "the wall hides the player";
    p.controls.fire = true;
    frames(1);
    p.controls.fire = false;
    int shots = 0, blind = 0;
    double last = -1;
    ASSERT_TRUE(runUntil(
        [&] {
            if (en.lastShotTime() != last) {
                last = en.lastShotTime();
                ++shots;
                Vec3 eye = en.transform().position() + Vec3{0, kit::kEnemyEyeHeight, 0};
                if (!kit::clearShot(w, eye, chestOf(p))) ++blind;
            }
            return shots >= 5;
        },
        40));
    EXPECT_EQ(blind, 0);
}

TEST_F(EnemyTest, ChasesAroundAWallToAFiringSpot) {
    const Vec3 wallCenter{0, 1.5f, 10}, wallSize{12, 3, 0.5f};
    wall(wallCenter, wallSize);
    auto& p = player();
    auto& en = enemy({0, 0, 22});
    frames(1);
    EXPECT_FALSE(alerted(en)) << "out of sight behind the wall";

    en.takeDamage(1, p.transform().position());
    bool crossedWall = false;
    ASSERT_TRUE(runUntil(
        [&] {
            Vec3 at = en.transform().position();
            if (std::fabs(at.x - wallCenter.x) < wallSize.x / 2 &&
                std::fabs(at.z - wallCenter.z) < wallSize.z / 2)
                crossedWall = true;
            return en.state() == State::Attack;
        },
        30));
    EXPECT_FALSE(crossedWall);
    Vec3 eye = en.transform().position() + Vec3{0, 1.6f, 0};
    EXPECT_TRUE(kit::lineOfSight(eye, chestOf(p), w->obstacles()));
    EXPECT_LE(engine::distance(eye, chestOf(p)), kit::difficultyForLevel(1).sightRange);
}

TEST_F(EnemyTest, ShootsThePlayerWithItsLevelsDamageAndStopsWhenThePlayerIsDead) {
    for (int level : {1, 160}) {
        SCOPED_TRACE(level);
        KitFixture::TearDown();
        engine = std::make_unique<engine::Engine>(9);
        w = &world();
        auto& p = player();
        auto& en = enemy({0, 0, 10}, level);
        const float perHit = kit::difficultyForLevel(level).damagePerHit;
        float last = p.health();
        int hits = 0;
        bool evenHits = true;
        Events::PlayerChangedHP.subscribe(this, "hp", [&] {
            float taken = last - p.health();
            last = p.health();
            ++hits;
            // The last hit may take less than a full hit's damage.
            if (p.isAlive() && std::fabs(taken - perHit) > 1e-3f) evenHits = false;
        });
        ASSERT_TRUE(runUntil([&] { return !p.isAlive(); }, 120));
        EXPECT_TRUE(evenHits);
        EXPECT_EQ(hits, static_cast<int>(std::ceil(100 / perHit)));

        double lastShot = en.lastShotTime();
        seconds(3);
        EXPECT_EQ(en.lastShotTime(), lastShot);
        Events::PlayerChangedHP.unsubscribe(this, "hp");
    }
}

TEST_F(EnemyTest, DeathNotifiesOnceFallsAndStopsBlockingShots) {
    auto& en = enemy({0, 0, 5});
    frames(1);
    int changed = 0, died = 0, killed = 0;
    en.addHealthChangedListener([&] { ++changed; });
    en.addDiedListener([&] { ++died; });
    Events::EnemyKilled.subscribe(this, "killed", [&](kit::EnemyController* k) { killed += k == &en; });

    en.takeDamage(60, {});
    EXPECT_FLOAT_EQ(en.health(), 40);
    en.takeDamage(60, {});
    en.takeDamage(60, {});
    EXPECT_EQ(en.health(), 0);
    EXPECT_TRUE(en.isDead());
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(killed, 1);

    EXPECT_FALSE(en.gameObject().getComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(e().physics().raycast({0, 1, 0}, {0, 0, 1}, 20).has_value());
    seconds(1);
    EXPECT_NEAR(en.transform().up().y, 0, 1e-3f) << "lies flat";
    seconds(1);
    EXPECT_NEAR(en.transform().up().y, 0, 1e-3f) << "stays down";
}

}  // namespace

namespace {

// It shouts once on spotting the player, not on every look while the fight goes on, and a dead
// soldier is silent.
TEST_F(EnemyTest, ShoutsOnceWhenItSpotsThePlayer) {
    player();
    auto& en = enemy({0, 0, 12});
    auto shouts = [&] {
        int n = 0;
        for (const std::string& clip : e().audio().history()) n += clip.starts_with("shout_");
        return n;
    };
    ASSERT_TRUE(runUntil([&] { return en.isAware(); }, 2));
    frames(1);
    EXPECT_EQ(shouts(), 1);
    EXPECT_GE(en.lastShoutTime(), 0);
    seconds(3);
    EXPECT_EQ(shouts(), 1) << "still in sight: no second shout";
    en.takeDamage(500, {});
    seconds(1);
    EXPECT_EQ(shouts(), 1);
}

}  // namespace
