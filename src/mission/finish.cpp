// The finish panel: shows itself when the game finishes; its replay and home presses go to the kit.
#include "mission/finish.h"

#include "events/events.h"
#include "menu/bgsoundscript.h"

void Finish::follow(bool on) {
    Events::GameFinished.follow(on, this, &Finish::show);
    ReplayHomePanel::follow(on);
}

// The player's death ends in this panel, not in the mission's fail panel, so the failure cue plays here.
void Finish::OnStartShowing() {
    CanvasElement::OnStartShowing();
    Bgsoundscript::with([](Bgsoundscript& s) { s.failedsoundplayed(); });
}
