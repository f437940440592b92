#include "menu/menu_music.h"

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"

void MenuMusic::start() {
    engine::SoundCommand cmd;
    cmd.clip = "menu_theme";
    cmd.volume = volume;
    cmd.loop = true;
    cmd.sourceId = kSourceId;
    cmd.bus = engine::SoundBus::Music;
    engine().audio().submit(cmd);
    playing_ = true;
}

void MenuMusic::onDestroy() {
    if (!playing_) return;
    engine::SoundCommand cmd;
    cmd.stop = true;
    cmd.sourceId = kSourceId;
    engine().audio().submit(cmd);
    playing_ = false;
}
