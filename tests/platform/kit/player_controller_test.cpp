// The player character in a small scene: death, healing out of fire, shooting an enemy, magazine and
// reload, walls, and the weapon loadout with its swaps.
#include "platform/kit/player_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kit/game_manager.h"
#include "support/kit_fixture.h"

namespace {

using engine::Vec3;

// Every test gets a world before its body runs. The base SetUp has to come first, because world()
// belongs to the fixture it prepares.
struct PlayerTest : KitFixture {
    kit::MissionWorld* w = nullptr;
    void SetUp() override {
        KitFixture::SetUp();
        w = &world();
    }
};

TEST_F(PlayerTest, DiesOnceAtZeroAndThenNeitherMovesNorFires) {
    e().createObject("GameManager").addComponent<kit::GameManager>();
    auto& p = player();
    frames(1);
    // The counters start after the first frame, so anything announced during start-up stays out of
    // the totals.
    EventCounter hp(Events::PlayerChangedHP), died(Events::PlayerDied), finished(Events::GameFinished);

    p.takeDamage(30);
    EXPECT_FLOAT_EQ(p.health(), 70);
    // 70 minus 500 stops at 0 instead of going negative, and the further 10 hits a dead player.
    // Only the first two calls change health, hence two PlayerChangedHP events and one death.
    p.takeDamage(500);
    p.takeDamage(10);
    EXPECT_EQ(p.health(), 0);
    EXPECT_FALSE(p.isAlive());
    EXPECT_EQ(hp.count, 2);
    EXPECT_EQ(died.count, 1);
    EXPECT_EQ(finished.count, 1);

    // The position is taken after death and compared exactly, so even a small drift while the
    // controls are held would fail.
    Vec3 at = p.transform().position();
    p.controls.move = {0, 1};
    p.controls.fire = true;
    seconds(1);
    EXPECT_EQ(p.transform().position(), at);
    EXPECT_EQ(p.shotsFired(), 0);
}

TEST_F(PlayerTest, HealsOnlyAfterSomeSecondsOutOfFire) {
    auto& p = player();
    frames(1);
    EventCounter hp(Events::PlayerChangedHP);
    p.takeDamage(60);
    // Shot at (and missed) every second: no healing at all.
    for (int i = 0; i < 6; ++i) {
        seconds(1);
        p.noteShotAt();
    }
    EXPECT_FLOAT_EQ(p.health(), 40);
    // The last noteShotAt() restarted the wait, so the delay counts from the end of the loop and
    // this stops 0.2 s short of it.
    seconds(kit::kRegenDelay - 0.2f);
    EXPECT_FLOAT_EQ(p.health(), 40) << "not before the delay";
    // The limit covers the remaining 0.2 s of delay, the time to regain the 60 lost points, and
    // 0.3 s of slack.
    ASSERT_TRUE(runUntil([&] { return p.health() == p.maxHealth(); }, 0.5f + 60 / kit::kRegenPerSecond));
    // The damage itself accounts for one event, so more than two means the healing announced
    // itself repeatedly.
    EXPECT_GT(hp.count, 2) << "the health bar follows the healing";
    // Two further seconds show that healing stops exactly at the maximum.
    seconds(2);
    EXPECT_EQ(p.health(), p.maxHealth());
}

TEST_F(PlayerTest, ShootsAnEnemyInFrontOfItDead) {
    auto& p = player();
    auto& en = enemy({0, 0, 8});
    EventCounter fired(Events::PlayerFire);
    kit::EnemyController* killed = nullptr;
    Events::EnemyKilled.subscribe(this, "killed", [&](kit::EnemyController* k) { killed = k; });
    frames(1);

    p.aimAt(chestOf(en));
    frames(1);
    EXPECT_EQ(p.aimHitObject(), &en.gameObject());
    p.controls.fire = true;
    // The trigger stays held, and running stops as soon as the enemy is dead, so the shot counts
    // below include no shots from later frames.
    ASSERT_TRUE(runUntil([&] { return en.isDead(); }, 5));

    EXPECT_EQ(killed, &en);
    EXPECT_EQ(fired.count, p.shotsFired());
    // The free pistol (chooser index 1) takes 100 / 25 hits.
    EXPECT_EQ(p.shotsFired(), 4);
    EXPECT_EQ(e().audio().playCount("gunshot_1"), 4);
    EXPECT_TRUE(p.lastShot().hitEnemy);
    frames(1);
    EXPECT_NE(p.aimHitObject(), &en.gameObject()) << "a dead enemy still stops the aim";
}

TEST_F(PlayerTest, EmptyMagazineReloadsByItself) {
    auto& p = player();
    frames(1);
    EventCounter reloaded(Events::PlayerReloaded);
    const kit::WeaponStats& pistol = *p.currentWeapon();
    p.setLook(0, 60);  // nothing up there to hit
    p.controls.fire = true;
    // The first shot needs no waiting, so shot n falls after n - 1 intervals. With a magazine of
    // 12, the last shot would come at 11 intervals and the run would end at 11.5, just into the
    // reload.
    seconds(pistol.fireInterval * (pistol.magazineSize - 0.5f));
    EXPECT_EQ(p.shotsFired(), pistol.magazineSize);
    EXPECT_TRUE(p.isReloading());
    EXPECT_EQ(reloaded.count, 0);
    // The trigger is released before the reload ends; otherwise a new shot could leave the
    // magazine one short of full at the check.
    p.controls.fire = false;
    seconds(pistol.reloadTime + 0.1f);
    EXPECT_EQ(reloaded.count, 1);
    EXPECT_EQ(p.ammoInMagazine(), pistol.magazineSize);
    EXPECT_EQ(e().audio().playCount("reload"), 1);
}

// The reload key refills a magazine that has room; on a full one it does nothing, so the gun still fires.
TEST_F(PlayerTest, ManualReloadStartsOnlyWhenTheMagazineIsNotFull) {
    for (int shotsBefore : {0, 1}) {
        SCOPED_TRACE(std::to_string(shotsBefore) + " shots before the reload key");
        // Both rounds share one audio history, so it is cleared to let the reload sound count from
        // zero.
        e().audio().clearHistory();
        auto& p = player();
        frames(1);
        const kit::WeaponStats& pistol = *p.currentWeapon();
        p.setLook(0, 60);  // nothing up there to hit
        p.controls.fire = shotsBefore > 0;
        // One frame of held fire gives exactly one shot, and zero frames give none.
        frames(shotsBefore);
        p.controls.fire = false;
        // This waits out the fire interval, so that if the later shot does not come, the reload is
        // the cause and not the gun's own pause between shots.
        seconds(pistol.fireInterval + 0.05f);
        ASSERT_EQ(p.ammoInMagazine(), pistol.magazineSize - shotsBefore);

        p.controls.reload = true;
        frames(1);
        bool reloads = shotsBefore > 0;
        EXPECT_EQ(p.isReloading(), reloads);
        EXPECT_EQ(e().audio().playCount("reload"), reloads ? 1 : 0);
        p.controls.fire = true;
        frames(1);
        // The total is 1 in both rounds: 0 + 1 when the full magazine leaves the gun free to fire,
        // 1 + 0 when the reload blocks it.
        EXPECT_EQ(p.shotsFired(), shotsBefore + (reloads ? 0 : 1)) << "a reload blocks firing, nothing else";
        // The old player is removed and a frame run before the next round asks for a fresh one.
        e().destroy(p.gameObject());
        frames(1);
    }
}

TEST_F(PlayerTest, CannotWalkThroughAWall) {
    wall({0, 1.5f, 3}, {6, 3, 0.5f});
    auto& p = player();
    frames(1);
    p.controls.move = {0, 1};
    p.controls.run = true;
    seconds(3);
    // The wall is centred at z = 3 and 0.5 thick, so its near face is at 2.75. The player's centre
    // must stay a radius short of that, with 0.01 of tolerance.
    EXPECT_LT(p.transform().position().z, 3 - 0.25f - p.moveParams.radius + 0.01f);
    // Without this lower bound, a player who never moved would pass the test too.
    EXPECT_GT(p.transform().position().z, 2);
    EXPECT_GE(e().audio().playCount("footstep"), 2);
}

TEST_F(PlayerTest, LoadoutHoldsOnlyTheGunsThePlayerMayCarry) {
    e().prefs().setString("Weapon", "Sniper");  // shown in the chooser, never bought
    auto& o = e().createObject("Carrier");
    // The object stays inactive while the component is added, so allowedWeapons is set before
    // activation builds the loadout.
    o.setActive(false);
    auto& p = o.addComponent<kit::PlayerController>();
    p.allowedWeapons = {1, 3};  // the free pistol and a bought AK47
    o.setActive(true);
    ASSERT_NE(p.loadout()[1], nullptr);
    EXPECT_EQ(p.loadout()[0]->tag, "Pistol");
    EXPECT_EQ(p.loadout()[1]->tag, "AK47");
    EXPECT_EQ(p.loadout()[2], nullptr);
}

TEST_F(PlayerTest, LoadoutStartsWithTheSavedWeaponThenTheRestInChooserOrder) {
    struct Row {
        const char* saved;
        const char* expected[7];
    };
    // Chooser order is SMG, Pistol, Shotgun, AK47 and so on. With no usable saved name the pistol
    // moves to the front; with AK47 saved, the pistol falls back to its own place behind the SMG.
    const Row rows[] = {
        {nullptr, {"Pistol", "SMG", "Shotgun", "AK47", "M4", "Sniper", "LMG"}},
        {"AK47", {"AK47", "SMG", "Pistol", "Shotgun", "M4", "Sniper", "LMG"}},
        {"no such gun", {"Pistol", "SMG", "Shotgun", "AK47", "M4", "Sniper", "LMG"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.saved ? row.saved : "(none)");
        // The rows share the preferences and nothing clears them, so the row without a saved
        // weapon has to come first.
        if (row.saved) e().prefs().setString("Weapon", row.saved);
        auto& p = player();
        for (int i = 0; i < 7; ++i) {
            ASSERT_NE(p.loadout()[i], nullptr);
            EXPECT_EQ(p.loadout()[i]->tag, row.expected[i]) << "slot " << i;
        }
        EXPECT_EQ(p.loadout()[7], nullptr);
        EXPECT_EQ(p.loadout()[8], nullptr);
        EXPECT_EQ(p.currentWeapon(), p.loadout()[0]);
        e().destroy(p.gameObject());
        frames(1);
    }
}

TEST_F(PlayerTest, SwapsWeaponOnRequestAndIgnoresEmptySlots) {
    auto& p = player();
    frames(1);
    EventCounter changed(Events::PlayerChangedWeapon);
    Events::SwapWeaponRequested.call(3);
    EXPECT_EQ(p.currentWeaponSlot(), 3);
    EXPECT_EQ(p.currentWeapon(), p.loadout()[3]);
    EXPECT_EQ(changed.count, 1);
    // Slot 8 is empty, 9 and -1 lie outside the loadout, and 3 is already in hand. None of them
    // may change the weapon or raise the event.
    for (int slot : {8, 9, -1, 3}) Events::SwapWeaponRequested.call(slot);
    EXPECT_EQ(p.currentWeaponSlot(), 3);
    EXPECT_EQ(changed.count, 1);

    // The same swap through the controls takes effect when a frame runs, not at the assignment.
    p.controls.weaponSlot = 5;
    frames(1);
    EXPECT_EQ(p.currentWeaponSlot(), 5);
    frames(1);
    EXPECT_EQ(p.currentWeaponSlot(), 5) << "a key press acts once";
}

TEST_F(PlayerTest, AimChangesAreAnnounced) {
    auto& p = player();
    frames(1);
    EventCounter on(Events::PlayerAimActivated), off(Events::PlayerAimDeactivated);
    // Aim is held for three frames but announced once, so the events mark the change and not the
    // state.
    p.controls.aim = true;
    frames(3);
    p.controls.aim = false;
    frames(3);
    EXPECT_EQ(on.count, 1);
    EXPECT_EQ(off.count, 1);
}

}  // namespace
