// The kit's reset of its process-wide values.
#include "platform/kit/process_state.h"

#include "platform/kit/control_mapper.h"
#include "platform/kit/game_manager.h"

namespace kit {

void resetProcessState() {
    setTouchButtonScale(1);
    setTouchLayout({});
    StartupLoader::forget();
}

}  // namespace kit
