// Moves its object (a drifting piece of the menu backdrop) forward at a steady 5 units per second.
#pragma once

#include "platform/engine/component.h"

class camemove : public engine::Component {
public:
    void update() override;
};
