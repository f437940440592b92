// Runs the game without a window at a fixed frame time.
#pragma once

#include "app/cli/cli.h"
#include "app/session/game_session.h"

namespace app {

// Frames to run for --frames / --seconds (as many frames as the seconds make at 1/60 s).
int64_t frameBudget(const Options& options, int64_t fallback);
int runHeadless(GameSession& session, const Options& options);
// One headless frame of input: the fixed frame time and nothing from the devices.
engine::FrameInput headlessInput();

}  // namespace app
