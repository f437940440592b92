// What a loaded store may hold that no screen can show or spend.
#include "state/stored_values.h"

#include <string>

#include "platform/engine/log.h"
#include "state/keys.h"

namespace state {

int settleStoredValues(engine::PrefsStore& prefs) {
    const int32_t cash = prefs.getInt(keys::totalpoints);
    if (cash >= 0) return 0;
    engine::Log::warning(std::string("saved \"") + keys::totalpoints + "\" holds " + std::to_string(cash) +
                         ", a negative balance: it reads as 0");
    prefs.setInt(keys::totalpoints, 0);
    return 1;
}

}  // namespace state
