// Spins its object 25 degrees about its local z axis every frame, whatever the frame time.
#pragma once

#include "platform/engine/component.h"

class rotatetions : public engine::Component {
public:
    void update() override;
};
