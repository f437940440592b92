// Sound player and ad manager objects.
#include "scenes/services.h"

#include "ads/ad_initialize.h"
#include "ads/ads_manager.h"
#include "menu/bgsoundscript.h"
#include "platform/engine/clip_synth.h"
#include "state/game_settings.h"

namespace scenes {

// Builds the engine objects that carry sound and ads, filling each component's public fields from
// synthesised clips or from the game settings.
engine::AudioClip clip(const char* name) {
    return {name, engine::clip_synth::clipLength(name)};
}

// Makes no check for an earlier SoundPlayer or AdsManager, so each call creates another pair.
void addPersistentServices(engine::Engine& e) {
    auto& sound = e.createObject("SoundPlayer");
    sound.addComponent<engine::AudioSource>();
    auto& bg = sound.addComponent<Bgsoundscript>();
    bg.impact = clip("click");
    bg.completedsound = clip("completed");
    bg.failedsound = clip("failed");
    bg.collisionsoundknife = clip("hit");
    bg.collisionsoundfruits = clip("explosion");

    e.createObject("AdsManager").addComponent<AdsManager>();
}

void addAdStartup(engine::Engine& e) {
    const GameSettings& s = GameSettings::of(e);
    auto& init = e.createObject("adInitialize").addComponent<adInitialize>();
    // The ids are set once addComponent has returned, so nothing that runs inside that call can
    // read them yet.
    init.BannerId = s.bannerId;
    init.InterstitialId = s.interstitialId;
    init.korvoid = s.videoGameId;
    init.admobRewardedVideo = s.rewardedVideoId;
}

}  // namespace scenes
