// A line of surf that runs up the beach and back: moves its object between two depths along z and
// fades its shape's colour as it spreads out, on the scene's clock, so that a run repeats exactly.
#pragma once

#include "platform/engine/component.h"

namespace scenes {

class ShoreWaves : public engine::Component {
public:
    float seaZ = -48, shoreZ = -45;  // where a wave starts and how far up it runs
    float period = 5;                // seconds a wave takes
    float phase = 0;                 // seconds into its period at the start
    float alpha = 0.6f;              // of the foam at its crest

    void update() override;
};

}  // namespace scenes
