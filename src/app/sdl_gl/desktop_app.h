// The desktop front end: a window that draws each frame output with OpenGL, plays its sounds through
// SDL, carries out its requests, and turns keyboard, mouse, touch and gamepad events into the frame
// input. What the input means and what is shown are the core's; this keeps only the devices' state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/frame_output.h"

namespace app {

class InjectionProbe;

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
    // step, and exits 1 when one fails. The probe tells the steps where things are.
    std::string injectPath;
    InjectionProbe* probe = nullptr;
    // Above 0: every frame counts this many seconds instead of the real time, and frames are not
    // paced, so that a run with a frame limit ends in the same state every time.
    float fixedFrameSeconds = 0;
    // Fixed frames are held to real time, one every fixedFrameSeconds, so that the sound played (or
    // recorded by a disk audio driver) keeps the game's time.
    bool realTime = false;
    // Turns the front end's status into the run's exit status once the last frame is done (the
    // driver's verdict, whether what it reported was saved). In the browser the run ends long after
    // runDesktop has returned, so this is where its end is decided.
    std::function<int(int status)> finishRun;
};

// Runs the game in a window until it finishes, the window closes or the frame limit is reached.
// Returns finishRun's status (or 1 when the window, GL 3.3, the font, a recording, the input steps
// or the screenshot failed, said on stderr and in the log). In the browser it returns 0 at once and
// the browser calls the frames; `game` and `options` must then live as long as the page, and the page
// hears the end through Module.onGameEnd(status).
int runDesktop(engine::FrameSource& game, const DesktopOptions& options);

}  // namespace app
