// Resets the values that outlive scenes and engines, so each test starts as a new process: the game's
// own reset, as anything that starts a second game in one process calls it.
#pragma once

#include "scenes/process_state.h"

inline void resetProcessState() {
    scenes::resetProcessState();
}
