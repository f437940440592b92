// The replay and home buttons of the kit's panels, and their hiding once either has begun.
#include "mission/replay_home_panel.h"

#include "events/events.h"

void ReplayHomePanel::follow(bool on) {
    Events::GameLoadHomeScene.follow(on, this, &ReplayHomePanel::hide);
    Events::GameReplay.follow(on, this, &ReplayHomePanel::hide);
}

void ReplayHomePanel::OnReplay() {
    Events::GameReplayRequested.call();
}

void ReplayHomePanel::OnLoadHome() {
    Events::GameLoadHomeSceneRequested.call();
}
