// Frame time, game time and the time scale.
#pragma once

#include <cstdint>

namespace engine {

// The frame the game is made for: 60 a second. Headless runs step exactly this, the window paces to it,
// and frame counts of a number of seconds are taken at this rate.
constexpr int kFramesPerSecond = 60;
constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

struct Time {
    static constexpr float kMaxFrameSeconds = 0.1f;
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    float deltaTime = 0;          // game seconds of this frame (real time, clamped, times the scale)
    float unscaledDeltaTime = 0;  // real seconds of this frame, clamped
    double time = 0;              // game seconds since start
    double unscaledTime = 0;      // real seconds since start
    float timeScale = 1;
    float fixedDeltaTime = kFixedStep;
    int64_t frameCount = 0;
};

}  // namespace engine
