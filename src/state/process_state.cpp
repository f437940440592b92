// The game state's reset of its process-wide values.
#include "state/process_state.h"

#include "state/current_level.h"
#include "state/notice.h"

namespace state {

void resetProcessState() {
    currentLevel = 1;
    clearNotice();
}

}  // namespace state
