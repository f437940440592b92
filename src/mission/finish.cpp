// The finish panel: shows itself when the game finishes and sends its replay and home presses to the kit.
#include "mission/finish.h"

#include "events/events.h"
#include "menu/bgsoundscript.h"

void Finish::follow(bool on) {
    Events::GameFinished.follow(on, this, &Finish::show);
    Events::GameLoadHomeScene.follow(on, this, &Finish::hide);
    Events::GameReplay.follow(on, this, &Finish::hide);
}

void Finish::OnReplay() {
    Events::GameReplayRequested.call();
}

void Finish::OnLoadHome() {
    Events::GameLoadHomeSceneRequested.call();
}

// The player's death ends in this panel, not in the mission's fail panel, so the failure cue plays here.
void Finish::OnStartShowing() {
    CanvasElement::OnStartShowing();
    Bgsoundscript::with([](Bgsoundscript& s) { s.failedsoundplayed(); });
}
