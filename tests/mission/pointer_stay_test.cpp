// A held control runs its actions once a frame while the pointer stays down on it.
#include "mission/pointer_stay.h"

#include "../support/mission_fixture.h"

namespace {

using PointerStayTest = MissionFixture;

// Holds a pointer on one control and counts how often its two actions run. The frame of the press
// counts too, so 1 + 9 frames give 10 calls, and the frame of the release adds none.
TEST_F(PointerStayTest, HoldingForTenFramesRunsTheActionsTenTimes) {
    auto& canvas = object("canvas");
    canvas.addComponent<engine::Canvas>();
    auto& control = object("fire", true, &canvas);
    // Centred on the canvas and 100 units wide, so the pointer at {640, 360} lands on it; it has
    // to be a raycast target to be hit.
    engine::RectTransform::at(control, {0.5f, 0.5f}, {0, 0}, {100, 100}).raycastTarget = true;
    auto& stay = control.addComponent<PointerStay>();
    int a = 0, b = 0;
    stay.pointerStayEvent = {[&] { ++a; }, [&] { ++b; }};

    auto pointer = [](engine::PointerPhase phase) {
        engine::FrameInput in;
        in.realDeltaSeconds = kFrame;
        in.pointers.push_back({phase, {640, 360}, 1});
        return in;
    };
    frames(2);
    EXPECT_EQ(a, 0);
    engine.runFrame(pointer(engine::PointerPhase::Down));
    frames(9);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 10);
    engine.runFrame(pointer(engine::PointerPhase::Up));
    frames(5);
    EXPECT_EQ(a, 10);
}

}  // namespace
