// The HUD health bar of the player: shown with the scene and on resume, hidden on pause and death, and
// filled from the player's health on every change.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/ui.h"
#include "platform/kit/canvas_element.h"

class PlayerHP : public kit::CanvasElement {
public:
    engine::Handle<engine::Image> healthBar;

    void Subscribe() override { follow(true); }
    void Unsubscribe() override { follow(false); }

    void OnPlayerChangedHP();

private:
    // Subscribes (on) or unsubscribes (off) every event it follows: one list for both.
    void follow(bool on);
};
