// Falling figure: a jittery descent, then removal.
#include "menu/translatsss.h"

#include "platform/engine/engine.h"

void translatsss::start() {
    invoke("destroyedd", 4.0f, &translatsss::destroyedd);
}

void translatsss::update() {
    // Scaled by frame time below: a draw of 6 at 60 frames a second sinks the figure 0.1 units in
    // that frame.
    randdd = engine().randomRange(1, 10);
    transform().translateLocal({0, -static_cast<float>(randdd) * engine().time().deltaTime, 0});
}

void translatsss::destroyedd() {
    engine().destroy(gameObject());
}
