// Sound player and ad manager objects.
#include "scenes/persistent_objects.h"

#include "ads/ad_initialize.h"
#include "ads/ads_manager.h"
#include "menu/bgsoundscript.h"
#include "menu/save_notice.h"
#include "platform/engine/clip_synth.h"
#include "scenes/ui_builder.h"
#include "state/game_settings.h"

namespace scenes {

engine::AudioClip clip(const char* name) {
    return {name, engine::clip_synth::clipLength(name)};
}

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

void addSaveNotice(engine::Engine& e) {
    // Above every scene's canvases; it holds no button, so presses pass through to what is below.
    GameObject& root = canvas(e, "SaveNoticeCanvas", 100);
    // Below the cash line and the top banners, above the screens' titles.
    GameObject& box = panel(root, "saveNotice", anchor::Top, {0, 80}, {860, 34}, palette::Danger);
    auto& notice = root.addComponent<SaveNotice>();
    notice.panel = &box;
    notice.line = &text(box, "saveNoticeText", "", anchor::Center, {}, {840, 30}, 22);
    box.setActive(false);
}

void addAdStartup(engine::Engine& e) {
    const GameSettings& s = GameSettings::of(e);
    auto& init = e.createObject("adInitialize").addComponent<adInitialize>();
    init.BannerId = s.bannerId;
    init.InterstitialId = s.interstitialId;
    init.korvoid = s.videoGameId;
    init.admobRewardedVideo = s.rewardedVideoId;
}

}  // namespace scenes
