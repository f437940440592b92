// The briefing's camera: a slow pass high over the mission's ground, so that the briefing shows the
// place it introduces. It turns about the arena's middle, coming down and in as the text is typed.
#pragma once

#include "platform/engine/component.h"

namespace scenes {

class BriefingFlyover : public engine::Component {
public:
    float startDegrees = -150;  // where it starts about the middle (0 looks north from the south)
    float degreesPerSecond = 7;
    float startDistance = 68, endDistance = 52;
    float startHeight = 36, endHeight = 24;
    float seconds = 5;  // of the pass

    void start() override { place(0); }
    void update() override;

private:
    void place(float t);
    float elapsed_ = 0;
};

}  // namespace scenes
