// Completion score label: written when it starts and again every frame.
#include "menu/achi.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "state/keys.h"

void ACHI::show() {
    if (auto* label = gameObject().getComponent<engine::Text>())
        label->text = std::to_string(engine().prefs().getInt(state::keys::Completedscore));
}

void ACHI::start() {
    show();
}
void ACHI::update() {
    show();
}
