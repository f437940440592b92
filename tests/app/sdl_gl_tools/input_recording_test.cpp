// The input recording's text form, headless: every part of a frame's input reads back bit for bit
// (names with spaces included), and damaged blocks are refused rather than half read.
#include "app/sdl_gl_tools/input_recording.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each field is set to a value that a lossy text form would change, then the frame goes through
// formatFrame and parseFrame into a fresh frame and is compared field by field.
TEST(InputRecording, AFrameReadsBackExactly) {
    engine::FrameInput in;
    // Like 1.0f / 3 and 0.1f below, this has no exact binary value, so printing too few digits
    // would read back as a different float.
    in.realDeltaSeconds = 0.0166731f;
    in.mouseLeft = true;
    in.mouseDelta = {-3.25f, 1.0f / 3};
    in.focusLost = true;
    in.gamepadAxes[0] = 0.1f;
    in.gamepadAxes[2] = -1;
    // Splitting at every space would turn these two names into three.
    in.keysDown = {"W", "Left Shift"};
    in.keysPressed = {"Space"};
    in.gamepadDown = {"A"};
    in.gamepadPressed = {"Start", "DpadUp"};
    // Two events share id 3, so entries must be kept per event and in order, not merged by
    // pointer.
    in.pointers.push_back({engine::PointerPhase::Down, {640.5f, 0.1f}, 3});
    in.pointers.push_back({engine::PointerPhase::Move, {1.0f / 7, 719}, 3});
    in.pointers.push_back({engine::PointerPhase::Up, {12, 13}, 4});

    engine::FrameInput out;
    ASSERT_TRUE(app::parseFrame(app::formatFrame(in), out)) << app::formatFrame(in);
    EXPECT_EQ(std::memcmp(&out.realDeltaSeconds, &in.realDeltaSeconds, sizeof(float)), 0);
    EXPECT_EQ(out.mouseLeft, true);
    // Left alone in the input, so a mix-up of the two button flags shows here.
    EXPECT_EQ(out.mouseRight, false);
    EXPECT_EQ(out.mouseDelta.x, in.mouseDelta.x);
    EXPECT_EQ(out.mouseDelta.y, in.mouseDelta.y);
    EXPECT_EQ(out.focusLost, true);
    for (size_t i = 0; i < std::size(in.gamepadAxes); ++i)
        EXPECT_EQ(out.gamepadAxes[i], in.gamepadAxes[i]) << i;
    EXPECT_EQ(out.keysDown, in.keysDown);
    EXPECT_EQ(out.keysPressed, in.keysPressed);
    EXPECT_EQ(out.gamepadDown, in.gamepadDown);
    EXPECT_EQ(out.gamepadPressed, in.gamepadPressed);
    // Stops the test on a mismatch, since the loop indexes both lists by the input's size.
    ASSERT_EQ(out.pointers.size(), in.pointers.size());
    for (size_t i = 0; i < in.pointers.size(); ++i) {
        EXPECT_EQ(out.pointers[i].phase, in.pointers[i].phase) << i;
        EXPECT_EQ(out.pointers[i].position.x, in.pointers[i].position.x) << i;
        EXPECT_EQ(out.pointers[i].position.y, in.pointers[i].position.y) << i;
        EXPECT_EQ(out.pointers[i].id, in.pointers[i].id) << i;
    }
    // An idle frame is one short line and its end.
    EXPECT_EQ(app::formatFrame(engine::FrameInput{}).find("axes"), std::string::npos);
}

TEST(InputRecording, DamagedBlocksAreRefused) {
    engine::FrameInput out;
    // The last four blocks share a six-value frame line and differ in the line after it.
    for (const char* bad :
         {"", "end\n", "frame 0.016 1\nend\n", "frame 0.016 0 0 0 0 0\npointer X 1 2 3\nend\n",
          "frame 0.016 0 0 0 0 0\ndown\nend\n", "frame 0.016 0 0 0 0 0\nwhat 1\nend\n",
          "frame 0.016 0 0 0 0 0\naxes 1 2\nend\n"})
        EXPECT_FALSE(app::parseFrame(bad, out)) << bad;
}

}  // namespace
