// Turns a held control into a per-frame action: while the pointer is down on it, every wired action
// runs once a frame.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/component.h"

class PointerStay : public engine::Component {
public:
    std::vector<std::function<void()>> pointerStayEvent;
    bool _isPointerStay = false;

    void onPointerDown() override { _isPointerStay = true; }
    void onPointerUp() override { _isPointerStay = false; }
    void update() override;
};
