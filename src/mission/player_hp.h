// The HUD health bar of the player: shown with the scene and on resume, hidden on pause and death, and
// filled from the player's health on every change.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/ui.h"
#include "platform/kit/canvas_element.h"

class PlayerHP : public kit::CanvasElement {
public:
    engine::Handle<engine::Image> healthBar;

    void OnPlayerChangedHP();

private:
    void follow(bool on) override;
};
