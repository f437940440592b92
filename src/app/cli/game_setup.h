// Puts a game together in an engine: the game's sounds, the saved progress store, settings, the ad
// networks, the build list and the first scene. Shared by the headless runner, the window and the tests.
#pragma once

#include <filesystem>
#include <string>

#include "app/cli/cli.h"
#include "app/cli/instance_lock.h"
#include "platform/engine/engine.h"

namespace app {

// Returns false (with a message logged) only when the game cannot start at all.
// With `autoCloseAds` full-screen test ads close by themselves (headless and driven runs); otherwise
// they wait for their close control.
bool setupGame(engine::Engine& engine, const Options& options, bool autoCloseAds);
// The data directory the options name, or the default one.
std::filesystem::path dataDirectory(const Options& options);

// Exit statuses of the game beyond 0 (done), 1 (failed) and 2 (bad command line).
inline constexpr int kAlreadyRunningStatus = 3;
inline constexpr int kNotSavedStatus = 4;

// Locks the data directory for this copy of the game. Returns 0 to go on, or kAlreadyRunningStatus
// (with a line on stderr naming the directory) when another copy runs on it.
int lockDataDirectory(InstanceLock& lock, const Options& options);
// The status a driven run (script, bot) ends with: `status`, unless what it reports did not reach
// the store; then it says why on stderr and returns kNotSavedStatus (a failure keeps its own status).
int savedRunStatus(engine::Engine& engine, int status);

}  // namespace app
