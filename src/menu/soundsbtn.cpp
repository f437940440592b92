// The sound toggle: applies the stored choice when its screen starts and switches it on a press.
#include "menu/soundsbtn.h"

#include "menu/bgsoundscript.h"
#include "platform/engine/engine.h"
#include "state/keys.h"

namespace {
constexpr int kSoundOn = 10;
constexpr int kSoundOff = 20;
}  // namespace

void soundsbtn::showButtons(bool soundOn) {
    if (so) so->setActive(soundOn);
    if (sof) sof->setActive(!soundOn);
}

void soundsbtn::start() {
    auto& prefs = engine().prefs();
    if (!prefs.hasKey(state::keys::soundd)) {
        showButtons(true);
        engine().audio().setListenerVolume(1);
        prefs.setInt(state::keys::soundd, kSoundOn);
        return;
    }
    int setting = prefs.getInt(state::keys::soundd);
    if (setting == kSoundOn) {
        showButtons(true);
        engine().audio().setListenerVolume(1);
    } else if (setting == kSoundOff) {
        showButtons(false);
        engine().audio().setListenerVolume(0);
        prefs.setInt(state::keys::soundd, kSoundOff);
    }
    // Any other value came from an edited store: leave the screen as the scene built it.
}

void soundsbtn::soundon() {
    Bgsoundscript::click();
    showButtons(false);
    engine().audio().setListenerVolume(0);
    engine().prefs().setInt(state::keys::soundd, kSoundOff);
}

void soundsbtn::soudoff() {
    Bgsoundscript::click();
    showButtons(true);
    engine().audio().setListenerVolume(1);
    engine().prefs().setInt(state::keys::soundd, kSoundOn);
}
