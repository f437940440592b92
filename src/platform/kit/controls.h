// What the player asks of the character in one frame, whatever the device (keyboard and mouse,
// touch, gamepad, the autoplay bot or a scripted run).
#pragma once

#include "platform/engine/math.h"

namespace kit {

struct Controls {
    engine::Vec2 move;          // x strafe right, y forward; length <= 1
    engine::Vec2 look;          // degrees this frame: x yaw right, y pitch up
    bool fire = false;          // held
    bool aim = false;           // held
    bool reload = false;        // pressed this frame
    bool jump = false;          // pressed this frame
    bool crouchToggle = false;  // pressed this frame
    bool run = false;           // held
    int weaponSlot = -1;        // pressed this frame: 0..8, or -1
    bool pause = false;         // pressed this frame
};

}  // namespace kit
