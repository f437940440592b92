// The kit's process-wide values, back at what a new process starts with: the touch buttons' size and
// the start-up loader's once.
#pragma once

namespace kit {

void resetProcessState();

}  // namespace kit
