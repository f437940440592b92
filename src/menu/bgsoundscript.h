// The persistent sound-effects player: the first copy to arrive becomes the instance and survives scene
// loads; later copies remove themselves. Five cues, each a one-shot layered over what is playing.
#pragma once

#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class Bgsoundscript : public engine::Component {
public:
    engine::AudioClip impact;
    engine::AudioClip completedsound;
    engine::AudioClip failedsound;
    engine::AudioClip collisionsoundknife;
    engine::AudioClip collisionsoundfruits;
    engine::Handle<engine::AudioSource> audioSource;

    // The live instance, or null before the first copy arrives.
    static Bgsoundscript* Instance();
    // Plays a cue on the live instance; a cue with no instance is ignored.
    template <class F>
    static void with(F&& call) {
        if (Bgsoundscript* s = Instance()) call(*s);
    }
    static void click() {
        with([](Bgsoundscript& s) { s.clicksoundplay(); });
    }

    void awake() override;
    // Keeps the mixer's levels at the saved settings, in every scene.
    void update() override;

    void clicksoundplay();
    void completedsoundplayed();
    void failedsoundplayed();
    void collisionsoundfruitsplay();
    void collisionsoundknifeplay();

private:
    void playCue(const engine::AudioClip& clip);
    static engine::Handle<Bgsoundscript> instance;
};
