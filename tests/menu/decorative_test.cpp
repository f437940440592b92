// The decorative motions (carrier drops, falling figures, camera drift, spin, look-at) and the small
// link and panel scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "menu/camemove.h"
#include "menu/destruct.h"
#include "menu/game_links.h"
#include "menu/lookat_player.h"
#include "menu/rotatetions.h"
#include "menu/scripttt.h"
#include "menu/translationsss.h"
#include "menu/translatsss.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

// Runs each decorative script on a bare engine, without a menu scene, and reads the outcome from
// transforms, copy counts and handles. The fixture turns seconds into whole frames, and the checks
// compare positions, angles and counts with what those frames must give. The drop test and the
// frozen-time test share one carrier setup; the last tests call the link and panel scripts
// directly.
struct DecorativeTest : ::testing::Test {
    engine::Engine engine{11};
    void SetUp() override { engine::Log::setEcho(false); }
    void run(float seconds, float dt = 1.0f / 60) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under 60 for one second still
        // gives 60 frames, not 59.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) engine.runFrame(dt);
    }
    int copies(const std::string& name) const {
        int n = 0;
        // The suffix tells copies from their template, and an object that is destroyed but still
        // listed does not count.
        for (auto& o : engine.objects()) n += o->name() == name + "(Clone)" && !o->isDestroyed();
        return n;
    }
    // The figure is an inactive template, and the drop point is a child two units below the
    // carrier, so it moves and turns along. The 90 degree turn makes local and world axes differ,
    // which lets the drop test see which of them the carrier flies along.
    translationsss& carrier() {
        auto& figure = engine.createObject("para");
        figure.setActive(false);
        auto& c = engine.createObject("carrier");
        c.transform().localRotation = engine::Quat::angleAxis(90, engine::Vec3::up());
        auto& point = engine.createObject("point", &c);
        point.transform().localPosition = {0, -2, 0};
        auto& t = c.addComponent<translationsss>();
        t.paratropers = &figure;
        t.pointzz = &point;
        return t;
    }
};

// Positions are sums of many small float steps, so they are compared within a thousandth of a
// unit.
bool near(engine::Vec3 a, engine::Vec3 b) {
    return engine::distance(a, b) < 1e-3f;
}

TEST_F(DecorativeTest, CarrierDropsEightFiguresInItsFirstFourSeconds) {
    translationsss& t = carrier();
    run(1.0f);
    // Local x of a carrier turned 90 degrees about y is world -z.
    EXPECT_TRUE(near(t.transform().position(), {0, 0, -10})) << t.transform().position().z;
    // This makes eight seconds in all, twice the dropping time, so a carrier that failed to stop
    // would show more than eight copies.
    run(7.0f);
    EXPECT_EQ(copies("para"), 8);
    EXPECT_TRUE(t.oneee);
    const engine::GameObject* drop = engine.find("para(Clone)");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->transform().parent(), nullptr) << "drops stay behind in the scene";
    EXPECT_TRUE(drop->transform().rotation().nearlyEquals(t.transform().rotation()));
}

TEST_F(DecorativeTest, FrozenTimeHoldsCarrierFiguresAndCameraButNotTheSpin) {
    translationsss& t = carrier();
    auto& cam = engine.createObject("cam").addComponent<camemove>();
    auto& spinner = engine.createObject("spin").addComponent<rotatetions>();
    engine.setTimeScale(0);
    run(5.0f);
    EXPECT_EQ(copies("para"), 0);
    EXPECT_TRUE(near(t.transform().position(), {}));
    EXPECT_TRUE(near(cam.transform().position(), {}));
    // Five seconds are 300 frames, and 25 degrees each make 7500, which is 300 degrees past twenty
    // full turns, so the result cannot pass for no turn at all.
    EXPECT_FALSE(spinner.transform().rotation().nearlyEquals({})) << "the spin counts frames, not time";
    engine.setTimeScale(1);
    run(1.0f);
    // One second moves the camera exactly 5 units: the frozen seconds are not made up afterwards.
    EXPECT_TRUE(near(cam.transform().position(), {0, 0, 5}));
}

