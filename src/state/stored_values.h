// Hand-edited values in a loaded store that the game has no meaning for, put right once as the store is
// opened. A value the game gives a meaning stays as it is: a negative progress opens no level, one of
// 159 or more opens all of them, a chooser position out of range keeps the buy panel's last text.
#pragma once

#include "platform/engine/prefs_store.h"

namespace state {

// A negative balance ("totalpoints") reads as 0, with one warning naming the key. Returns how many
// values were put right.
int settleStoredValues(engine::PrefsStore& prefs);

}  // namespace state
