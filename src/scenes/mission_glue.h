// Scene glue of a mission: every way to pause (Escape, Start, the pause button, a lost focus, a hidden page,
// a phone turned upright) opens the one pause panel, the kit's. For the player's own pause the mission
// controller does what a pause means for the mission (its HUD canvas, its help and its ads); a pause the
// game makes by itself is the kit's alone, so the player who comes back meets no full-screen ad. Every
// resume is the mission controller's.
#pragma once

#include "events/event_follower.h"
#include "platform/engine/handle.h"

class gameController;
class HELPBTN;

namespace scenes {

class MissionPauseRouter : public EventFollower {
public:
    engine::Handle<gameController> controller;
    engine::Handle<HELPBTN> help;
    void onPaused();
    void onResumed();

private:
    void follow(bool on) override;
};

}  // namespace scenes
