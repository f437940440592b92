// The HUD crosshair: draws the enemy crosshair while the aim is on an enemy, the peaceful one otherwise,
// and neither while the player cannot or should not aim through it.
#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"
#include "platform/kit/canvas_element.h"
#include "platform/kit/player_controller.h"

class PlayerCrosshair : public kit::CanvasElement {
public:
    engine::Handle<engine::Image> peacefulCrosshair;
    engine::Handle<engine::Image> enemyCrosshair;
    bool showCrosshairWhileRunning = true;
    engine::Handle<kit::PlayerController> _player;

    void start() override;
    void update() override;

    // Whether the aim hit is hostile: the object or one of its parents is an enemy.
    static bool isHostile(const engine::GameObject* aimHit);

private:
    void follow(bool on) override;
    void updateAim(const kit::PlayerController& p);
    void draw(bool peaceful, bool enemy);
};
