// Runs the held control's actions each frame.
#include "mission/pointer_stay.h"

void PointerStay::update() {
    if (!_isPointerStay) return;
    // An action may rewire the list; this frame runs the actions that were wired when it began.
    const auto actions = pointerStayEvent;
    for (const auto& action : actions)
        if (action) action();
}
