// The briefing scene: types its mission text slowly, then shows the loading backdrop, counts frames and
// loads the next scene by build position; the skip control jumps straight to the loading.
#pragma once

#include <string>

#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"

class TypeWriter : public engine::Component {
public:
    float letterPause = 0.2f;
    engine::AudioClip typeSound1;
    std::string message;
    engine::Handle<engine::Text> textComp;
    bool oneb = false;
    engine::Handle<engine::GameObject> loadingbgg;  // loading backdrop

    void start() override;

    void skipbtnn();
    engine::Routine TypeText();
    engine::Routine loadingSc();
};
