// Splash screen that hands over to the main menu after a fixed delay of game time.
#pragma once

#include "platform/engine/component.h"

class splashScene : public engine::Component {
public:
    void start() override;
    void nxtlvl();
};
