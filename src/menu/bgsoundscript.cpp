// The persistent sound-effects player: establishing the one live instance and playing its cues.
#include "menu/bgsoundscript.h"

#include "menu/sound_levels.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

engine::Handle<Bgsoundscript> Bgsoundscript::instance;

Bgsoundscript* Bgsoundscript::Instance() {
    Bgsoundscript* s = instance.get();
    // A copy whose object is already on its way out no longer counts as the live player.
    if (s && s->gameObject().isDestroyed()) return nullptr;
    return s;
}

void Bgsoundscript::awake() {
    Bgsoundscript* live = Instance();
    if (live && live != this) {
        // A later scene brought its own copy; the first one keeps serving every cue.
        engine().destroy(gameObject());
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
    audioSource = gameObject().getComponent<engine::AudioSource>();
}

void Bgsoundscript::update() {
    applySavedVolumes(engine());
}

void Bgsoundscript::playCue(const engine::AudioClip& clip) {
    if (engine::AudioSource* src = audioSource.get()) src->playOneShot(clip, 1.0f);
}

void Bgsoundscript::clicksoundplay() {
    playCue(impact);
}
void Bgsoundscript::completedsoundplayed() {
    playCue(completedsound);
}
void Bgsoundscript::failedsoundplayed() {
    playCue(failedsound);
}
void Bgsoundscript::collisionsoundfruitsplay() {
    playCue(collisionsoundfruits);
}
void Bgsoundscript::collisionsoundknifeplay() {
    playCue(collisionsoundknife);
}
