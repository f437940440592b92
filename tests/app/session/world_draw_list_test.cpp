// The world's draw list: props right by the camera turn see-through, all of a prop alike, while walls,
// the ground and props farther off stay solid.
#include "app/session/world_draw_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/renderable.h"
#include "platform/kit/soldier_figure.h"
#include "support/kit_fixture.h"

namespace {

using engine::DrawItem;
using engine::DrawPass;
using engine::Vec3;

struct WorldListTest : KitFixture {
    // A camera at head height looking along +z from the origin.
    WorldListTest() {
        auto& cam = e().createObject("Camera");
        cam.transform().localPosition = {0, 1.6f, 0};
        cam.addComponent<engine::Camera>();
    }
    void shape(const std::string& name, engine::ShapeKind kind, Vec3 at, Vec3 size) {
        auto& o = e().createObject(name);
        o.transform().localPosition = at;
        auto& r = o.addComponent<engine::Renderable>();
        r.shape = kind;
        r.size = size;
    }
    // The listed item of each named shape, after the scene has started.
    std::vector<DrawItem> list(engine::Quality quality = engine::Quality::High) {
        frames(1);
        engine::CameraView view;
        engine::Lighting light;
        app::viewOf(e(), view, light);
        std::vector<DrawItem> items;
        app::listWorld(e(), view, items, quality);
        return items;
    }
    static const DrawItem& at(const std::vector<DrawItem>& items, Vec3 centre) {
        for (const DrawItem& it : items)
            if (distance(Vec3{it.model.at(0, 3), it.model.at(1, 3), it.model.at(2, 3)}, centre) < 1e-3f)
                return it;
        static const DrawItem none;
        ADD_FAILURE() << "no item at " << centre.x << ", " << centre.y << ", " << centre.z;
        return none;
    }
};

TEST_F(WorldListTest, PropsByTheCameraFadeAsOneWhileWallsGroundAndFartherPropsStaySolid) {
    world();
    // A car beside the camera: its body and a wheel, one obstacle.
    wall({1.6f, 0.75f, 1}, {1.9f, 1.5f, 4.4f}, "Car");
    shape("Car body", engine::ShapeKind::Box, {1.6f, 0.6f, 1}, {1.8f, 0.7f, 4.3f});
    shape("Car wheel", engine::ShapeKind::Cylinder, {2.4f, 0.34f, 2.35f}, {0.68f, 0.26f, 0.68f});
    // A crate farther along the view, a long wall right beside the camera, the ground under it.
    shape("Crate", engine::ShapeKind::Box, {0, 0.5f, 8}, {1, 1, 1});
    shape("Wall", engine::ShapeKind::Box, {-1, 1.5f, 0}, {0.3f, 3, 20});
    shape("Ground", engine::ShapeKind::Plane, {0, 0, 0}, {40, 0, 40});
    const std::vector<DrawItem> items = list();

    const DrawItem& body = at(items, {1.6f, 0.6f, 1});
    const DrawItem& wheel = at(items, {2.4f, 0.34f, 2.35f});
    EXPECT_EQ(body.pass, DrawPass::Clear);
    EXPECT_LT(body.color.a, 0.7f);
    EXPECT_GT(body.color.a, 0.2f) << "a faded prop still shows where it is";
    EXPECT_EQ(wheel.pass, DrawPass::Clear);
    EXPECT_FLOAT_EQ(wheel.color.a, body.color.a) << "the parts of one prop fade alike";
    EXPECT_TRUE(body.fading && wheel.fading) << "a faded prop shows only its nearest faces";
    for (Vec3 solid : {Vec3{0, 0.5f, 8}, Vec3{-1, 1.5f, 0}, Vec3{0, 0, 0}}) {
        const DrawItem& it = at(items, solid);
        EXPECT_EQ(it.pass, DrawPass::Opaque) << "at z " << solid.z;
        EXPECT_FLOAT_EQ(it.color.a, 1);
    }
}

TEST_F(WorldListTest, ASoldierInTheDistanceKeepsItsHeightAndBreadthInFewerPartsOnLow) {
    world();
    auto& soldier = e().createObject("Soldier");
    soldier.transform().localPosition = {0, 0, 50};
    soldier.addComponent<kit::SoldierFigure>();
    struct Extent {
        int parts = 0;
        float low = 1e9f, high = -1e9f, side = 0;
    };
    auto extent = [](const std::vector<DrawItem>& items) {
        Extent x;
        for (const DrawItem& it : items) {
            if (it.pass != DrawPass::Opaque) continue;
            ++x.parts;
            const float y = it.model.at(1, 3);
            x.low = std::min(x.low, y), x.high = std::max(x.high, y);
            x.side = std::max(x.side, std::fabs(it.model.at(0, 3)));
        }
        return x;
    };
    const Extent high = extent(list()), low = extent(list(engine::Quality::Low));
    ASSERT_GT(high.parts, 0);
    EXPECT_LT(low.parts, high.parts);
    // Still legs to the ground, a head on top, and nothing strayed from the body.
    EXPECT_LT(low.low, 0.6f);
    EXPECT_GT(low.high, 1.4f);
    EXPECT_NEAR(low.high, high.high, 0.15f);
    EXPECT_LT(low.side, 0.6f);
}

}  // namespace
