// The browser page's hooks for its tests, which tap buttons by name as a player would: where buttons,
// touch controls and the ad's close control are on the page, the bot's hands for a fight, and seeding
// the saved progress and reading it back.
#pragma once

#include "app/session/game_session.h"

namespace app {

// Makes the hooks answer for this session (it must live as long as the page) and drives its fights
// with the bot while the page asks for it.
void installPageHooks(GameSession& session);

}  // namespace app
