// The pause panel: shows itself on a pause and sends its resume, replay and home presses to the kit.
#include "mission/pause.h"

#include "events/events.h"

void Pause::follow(bool on) {
    Events::GamePaused.follow(on, this, &Pause::show);
    Events::GameResumed.follow(on, this, &Pause::hide);
    ReplayHomePanel::follow(on);
}

void Pause::OnResume() {
    Events::GameResumeRequested.call();
}
