// A component that follows its events for as long as it lives: from its awake to its destroy.
#pragma once

#include "platform/engine/component.h"

class EventFollower : public engine::Component {
public:
    void awake() override { follow(true); }
    void onDestroy() override { follow(false); }

protected:
    // Subscribes (on) or unsubscribes (off) every event it follows: one list for both.
    virtual void follow(bool on) = 0;
};
