// The game state's process-wide values, back at what a new process starts with: the level launched
// last and the notice on screen.
#pragma once

namespace state {

void resetProcessState();

}  // namespace state
