// The in-mission briefing: shows the target line, types the location's mission text for four seconds
// (or until skipped), then switches the briefing view off and removes itself.
#pragma once

#include <string>

#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"

class startcamera : public engine::Component {
public:
    engine::Handle<engine::GameObject> startGO;      // briefing camera
    engine::Handle<engine::GameObject> startGOtext;  // briefing text panel
    engine::Handle<engine::Text> startext;
    float letterPause = 0.01f;
    engine::AudioClip typeSound1;
    std::string message;
    engine::Handle<engine::Text> textComp;
    bool oneb = false;

    void start() override;

    // Ends the briefing: the skip control, and 4 seconds after the start.
    void canvass();
    void camoff();
    void destroyedd();
    engine::Routine TypeText();
};
