// What the player sees of a mission, headless through the session's frame output: the field of view
// setting is the camera's vertical angle on every screen shape, and the arrows towards enemies out of
// sight keep clear of the HUD.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/session/banner_layout.h"
#include "app/session/game_session.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"
#include "state/options.h"
#include "support/session_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

struct MissionViewTest : SessionFixture {
    std::vector<kit::EnemyController*> livingEnemies() {
        std::vector<kit::EnemyController*> out;
        for (kit::EnemyController* en : e().findObjectsOfType<kit::EnemyController>())
            if (kit::isLivingEnemy(en)) out.push_back(en);
        return out;
    }
    // A point whose line from the camera shows `dir` on the screen (x right, y down), `far` ahead.
    static Vec3 towards(const engine::CameraView& view, Vec2 dir, float ahead) {
        return view.eye + view.rotation.forward() * ahead + view.rotation.right() * (dir.x * 30) -
               view.rotation.up() * (dir.y * 30) - Vec3{0, 1.2f, 0};
    }
    // The discs of the edge arrows in the last frame: see-through black circles of the arrow's size.
    std::vector<Rect> arrowDiscs() {
        std::vector<Rect> out;
        for (const engine::UiItem& it : session->output().ui)
            if (it.shape == engine::UiShape::Ellipse && it.rect.w == 52 && it.color.r == 0 &&
                it.color.a < 0.5f)
                out.push_back(it.rect);
        return out;
    }
    // The distance labels beside the arrows, as boxes of about their drawn size.
    std::vector<Rect> distanceLabels() {
        std::vector<Rect> out;
        for (const engine::UiItem& it : session->output().ui)
            if (it.shape == engine::UiShape::Label && it.text.size() > 2 &&
                it.text.compare(it.text.size() - 2, 2, " m") == 0)
                out.push_back({it.a.x - 20, it.a.y - 9, 40, 18});
        return out;
    }
    Rect rectOf(const char* name) {
        engine::GameObject* o = object(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<engine::RectTransform>()->screenRect() : Rect{};
    }
};

// The setting names the angle from the top of the picture to its bottom, whatever the screen's shape;
// the width follows from the aspect.
TEST_F(MissionViewTest, TheFieldOfViewSettingIsTheCamerasVerticalAngle) {
    struct Case {
        float degrees, aspect;
    };
    const Case cases[] = {{45, 16.0f / 9}, {60, 16.0f / 9}, {90, 16.0f / 9}, {90, 4.0f / 3}, {90, 22.0f / 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.degrees)) + " degrees at " + std::to_string(c.aspect));
        begin();
        state::Options o = state::Options::read(prefs());
        o.fieldOfView = c.degrees;
        o.write(prefs());
        enterMission(1);
        engine::FrameInput in;
        in.aspect = c.aspect;
        step(in);
        const engine::CameraView& view = session->output().camera;
        EXPECT_FLOAT_EQ(view.fovDegrees, c.degrees);
        const float half = std::tan(c.degrees * engine::kDegToRad / 2);
        const Vec3 ahead = view.eye + view.rotation.forward() * 10;
        Vec2 top, side;
        ASSERT_TRUE(view.project(ahead + view.rotation.up() * (10 * half), top));
        ASSERT_TRUE(view.project(ahead + view.rotation.right() * (10 * half * c.aspect), side));
        EXPECT_NEAR(top.y, 0, 1) << "the picture's top is not at half the angle above the view";
        EXPECT_NEAR(top.x, view.screen.x / 2, 1);
        EXPECT_NEAR(side.x, view.screen.x, 1) << "the width does not follow the screen's shape";
        session.reset();
        quitGame();
    }
}

// Three enemies seen and then gone out of sight towards the bottom right, where the weapon panel is:
// their arrows stay at the screen's edge, apart, and off every panel and control of the HUD.
TEST_F(MissionViewTest, EdgeArrowsKeepClearOfTheHudPanels) {
    begin();
    enterMission(5);
    std::vector<kit::EnemyController*> enemies = livingEnemies();
    ASSERT_GE(enemies.size(), 3u);
    enemies.resize(3);
    const engine::CameraView view = session->output().camera;
    // Between the player and the shelter every mission starts behind.
    for (size_t i = 0; i < 3; ++i)
        enemies[i]->transform().setPosition(towards(view, {0.05f * float(i) - 0.05f, 0}, 6));
    step();
    for (kit::EnemyController* en : enemies) ASSERT_TRUE(session->sight().inSight(en));
    const Vec2 down[3] = {{0.925f, 0.379f}, {0.88f, 0.47f}, {0.833f, 0.554f}};
    for (size_t i = 0; i < 3; ++i) enemies[i]->transform().setPosition(towards(view, down[i], -2));
    step();
    const std::vector<Rect> discs = arrowDiscs(), labels = distanceLabels();
    ASSERT_EQ(discs.size(), 3u);
    ASSERT_EQ(labels.size(), 3u);

    std::vector<Rect> hud = app::keepClearAreas(e().ui(), false);
    const Rect weapons = rectOf("WeaponPanel");
    for (const Rect& r : discs) {
        SCOPED_TRACE("arrow at " + std::to_string(int(r.center().x)) + ", " +
                     std::to_string(int(r.center().y)));
        EXPECT_FALSE(app::overlaps(r, weapons)) << "an arrow lies under the weapon panel";
        for (const Rect& k : hud) EXPECT_FALSE(app::overlaps(r, k)) << "an arrow lies under the HUD";
        for (const Rect& other : discs) {
            if (&other == &r) continue;
            EXPECT_FALSE(app::overlaps(r, other)) << "two arrows lie on each other";
        }
        const Vec2 c = r.center();
        const float edge = std::min(std::min(c.x, 1280 - c.x), std::min(c.y, 720 - c.y));
        EXPECT_NEAR(edge, 54, 1) << "an arrow left the screen's edge";
    }
    for (const Rect& r : labels) {
        EXPECT_FALSE(app::overlaps(r, weapons)) << "a distance lies under the weapon panel";
        for (const Rect& k : hud) EXPECT_FALSE(app::overlaps(r, k));
    }
}

}  // namespace
