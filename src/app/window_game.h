// The command line's window run: size and full screen, --frames/--seconds, --screenshot, --record,
// --replay and --inject, and a script or the bot driving the game in the window.
#pragma once

#include "app/cli/cli.h"
#include "app/session/game_session.h"

namespace app {

int runWindowGame(GameSession& session, const Options& options);

}  // namespace app
