/*
 * Polls saved progress each frame and hides the skip button once it reaches the current level: 4
 * saved hides it on level 4. A null key counts as not passed.
 */
#include "mission/skip_offer.h"

#include "menu/mainmenu.h"
#include "platform/engine/engine.h"
#include "state/keys.h"
#include "state/progress.h"

void SkipOffer::update() {
    engine::GameObject* button = skipButton.get();
    if (!button) return;
    auto& prefs = engine().prefs();
    const char* key = state::progressKeyFor(prefs.getInt(state::keys::alllevelSelection));
    const bool passed = key && prefs.getInt(key) >= mainmenu::currentlevel;
    if (button->activeSelf() == passed) button->setActive(!passed);
}
