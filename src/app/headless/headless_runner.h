// Runs the game without a window at a fixed frame time.
#pragma once

#include "app/headless/cli.h"
#include "platform/engine/engine.h"

namespace app {

// Frames to run for --frames / --seconds (as many frames as the seconds make at 1/60 s).
int64_t frameBudget(const Options& options, int64_t fallback);
int runHeadless(engine::Engine& engine, const Options& options);

}  // namespace app