TEST_F(DecorativeTest, SpinIsTwentyFiveDegreesPerFrameAtAnyFrameRate) {
    for (float dt : {1.0f / 60, 1.0f / 30}) {
        auto& spinner = engine.createObject("spin").addComponent<rotatetions>();
        // Six frames of 25 degrees give 150, so the very first frame must turn too; the longer
        // step doubles the time but not the angle.
        for (int i = 0; i < 6; ++i) engine.runFrame(dt);
        EXPECT_TRUE(spinner.transform().rotation().nearlyEquals(
            engine::Quat::angleAxis(150, engine::Vec3::forward())))
            << "dt " << dt;
        engine.destroy(spinner.gameObject());
    }
}

TEST_F(DecorativeTest, FallingFigureAlwaysSinksBetweenOneAndNineUnitsPerSecond) {
    auto& figure = engine.createObject("figure").addComponent<translatsss>();
    std::set<int> speeds;
    engine.runFrame(1.0f / 60);
    for (int i = 0; i < 200; ++i) {
        float before = figure.transform().position().y;
        engine.runFrame(1.0f / 60);
        ASSERT_GE(figure.randdd, 1);
        ASSERT_LE(figure.randdd, 9);
        // The speed is read after the frame, so the distance just fallen must come from the value
        // in force during that same frame.
        EXPECT_NEAR(before - figure.transform().position().y, figure.randdd / 60.0f, 1e-4f);
        speeds.insert(figure.randdd);
    }
    // Nine distinct values show that the speed changes during the fall and that both ends, 1 and
    // 9, are reached.
    EXPECT_EQ(speeds.size(), 9u);
    // The handle can still be asked once the figure is gone, when the reference can no longer be
    // used. By now 201 frames, about 3.35 seconds, have passed, so one more second crosses the
    // four-second limit.
    engine::Handle<engine::GameObject> handle(&figure.gameObject());
    run(1.0f);
    EXPECT_FALSE(handle) << "a figure vanishes four seconds after its start";
}

TEST_F(DecorativeTest, CopiesOfATemplateKeepTheFallingScript) {
    auto& templ = engine.createObject("para");
    templ.setActive(false);
    templ.addComponent<translatsss>();
    auto& copy = engine.instantiate(templ, {1, 2, 3}, {});
    EXPECT_NE(copy.getComponent<translatsss>(), nullptr);
    // No frame runs in this test, so the carrier script can go without its figure and drop point.
    auto& carrierTempl = engine.createObject("carrier");
    carrierTempl.addComponent<translationsss>();
    EXPECT_NE(engine.instantiate(carrierTempl, {}, {}).getComponent<translationsss>(), nullptr);
}

TEST_F(DecorativeTest, LookAtFacesTheTargetEveryFrame) {
    auto& target = engine.createObject("player");
    target.transform().localPosition = {5, 0, 0};
    auto& watcher = engine.createObject("watcher").addComponent<lookatPlayer>();
    watcher.target = &target;
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(near(watcher.transform().forward(), {1, 0, 0}));
    // Moving the target after the first frame tells a script that aims every frame from one that
    // aims only once.
    target.transform().localPosition = {0, 0, -5};
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(near(watcher.transform().forward(), {0, 0, -1}));
}

TEST_F(DecorativeTest, MoreGamesLinksOpenFourDifferentAddresses) {
    auto& links = engine.createObject("links").addComponent<scripttt>();
    std::set<std::string> opened;
    for (void (scripttt::*op)() : {&scripttt::ads1, &scripttt::ads2, &scripttt::ads3, &scripttt::ads4}) {
        (links.*op)();
        opened.insert(engine.app().lastOpenedUrl());
    }
    EXPECT_EQ(opened, std::set<std::string>(GameLinks::of(engine).moreGames.begin(),
                                            GameLinks::of(engine).moreGames.end()));
    // The set comparison alone would still pass if two of the configured addresses were equal; the
    // size rules that out.
    EXPECT_EQ(opened.size(), 4u);
}

TEST_F(DecorativeTest, DestructRemovesItsPanel) {
    auto& panel = engine.createObject("panel");
    engine.createObject("close", &panel);
    engine::Handle<engine::GameObject> handle(&panel);
    panel.addComponent<Destruct>().DestroyCurrentPanel();
    // The panel is checked after a full frame, and its child has to disappear with it.
    engine.runFrame(1.0f / 60);
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine.find("close"), nullptr);
}

}  // namespace
