// Mission scene glue.
#include "scenes/mission_glue.h"

#include "events/events.h"
#include "mission/game_controller.h"
#include "mission/helpbtn.h"
#include "platform/kit/game_manager.h"

namespace scenes {

void MissionPauseRouter::follow(bool on) {
    Events::GamePaused.follow(on, this, &MissionPauseRouter::onPaused);
    Events::GameResumed.follow(on, this, &MissionPauseRouter::onResumed);
}

// Help closes on either kind of pause, so that call must stay above the automatic-pause check.
void MissionPauseRouter::onPaused() {
    if (HELPBTN* h = help.get()) h->help_close();
    if (kit::answeringAutomaticPause()) return;
    if (gameController* gc = controller.get()) gc->pause();
}

// Has no such check, so the controller can get a resume() without a pause() before it.
void MissionPauseRouter::onResumed() {
    if (gameController* gc = controller.get()) gc->resume();
}

}  // namespace scenes
