// Per-frame spin: deliberately not scaled by frame time, so it also turns while time is frozen.
#include "menu/rotatetions.h"

#include "platform/engine/game_object.h"

void rotatetions::update() {
    transform().rotateLocal({0, 0, 25.0f});
}
