// The skip offer of the fail and death panels, and their word of a skip paid.
#include "mission/skip_offer.h"

#include "menu/mainmenu.h"
#include "platform/engine/engine.h"
#include "state/keys.h"
#include "state/progress.h"
#include "state/skipped_level.h"

void SkipOffer::update() {
    engine::GameObject* button = skipButton.get();
    if (!button) return;
    auto& prefs = engine().prefs();
    const char* key = state::progressKeyFor(prefs.getInt(state::keys::alllevelSelection));
    const bool passed = key && prefs.getInt(key) >= mainmenu::currentlevel;
    if (button->activeSelf() == passed) button->setActive(!passed);
    if (!passed) {
        offered_ = true;
        return;
    }
    // Passed since the skip was offered: the video skipped it.
    if (!offered_) return;
    engine::Text* line = skippedLine.get();
    if (line) {
        line->text = state::skippedLevelNotice(mainmenu::currentlevel);
        line->gameObject().setActive(true);
    }
    // No defeat any more: the title takes the line's colour.
    if (engine::Text* t = title.get()) {
        t->text = kSkippedTitle;
        if (line) t->color = line->color;
    }
}
