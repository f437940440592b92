// Splash variant: a mission may have left time frozen, so the scale goes back to 1 before the wait.
#include "menu/testsplash.h"

#include "platform/engine/engine.h"

void testsplash::start() {
    engine().setTimeScale(1);
    invoke("levelload", 5.0f, &testsplash::levelload);
}

void testsplash::levelload() {
    engine().loadSceneAsync("MainMenu");
}
