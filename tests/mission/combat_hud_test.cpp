// The combat HUD against the kit's own state in a real mission: the gun's name and rounds as the player
// fires and reloads, the hit and kill markers, the kills against the target, and the low-health warning.
// The enemy markers: only over enemies the player has seen (on screen past the walls) or that fire.
#include "mission/combat_hud.h"

#include <gtest/gtest.h>

#include "app/headless/scripted_combat.h"
#include "app/session/game_session.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"
#include "support/scene_fixture.h"

namespace {

struct CombatHudTest : SceneFixture {
    std::unique_ptr<app::GameSession> session;
    CombatHud* hud = nullptr;
    // What the player's hands do in each frame, after the input step (as the bot's and the monkey's do).
    std::function<void()> hands;

    void enterMission(int level) {
        startGame();
        session = std::make_unique<app::GameSession>(e());
        session->setDriver([this](engine::Engine&, int64_t) {
            if (hands) hands();
            return true;
        });
        chooseLevel(1, level);
        enterScene("Map_v1");
        frames();
        ASSERT_TRUE(e().ui().pressByName("canvass"));
        step(30);
        hud = e().findObjectOfType<CombatHud>();
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override {
        session.reset();
        SceneFixture::TearDown();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine::FrameInput in;
            in.realDeltaSeconds = kFrame;
            session->run(in);
        }
    }
    kit::PlayerController& player() { return *kit::PlayerController::of(e()); }
    std::string shownText(const char* name) {
        engine::GameObject* o = object(name);
        return o && o->activeInHierarchy() ? o->getComponent<engine::Text>()->text : "(hidden)";
    }
    int deadEnemies() {
        int n = 0;
        for (kit::EnemyController* c : e().findObjectsOfType<kit::EnemyController>()) n += c->isDead();
        return n;
    }
};

TEST_F(CombatHudTest, RoundsNameAndReloadFollowTheKitsGun) {
    enterMission(1);
    const kit::WeaponStats* gun = player().currentWeapon();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(shownText("weaponName"), "PISTOL");
    EXPECT_EQ(shownText("ammoText"), std::to_string(player().ammoInMagazine()));
    EXPECT_TRUE(active("reserveAmmo"));
    // Fire into the sky until the magazine runs dry: the count follows every shot, then the reload shows.
    player().setLook(player().yawDegrees(), -60);
    int lastShots = player().shotsFired();
    hands = [this] { player().controls.fire = true; };
    for (int i = 0; i < 400 && !player().isReloading(); ++i) {
        step();
        if (player().isReloading()) break;
        EXPECT_EQ(shownText("ammoText"), std::to_string(player().ammoInMagazine()));
    }
    ASSERT_GT(player().shotsFired(), lastShots);
    hands = nullptr;
    step();
    ASSERT_TRUE(player().isReloading());
    EXPECT_EQ(shownText("reloadText"), "RELOADING");
    float before = object("reloadBar")->getComponent<engine::Image>()->fillAmount;
    step(6);
    EXPECT_GT(object("reloadBar")->getComponent<engine::Image>()->fillAmount, before);
    EXPECT_GT(hud->spread(), 1.0f) << "firing opens the crosshair";
    ASSERT_TRUE(runUntil(
        [&] {
            step();
            return !player().isReloading();
        },
        10));
    step();
    EXPECT_EQ(shownText("ammoText"), std::to_string(gun->magazineSize));
    EXPECT_FALSE(active("reloadBar"));
}

TEST_F(CombatHudTest, KillsAgainstTheTargetHitAndKillMarkersAndLowHealth) {
    // A level of several enemies whose first two the scripted kills take with the pistol and live.
    enterMission(28);
    const int target = state::targetEnemyCount(28).value();
    EXPECT_EQ(shownText("killsText"), "0 / " + std::to_string(target));
    bool sawHit = false, sawKill = false;
    for (int kill = 1; kill <= 2; ++kill) {
        std::string why;
        engine::Handle<engine::Component> enemy = app::beginKill(e(), why);
        ASSERT_TRUE(enemy) << why << " " << e().activeSceneName() << " " << e().timeScale();
        int64_t framesLeft = 20 * 60;
        bool going = true;
        hands = [&] { going = app::continueKill(e(), enemy, framesLeft); };
        while (going) {
            step();
            sawHit |= active("hitMarker");
            sawKill |= active("killMarker");
        }
        hands = nullptr;
        step();
        sawKill |= active("killMarker");
        EXPECT_EQ(shownText("killsText"), std::to_string(deadEnemies()) + " / " + std::to_string(target));
    }
    EXPECT_EQ(deadEnemies(), 2);
    EXPECT_TRUE(sawHit) << "no hit marker on a hit";
    EXPECT_TRUE(sawKill) << "no kill marker on a kill";

    EXPECT_FALSE(active("lowHealth"));
    // Down to a fifth of full health, whatever the fight left.
    player().takeDamage(player().health() - player().maxHealth() * 0.2f);
    step();
    EXPECT_TRUE(active("lowHealth"));
}

TEST_F(CombatHudTest, MarkersOnlyOverEnemiesThePlayerHasSeenOrThatFire) {
    enterMission(30);
    const kit::MissionWorld* world = kit::MissionWorld::of(e());
    int hiddenLiving = 0;
    // Turn round slowly and check every frame: a marked enemy in sight is on screen with a clear line
    // from the camera, or it fired just now; an enemy never seen carries no marker of any kind.
    hands = [this] { player().controls.look = {1.5f, 0}; };
    for (int i = 0; i < 240; ++i) {
        step();
        const engine::CameraView& view = session->output().camera;
        ASSERT_TRUE(view.valid);
        std::vector<app::EnemySight::Marked> marked = session->sight().marked();
        int arrows = 0;
        for (const auto& m : marked) {
            const bool firing =
                e().time().unscaledTime - m.enemy->lastShotTime() <= app::EnemySight::kFiringSeconds;
            if (!m.inSight) {
                ++arrows;
                continue;
            }
            engine::Vec3 chest = m.enemy->transform().position() + engine::Vec3{0, 1.3f, 0};
            engine::Vec3 head = m.enemy->transform().position() + engine::Vec3{0, 1.9f, 0};
            engine::Vec2 p;
            bool visible = (view.project(chest, p) && kit::clearShot(world, view.eye, chest)) ||
                           (view.project(head, p) && kit::clearShot(world, view.eye, head));
            EXPECT_TRUE(visible || firing) << "frame " << i << ": a marker over an enemy out of sight";
        }
        EXPECT_LE(arrows, int(app::EnemySight::kArrows));
        for (kit::EnemyController* c : e().findObjectsOfType<kit::EnemyController>()) {
            if (!kit::isLivingEnemy(c) || session->sight().seen(c)) continue;
            ++hiddenLiving;
            for (const auto& m : marked)
                EXPECT_NE(m.enemy, c) << "frame " << i << ": a marker for an unseen enemy";
        }
    }
    EXPECT_GT(hiddenLiving, 0) << "every enemy was in sight at once: the check proved nothing";
}

}  // namespace
