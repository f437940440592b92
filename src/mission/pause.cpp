// The pause panel: shows itself on a pause and sends its resume, replay and home presses to the kit.
#include "mission/pause.h"

#include "events/events.h"

void Pause::Subscribe() {
    CanvasElement::Subscribe();
    Events::GamePaused.subscribe(this, &Pause::show);
    Events::GameResumed.subscribe(this, &Pause::hide);
    Events::GameLoadHomeScene.subscribe(this, &Pause::hide);
    Events::GameReplay.subscribe(this, &Pause::hide);
}

void Pause::Unsubscribe() {
    CanvasElement::Unsubscribe();
    Events::GamePaused.unsubscribe(this, &Pause::show);
    Events::GameResumed.unsubscribe(this, &Pause::hide);
    Events::GameLoadHomeScene.unsubscribe(this, &Pause::hide);
    Events::GameReplay.unsubscribe(this, &Pause::hide);
}

void Pause::OnResume() {
    Events::GameResumeRequested.call();
}

void Pause::OnReplay() {
    Events::GameReplayRequested.call();
}

void Pause::OnLoadHome() {
    Events::GameLoadHomeSceneRequested.call();
}
