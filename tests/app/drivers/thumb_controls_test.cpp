// The human-model bot's thumbs, read back through the game's own touch mapping: a drag no faster than a
// thumb's, the stick walked and run, FIRE held, AIM tapped once, and one right thumb for one task.
#include "app/drivers/thumb_controls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/kit/control_mapper.h"

namespace {

using engine::Vec2;
constexpr float kFrame = 1.0f / 60;
// A phone in CSS px, its reference space.
constexpr Vec2 kPhone{844, 390};

struct Thumbs : ::testing::Test {
    app::ThumbControls thumbs{7};
    kit::TouchState touch;
    kit::ControlSettings settings;
    float degreesPerPx() const {
        return settings.touchS * kit::tuning::kTouchDegreesPerPixel * kit::lookDragScale(kPhone);
    }
    void SetUp() override {
        kit::setTouchLayout({});
        kit::setTouchButtonScale(1);
        settings.aimAssist = false;
    }
    // One frame: the thumbs' touches for `wish`, mapped as the game maps a finger's.
    kit::Controls frame(const app::ThumbControls::Wish& wish, bool aiming = false) {
        engine::FrameInput in;
        in.realDeltaSeconds = kFrame;
        in.screenCss = kPhone;
        in.aspect = kPhone.x / kPhone.y;
        thumbs.touch(wish, aiming, degreesPerPx(), kPhone, kFrame, in);
        kit::ControlContext ctx;
        ctx.aiming = aiming;
        return kit::mapControls(in, touch, settings, ctx);
    }
};

TEST_F(Thumbs, ADragTurnsTheViewNoFasterThanFortyCssPxInATenthOfASecond) {
    app::ThumbControls::Wish wish;
    wish.lookDegrees = {90, 0};  // far more than a thumb can give in a frame
    float turned = 0, most = 0;
    for (int f = 0; f < 60; ++f) {
        const kit::Controls c = frame(wish);
        turned += c.look.x;
        most = std::max(most, std::fabs(c.look.x));
    }
    const float perSecond = app::ThumbControls::kMaxDragPerSecond * degreesPerPx();
    // A second of dragging, less the thumb's lifts at the screen's edge, and never a flick's jump: the
    // wander on the glass adds a few px at most.
    EXPECT_GT(turned, 0.5f * perSecond);
    EXPECT_LT(turned, 1.05f * perSecond);
    EXPECT_LT(most, (app::ThumbControls::kMaxDragPerSecond * kFrame + 4) * degreesPerPx());
}

TEST_F(Thumbs, TheStickWalksShortOfTheRimAndRunsAtIt) {
    app::ThumbControls::Wish wish;
    wish.move = {0, 1};
    kit::Controls c = frame(wish);
    EXPECT_NEAR(c.move.y, 0.85f, 0.01f);
    EXPECT_FALSE(c.run);
    wish.run = true;
    c = frame(wish);
    EXPECT_NEAR(c.move.y, 1, 0.01f);
    EXPECT_TRUE(c.run);
    wish = {};
    c = frame(wish);
    EXPECT_EQ(c.move, Vec2{});
}

TEST_F(Thumbs, OneRightThumbTapsAimOnceThenHoldsFireAfterAMomentInTheAir) {
    app::ThumbControls::Wish wish;
    wish.aim = true;
    frame(wish);  // down on AIM: the toggle switches
    EXPECT_TRUE(touch.aimToggled);
    EXPECT_EQ(thumbs.right(), app::ThumbControls::Right::Tap);
    // The game shows the aim a frame later; until then no second tap switches it back.
    for (int f = 0; f < 10; ++f) frame(wish, f > 0);
    EXPECT_TRUE(touch.aimToggled);
    // Now FIRE: the thumb lifts off the look area and comes down on FIRE after the shift.
    wish.fire = true;
    int firstFire = -1;
    for (int f = 0; f < 30 && firstFire < 0; ++f)
        if (frame(wish, true).fire) firstFire = f;
    ASSERT_GE(firstFire, 0);
    EXPECT_GE(firstFire * kFrame, app::ThumbControls::kShiftSeconds - kFrame);
    EXPECT_EQ(thumbs.right(), app::ThumbControls::Right::Fire);
    // Held, it fires every frame, and the drag from FIRE still turns the view.
    wish.lookDegrees = {1, 0};
    const kit::Controls c = frame(wish, true);
    EXPECT_TRUE(c.fire);
    EXPECT_GT(c.look.x, 0);
    wish.fire = false;
    EXPECT_FALSE(frame(wish, true).fire);
}

}  // namespace
