// Scene glue of a mission: every way to pause (Escape, Start, the touch control, the pause button, a
// lost focus) opens the one pause panel, the kit's, and the mission controller does what a pause and a
// resume mean for the mission (its HUD canvas, its help and its ads).
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class gameController;
class HELPBTN;

namespace scenes {

class MissionPauseRouter : public engine::Component {
public:
    engine::Handle<gameController> controller;
    engine::Handle<HELPBTN> help;
    void awake() override;
    void onDestroy() override;
    void onPaused();
    void onResumed();
};

}  // namespace scenes
