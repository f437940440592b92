// The level the player launched last, kept below the scripts so that every script that needs it (the
// main menu that sets it, the mission and the reward payout that read it) can reach it.
#pragma once

namespace state {

inline int currentLevel = 1;

}  // namespace state
