// The menu's theme, looping while the menu scene is up.
#include "menu/menu_music.h"

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"

void MenuMusic::start() {
    engine().audio().startLoop("menu_theme", volume, kSourceId, engine::SoundBus::Music);
    playing_ = true;
}

void MenuMusic::onDestroy() {
    if (!playing_) return;
    engine().audio().stopLoop(kSourceId);
    playing_ = false;
}
