// The event bus's process-wide values, back at what a new process starts with: no subscriber on any
// event, and an empty registry of configuration assets.
#pragma once

namespace events {

void resetProcessState();

}  // namespace events
