// The combat HUD against the kit's own state in a real mission: the gun's name and rounds as the player
// fires and reloads, the hit and kill markers, the kills against the target, and the low-health warning.
// The enemy markers: only over enemies the player has seen (on screen past the walls) or that fire.
#include "mission/combat_hud.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/drivers/scripted_combat.h"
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

    // `store` prepares the saved progress before the mission starts.
    void enterMission(int level, std::function<void(engine::PrefsStore&)> store = nullptr) {
        startGame();
        if (store) store(prefs());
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
        for (int i = 0; i < n; ++i) press(nullptr);
    }
    // One frame with this key pressed (none for nullptr).
    void press(const char* key) {
        engine::FrameInput in;
        in.realDeltaSeconds = kFrame;
        if (key) in.keysPressed.insert(key);
        session->run(in);
    }
    kit::PlayerController& player() { return *kit::PlayerController::of(e()); }
    std::string shownText(const char* name) {
        engine::GameObject* o = object(name);
        return o && o->activeInHierarchy() ? o->getComponent<engine::Text>()->text : "(hidden)";
    }
    // The text the last frame's output draws in that object's place, or "" when it draws none there.
    std::string textOnScreen(const char* name) {
        engine::GameObject* o = object(name);
        if (!o) return "";
        const engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
        for (const engine::UiItem& it : session->output().ui)
            if (!it.text.empty() && it.rect.x == r.x && it.rect.y == r.y && it.rect.w == r.w) return it.text;
        return "";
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

// From the shot that empties the magazine until it is full again, every frame on screen that shows no
// rounds left also says to reload: also after the player swaps to the second gun and back to the empty
// one in the middle of its reload.
TEST_F(CombatHudTest, AnEmptyMagazineShowsTheReloadPromptUntilItIsFull) {
    enterMission(1, [](engine::PrefsStore& p) { p.setInt(state::keys::purchazedfinal1, 1); });
    const kit::WeaponStats* gun = player().currentWeapon();
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(player().loadout()[1], nullptr) << "the bought gun is not carried";
    player().setLook(player().yawDegrees(), -60);
    hands = [this] { player().controls.fire = true; };
    int emptyFrames = 0;
    bool refilled = false, swapped = false;
    for (int i = 0; i < 600 && !refilled; ++i) {
        const char* key = nullptr;
        if (emptyFrames == 3 && !swapped) key = "2";
        if (emptyFrames == 3 && swapped && player().currentWeaponSlot() == 1) key = "1";
        swapped |= key != nullptr;
        press(key);
        if (player().currentWeaponSlot() != 0) continue;
        const bool empty = textOnScreen("ammoText") == "0";
        if (!empty && emptyFrames > 0) refilled = true;
        if (!empty) continue;
        ++emptyFrames;
        hands = nullptr;
        const std::string prompt = textOnScreen("reloadText");
        EXPECT_TRUE(prompt == "RELOADING" || prompt == "RELOAD (R)")
            << "frame " << i << ": the magazine shows empty with \"" << prompt << "\" beside it";
    }
    EXPECT_TRUE(swapped);
    EXPECT_GT(emptyFrames, 3) << "the magazine never ran dry";
    EXPECT_TRUE(refilled) << "the magazine never came back";
    EXPECT_EQ(textOnScreen("ammoText"), std::to_string(gun->magazineSize));
}

// The kill counter shows whole kills: the tally counts 10 a kill, and a tally between two kills shows
// the kills made, never the next one.
TEST_F(CombatHudTest, TheKillCounterShowsTheTallyInWholeKillsRoundedDown) {
    enterMission(30);
    const std::string target = std::to_string(state::targetEnemyCount(30).value());
    const std::pair<int, const char*> cases[] = {{0, "0"},  {1, "0"},  {9, "0"},  {10, "1"},
                                                 {11, "1"}, {19, "1"}, {25, "2"}, {30, "3"}};
    for (const auto& [tally, kills] : cases) {
        SCOPED_TRACE(tally);
        EnemyHealthBar::count = tally;
        step();
        EXPECT_EQ(shownText("killsText"), std::string(kills) + " / " + target);
        EXPECT_EQ(textOnScreen("killsText"), std::string(kills) + " / " + target);
    }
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

// An enemy standing behind the camera is out of the picture: the player has not seen it, so no marker
// or health bar shows for it, and should it fire, its marker is an arrow at the screen's edge.
TEST_F(CombatHudTest, AnEnemyBehindTheCameraIsNotMarkedAsInSight) {
    enterMission(30);
    const kit::MissionWorld* world = kit::MissionWorld::of(e());
    kit::EnemyController* enemy = nullptr;
    for (kit::EnemyController* c : e().findObjectsOfType<kit::EnemyController>())
        if (kit::isLivingEnemy(c) && !session->sight().seen(c)) enemy = c;
    ASSERT_NE(enemy, nullptr);
    // A spot straight behind the camera, in the open, so that only the camera's heading hides it: the
    // player turns until there is one.
    engine::CameraView view;
    std::optional<engine::Vec3> spot;
    for (int turn = 0; turn < 12 && !spot; ++turn) {
        player().setLook(player().yawDegrees() + 30, 0);
        step(4);
        view = session->output().camera;
        ASSERT_TRUE(view.valid);
        engine::Vec3 back = view.rotation.forward() * -1.0f;
        back.y = 0;
        back = back * (1 / back.length());
        for (float d = 3; d <= 12 && !spot; d += 0.5f) {
            engine::Vec3 feet = view.eye + back * d;
            feet.y = player().transform().position().y;
            if (kit::clearShot(world, view.eye, feet + engine::Vec3{0, 1.3f, 0})) spot = feet;
        }
    }
    ASSERT_TRUE(spot) << "no open ground behind the camera";
    ASSERT_LT((*spot + engine::Vec3{0, 1.3f, 0} - view.eye).dot(view.rotation.forward()), 0);
    hands = [&] { enemy->transform().setPosition(*spot); };
    for (int i = 0; i < 8; ++i) {
        step();
        EXPECT_FALSE(session->sight().inSight(enemy))
            << "frame " << i << ": seen through the back of the head";
        for (const app::EnemySight::Marked& m : session->sight().marked())
            EXPECT_FALSE(m.enemy == enemy && m.inSight) << "frame " << i << ": a marker in front for it";
    }
}

}  // namespace
