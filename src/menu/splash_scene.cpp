// Splash screen: four seconds of game time, then the main menu at once.
#include "menu/splash_scene.h"

#include "platform/engine/engine.h"

void splashScene::start() {
    invoke("nxtlvl", 4.0f, &splashScene::nxtlvl);
}

void splashScene::nxtlvl() {
    engine().loadScene("MainMenu");
}
