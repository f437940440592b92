// The desktop front end: a window that draws each frame output with OpenGL, plays its sounds through
// SDL, carries out its requests, and turns keyboard, mouse, touch and gamepad events into the frame
// input. What the input means and what is shown are the core's; this keeps only the devices' state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/frame_output.h"
#include "platform/engine/reference_screen.h"

struct SDL_Window;

namespace app {

// A tool that rides along a window run (the desktop program plugs in its injected input, recording,
// replay and screenshot this way): the loop calls it at these points and knows nothing else of it.
class DesktopTap {
public:
    enum class Status { Running, Finished, Failed };
    virtual ~DesktopTap() = default;
    // Before the window opens; false refuses the run, with `error` saying why.
    virtual bool open(std::string& error) = 0;
    // Before the frame's events are polled, with SDL's queue open to it; anything but Running ends the
    // run, Failed with status 1.
    virtual Status beforeEvents(SDL_Window*) { return Status::Running; }
    // The frame input on its way to the game: the tap may read it or put another in its place; false
    // ends the run.
    virtual bool input(engine::FrameInput&) { return true; }
    // True when the tap plays input in place of the devices: the mouse stays free and frames run as
    // fast as they draw.
    virtual bool playsInput() const { return false; }
    // True when atEnd reads the last frame's picture, which the loop then draws once more.
    virtual bool readsLastPicture() const { return false; }
    // After the last frame, given the drawable size; false fails the run, with `error` saying why.
    virtual bool atEnd(int /*width*/, int /*height*/, std::string& /*error*/) { return true; }
    // As the devices close (also after a run that did not start).
    virtual void close() {}
};

struct DesktopOptions {
    bool fullscreen = false;
    int width = engine::kReferenceWidthPx, height = engine::kReferenceHeightPx;
    // Stop after this many frames; 0 runs until the game quits or the window closes.
    int64_t frames = 0;
    // Called in this order at each of their points; they must outlive the run.
    std::vector<DesktopTap*> taps;
    // Above 0: every frame counts this many seconds instead of the real time, and frames are not
    // paced, so that a run with a frame limit ends in the same state every time.
    float fixedFrameSeconds = 0;
    // Fixed frames are held to real time, one every fixedFrameSeconds, so that the sound played (or
    // recorded by a disk audio driver) keeps the game's time.
    bool realTime = false;
    // The world's render scale follows the measured frame time (between half and all of the window's
    // resolution, within the quality's own pixel budget); off, it is the quality's own, so that runs
    // with fixed frames draw the same pictures on any machine.
    bool dynamicResolution = true;
    // Low quality keeps to few draws: the world's still shapes (walls, crates, trees) merged into a few
    // vertex buffers, the rest drawn as copies of their mesh reading their data from a texture rather
    // than as instances. On in the browser, whose software fallback (SwiftShader) runs every instance
    // of a draw as a draw of its own; off on the desktop, where llvmpipe draws instances cheaply and the
    // merged chunks' extra vertices (no shape left out on its own) cost it more.
#ifdef __EMSCRIPTEN__
    bool fewDraws = true;
#else
    bool fewDraws = false;
#endif
    // Told the share of the window's resolution the world is drawn at, on the first frame and
    // whenever it changes.
    std::function<void(float scale)> renderScaleChanged;
    // Turns the front end's status into the run's exit status once the last frame is done (the
    // driver's verdict, whether what it reported was saved). In the browser the run ends long after
    // runDesktop has returned, so this is where its end is decided.
    std::function<int(int status)> finishRun;
};

// Runs the game in a window until it finishes, the window closes or the frame limit is reached.
// Returns finishRun's status (or 1 when the window, GL 3.3, the font or a tap failed, said on
// stderr and in the log). In the browser it returns 0 at once and
// the browser calls the frames; `game` and `options` must then live as long as the page, and the page
// hears the end through Module.onGameEnd(status).
int runDesktop(engine::FrameSource& game, const DesktopOptions& options);

}  // namespace app
