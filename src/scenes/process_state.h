// The one reset of every value that outlives an engine, so that a second game in this process starts
// as the first did: each layer's own values, and the class-wide values of the game's scripts. Call it
// between games, once the last engine has gone. The clip library and the log are kept: the one holds
// the game's sounds, the same for every game, the other is the process's record.
#pragma once

namespace scenes {

void resetProcessState();

}  // namespace scenes
