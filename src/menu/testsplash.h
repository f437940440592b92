// Splash screen variant that un-freezes time first and then loads the main menu in the background.
#pragma once

#include "platform/engine/component.h"

class testsplash : public engine::Component {
public:
    void start() override;
    void levelload();
};
