// Puts a game together in an engine: the saved progress store, settings, the ad networks, the build
// list and the first scene. Shared by the headless runner, the window and the tests.
#pragma once

#include <filesystem>
#include <string>

#include "app/headless/cli.h"
#include "platform/engine/engine.h"

namespace app {

// Returns false (with a message logged) only when the game cannot start at all.
// With `autoCloseAds` full-screen test ads close by themselves (headless and driven runs); otherwise
// they wait for their close control.
bool setupGame(engine::Engine& engine, const Options& options, bool autoCloseAds);
// The data directory the options name, or the default one.
std::filesystem::path dataDirectory(const Options& options);

}  // namespace app
