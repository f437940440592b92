// Cash label: reads the balance every frame, so purchases and rewards show at once.
#include "menu/autoscore_updates.h"

#include <string>

#include "platform/engine/engine.h"
#include "state/keys.h"
#include "state/money.h"

void autoscoreUpdates::update() {
    if (totalScore)
        totalScore->text = state::cash_text::labelled(state::cash_text::kTotalCashColon,
                                                      engine().prefs().getInt(state::keys::totalpoints));
}
