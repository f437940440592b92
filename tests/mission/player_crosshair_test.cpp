// Which crosshair is drawn for what the player does and what the aim is on.
#include "mission/player_crosshair.h"

#include <string>

#include "../support/mission_fixture.h"
#include "platform/engine/physics.h"
#include "platform/kit/enemy_controller.h"

namespace {

// Places a player, an enemy with a separate arm and a wall in a bare scene and reads which of the
// two crosshair images is enabled. A test starts the scene, which runs build(), then aims at the
// point pointOf() gives for a target and runs a frame before looking at the images. build() and
// pointOf() hold the same coordinates separately, so moving a box means changing both.
enum class Aim { Enemy, EnemyPart, Wall, Nothing };

struct CrosshairTest : MissionFixture {
    kit::PlayerController* player = nullptr;
    PlayerCrosshair* crosshair = nullptr;

    // Only registers the scene; each test starts it itself, and until then the pointers are null.
    CrosshairTest() {
        engine.setBuildList({{"Map_v1", [this](engine::Engine& e) { build(e); }}});
    }

    // The position is local, so for a box with a parent it is an offset from that parent.
    static engine::GameObject& box(engine::Engine& e, const char* name, engine::Vec3 at, engine::Vec3 size,
                                   engine::GameObject* parent = nullptr) {
        auto& o = e.createObject(name, parent);
        o.transform().localPosition = at;
        o.addComponent<engine::Collider>().size = size;
        return o;
    }
    void build(engine::Engine& e) {
        player = &e.createObject("player").addComponent<kit::PlayerController>();
        auto& enemy = box(e, "enemy", {0, 1, 10}, {1, 2, 1});
        // Only its presence matters here; a still enemy keeps the scene unchanged.
        enemy.addComponent<kit::EnemyController>().setEnabled(false);
        // The offset puts the arm at {2.5, 1, 10} in the world. It spans 2.2 to 2.8 in x while the
        // body ends at 0.5, so an aim at it meets the child's collider and not the enemy's own.
        box(e, "arm", {2.5f, 0, 0}, {0.6f, 0.6f, 0.6f}, &enemy);
        box(e, "wall", {-6, 1, 10}, {2, 4, 1});
        auto& hud = e.createObject("crosshair");
        crosshair = &hud.addComponent<PlayerCrosshair>();
        // Each image has its own object, so either can be switched while the crosshair's object
        // stays active.
        crosshair->peacefulCrosshair = &e.createObject("peaceful", &hud).addComponent<engine::Image>();
        crosshair->enemyCrosshair = &e.createObject("enemyCrosshair", &hud).addComponent<engine::Image>();
    }
    static engine::Vec3 pointOf(Aim a) {
        switch (a) {
            case Aim::Enemy:
                return {0, 1, 10};
            case Aim::EnemyPart:
                return {2.5f, 1, 10};
            case Aim::Wall:
                return {-6, 1, 10};
            case Aim::Nothing:
                break;
        }
        // Far to the side and on the other side of the origin from the boxes at z = 10, so the aim
        // meets none of them.
        return {40, 1.6f, -5};
    }
    // Gives the first slot whose weapon has a first-person scope, passing over empty slots, or -1
    // if there is none. The sniper rows need the loadout to contain one.
    int sniperSlot() const {
        for (size_t i = 0; i < player->loadout().size(); ++i)
            if (player->loadout()[i] && player->loadout()[i]->scopeFirstPerson) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(CrosshairTest, CrosshairFollowsThePlayersStateAndTheAim) {
    struct Row {
        const char* name;
        bool running, showWhileRunning, aiming, sniper;
        Aim aim;
        bool peaceful, enemy;
    };
    // Both results are false in just two rows: running with the crosshair switched off for it, and
    // aiming with a scoped gun. A scope without aiming, or aiming without a scope, still draws
    // one.
    const Row rows[] = {
        {"on an enemy", false, true, false, false, Aim::Enemy, false, true},
        {"on a part of an enemy", false, true, false, false, Aim::EnemyPart, false, true},
        {"on a wall", false, true, false, false, Aim::Wall, true, false},
        {"on nothing", false, true, false, false, Aim::Nothing, true, false},
        {"running, hidden while running", true, false, false, false, Aim::Enemy, false, false},
        {"running, shown while running", true, true, false, false, Aim::Enemy, false, true},
        {"aiming through a scope", false, true, true, true, Aim::Enemy, false, false},
        {"aiming without a scope", false, true, true, false, Aim::Enemy, false, true},
        {"scoped gun, not aiming", false, true, false, true, Aim::Enemy, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starting the scene again gives each row a new player and crosshair, so no weapon or
        // control carries over. The fields must be set after it, since build() replaces both
        // pointers.
        engine.startScene(0);
        crosshair->showCrosshairWhileRunning = row.showWhileRunning;
        if (row.sniper) player->swapWeapon(sniperSlot());
        player->aimAt(pointOf(row.aim));
        player->controls.aim = row.aiming;
        player->controls.run = row.running;
        // Running is set up with a forward move as well as the run control; the assertion after
        // the frame confirms the player really is in the state the row describes.
        if (row.running) player->controls.move = {0, 1};
        frames(1);
        ASSERT_EQ(player->isRunning(), row.running);
        EXPECT_EQ(crosshair->peacefulCrosshair->enabledImage, row.peaceful);
        EXPECT_EQ(crosshair->enemyCrosshair->enabledImage, row.enemy);
        EXPECT_TRUE(crosshair->gameObject().activeSelf()) << "only the images switch";
    }
}

TEST_F(CrosshairTest, AfterThePlayersDeathTheCrosshairsKeepTheirState) {
    engine.startScene(0);
    player->aimAt(pointOf(Aim::Enemy));
    frames(1);
    ASSERT_TRUE(crosshair->enemyCrosshair->enabledImage);
    player->takeDamage(1000);
    // With a living player this aim would switch to the peaceful image, as the wall row above
    // shows, so unchanged images mean the death stopped the updates.
    player->aimAt(pointOf(Aim::Wall));
    frames(3);
    EXPECT_TRUE(crosshair->enemyCrosshair->enabledImage);
    EXPECT_FALSE(crosshair->peacefulCrosshair->enabledImage);
}

}  // namespace
