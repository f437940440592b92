// Turns towards the target every frame; without a target it keeps its pose.
#include "menu/lookat_player.h"

void lookatPlayer::update() {
    if (engine::GameObject* t = target.get()) transform().lookAt(t->transform().position());
}
