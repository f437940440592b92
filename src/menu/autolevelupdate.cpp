// Current level label: the stored location's prefix and the launched level number.
#include "menu/autolevelupdate.h"

#include <string>

#include "menu/mainmenu.h"
#include "platform/engine/engine.h"
#include "state/keys.h"
#include "state/level_catalog.h"

void Autolevelupdate::update() {
    auto loc = state::location(engine().prefs().getInt(state::keys::alllevelSelection));
    if (!loc || !levelname) return;
    levelname->text = loc->levelLabelPrefix + std::to_string(mainmenu::currentlevel);
}
