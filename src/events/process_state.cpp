// The event bus's reset of its process-wide values.
#include "events/process_state.h"

#include "events/events.h"
#include "events/scriptable_manager.h"

namespace events {

void resetProcessState() {
    Events::clearAllSubscribers();
    ScriptableManager::scriptables.clear();
}

}  // namespace events
