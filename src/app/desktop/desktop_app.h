// The desktop front end: a window with the game drawn by OpenGL, sound through SDL, and keyboard,
// mouse, touch and gamepad mapped to the kit's controls, around the engine's frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/engine.h"

namespace app {

struct Options;

struct DesktopOptions {
    bool fullscreen = false;
    int width = 1280, height = 720;
    // Stop after this many frames; 0 runs until the game quits or the window closes.
    int64_t frames = 0;
    // PNG of the window as the run ends (alpha opaque).
    std::string screenshotPath;
    // Writes every frame's input to this file.
    std::string recordPath;
    // Plays a recording instead of the devices; the run ends with the recording.
    std::string replayPath;
    // Input steps pushed into SDL's event queue (see event_injector.h); the run ends with the last
    // step, and exits 1 when one fails.
    std::string injectPath;
    // Runs before each frame, after the devices were mapped to the kit's controls (so it may
    // override them); `frame` counts from 0. Used by the scripted-run and autoplay drivers.
    std::function<void(engine::Engine&, int frame)> perFrame;
    // Above 0: every frame counts this many seconds instead of the real time, and frames are not
    // paced, so that a run with a frame limit ends in the same state every time.
    float fixedFrameSeconds = 0;
    // Full-screen test ads wait for their close control instead of closing by themselves; false
    // leaves the test network's settings as the caller made them.
    bool interactiveAds = true;
};

// Runs the game in a window until it quits, the window closes or the frame limit is reached; the
// caller has set the build list and started the first scene. Commits the saved progress at the end.
// Returns 0, or 1 when the window, GL 3.3, the font, a recording or the screenshot failed (said on
// stderr and in the log).
int runDesktop(engine::Engine& engine, const DesktopOptions& options);

// The command line's desktop run: window size and fullscreen, --frames/--seconds, --screenshot,
// --record, --replay and --inject.
int runDesktopGame(engine::Engine& engine, const Options& options);

}  // namespace app
