// The enemy health bar: its fill from the enemy's health, facing the player upright, and the kill tally.
#include "mission/enemy_health_bar.h"

#include "../support/mission_fixture.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"

namespace {

struct HealthBarTest : MissionFixture {
    // `controller` is null when the enemy was made without one.
    struct Enemy {
        engine::GameObject* object;
        engine::GameObject* holder;
        EnemyHealthBar* bar;
        kit::EnemyController* controller;
    };
    // An enemy (inactive, as in a mission scene) with its bar on a holder above it.
    Enemy enemy(float startHealth, engine::Vec3 at = {0, 0, 30}, bool withController = true) {
        // The enemy stays inactive while its parts are wired; the test activates it and runs a
        // frame, and by then the bar has its holder and image.
        auto& o = object("enemy", false);
        o.transform().localPosition = at;
        auto& holder = object("holder", true, &o);
        holder.transform().localPosition = {0, 2.2f, 0};
        kit::EnemyController* controller = nullptr;
        if (withController) {
            controller = &o.addComponent<kit::EnemyController>();
            controller->startHealth = startHealth;
        }
        auto& bar = o.addComponent<EnemyHealthBar>();
        bar.holder = &holder;
        bar.fillImage = &holder.addComponent<engine::Image>();
        return {&o, &holder, &bar, controller};
    }
};

TEST_F(HealthBarTest, FillFollowsTheEnemysHealthOnTheHundredScale) {
    struct Row {
        float startHealth, damage, fill;
    };
    // The fill is health over 100, not over the start health, and is capped at 1: 150 untouched
    // fills the bar, 150 minus 100 leaves 50 and a fill of 0.5.
    const Row rows[] = {{100, 0, 1.0f}, {100, 50, 0.5f}, {100, 75, 0.25f}, {150, 0, 1.0f}, {150, 100, 0.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.startHealth << " minus " << row.damage);
        Enemy e = enemy(row.startHealth);
        e.object->setActive(true);
        frames(1);
        // No frame runs between the hit and the check, so the fill must change within takeDamage()
        // itself. The rows without damage check the fill set at the start.
        if (row.damage > 0) e.controller->takeDamage(row.damage, {});
        EXPECT_FLOAT_EQ(e.bar->fillImage->fillAmount, row.fill);
        engine.destroy(*e.object);
        frames(1);
    }
}

TEST_F(HealthBarTest, HolderFacesThePlayerAndStaysUpright) {
    auto& p = object("player");
    // The player is on the +x side of the enemy, which is a yaw of 90 degrees. The holder hangs
    // 2.2 above the ground, so a plain look-at would tilt it down.
    p.transform().localPosition = {10, 0, 0};
    p.addComponent<kit::PlayerController>();
    Enemy e = enemy(100, {0, 0, 0}, false);
    e.object->setActive(true);
    frames(1);
    engine::Quat r = e.holder->transform().rotation();
    EXPECT_NEAR(r.yawDegrees(), 90, 1e-3);
    EXPECT_NEAR(r.up().y, 1, 1e-5) << "the player stands lower than the bar, yet the bar does not tilt";
}

TEST_F(HealthBarTest, DeathsCountDownTheTargetAndTheStartOfABarResetsTheTally) {
    EnemyHealthBar::count = 40;  // left from a previous mission
    // No mission controller exists here to set the number of enemies left, so the test sets it to
    // match the two enemies.
    gameController::maakiAnkh = 2;
    Enemy a = enemy(100), b = enemy(100, {5, 0, 30});
    a.object->setActive(true);
    b.object->setActive(true);
    frames(1);
    EXPECT_EQ(EnemyHealthBar::count, 0);

    // A death adds 10 to `count` and takes one from `maakiAnkh`: after two deaths they stand at 20
    // and 0. Only the death that reaches 0 schedules "win".
    a.controller->takeDamage(100, {});
    EXPECT_FALSE(a.holder->activeSelf());
    EXPECT_EQ(EnemyHealthBar::count, 10);
    EXPECT_EQ(gameController::maakiAnkh, 1);
    EXPECT_FALSE(a.bar->isInvoking("win"));
    b.controller->takeDamage(100, {});
    EXPECT_EQ(EnemyHealthBar::count, 20);
    EXPECT_EQ(gameController::maakiAnkh, 0);
    EXPECT_TRUE(b.bar->isInvoking("win"));

    // With no mission controller the win only sounds.
    frames(48);
    // 48 frames are three seconds of game time in this fixture, the delay of the scheduled win.
    EXPECT_EQ(plays(kCompleted), 1);
}

}  // namespace
