// Backdrop camera drift along its own forward axis.
#include "menu/camemove.h"

#include "platform/engine/engine.h"

void camemove::update() {
    transform().translateLocal({0, 0, 5.0f * engine().time().deltaTime});
}
