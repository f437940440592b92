// A falling figure: sinks at a speed drawn anew every frame and vanishes four seconds after its start.
#pragma once

#include "platform/engine/component.h"

class translatsss : public engine::Cloneable<translatsss> {
public:
    int randdd = 0;  // fall speed of the current frame, 1..9 units per second

    void start() override;
    void update() override;

    void destroyedd();
};
