// The frame of a running game, from input to output.
#include "app/session/game_session.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/session/ad_draw_list.h"
#include "app/session/banner_layout.h"
#include "app/session/canvas_draw_list.h"
#include "app/session/effect_draw_list.h"
#include "app/session/hud_draw_list.h"
#include "app/session/world_draw_list.h"
#include "mission/combat_hud.h"
#include "mission/enemy_health_bar.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/log.h"
#include "platform/engine/renderable.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/sound_occlusion.h"
#include "platform/share/share_plugin.h"
#include "state/notice.h"
#include "state/options.h"

namespace app {

namespace {

// Shares through the platform: the request goes out with the frame's output.
class RequestSharePlugin : public share::SharePlugin {
public:
    explicit RequestSharePlugin(engine::Engine& e) : engine_(e) {}
    void shareText(const std::string& text, const std::string& link) override {
        engine_.app().share(text, link);
    }

private:
    engine::Engine& engine_;
};

}  // namespace

GameSession::GameSession(engine::Engine& engine) : engine_(engine) {
    share::setPlugin(std::make_unique<RequestSharePlugin>(engine));
}

GameSession::~GameSession() {
    share::setPlugin(nullptr);
}

bool GameSession::writeDigests(const std::string& path) {
    digests_.reset(std::fopen(path.c_str(), "w"));
    return digests_ != nullptr;
}

bool GameSession::run(engine::FrameInput in) {
    composed_ = false;
    options_ = state::Options::read(engine_.prefs());
    if (inputDriver_) {
        try {
            inputDriver_(engine_, in);
        } catch (const std::exception& ex) {
            engine::Log::exception(std::string("input driver failed: ") + ex.what());
        }
    }
    policy_.apply(engine_, in);
    if (driver_) {
        bool goOn = true;
        try {
            goOn = driver_(engine_, frames_);
        } catch (const std::exception& ex) {
            engine::Log::exception(std::string("frame driver failed: ") + ex.what());
        }
        if (!goOn) {
            finished_ = true;
            return false;
        }
    }
    engine_.runFrame(in);
    afterFrame(in);
    lastInput_ = std::move(in);
    ++frames_;
    if (digests_)
        std::fprintf(digests_.get(), "%lld %016llx\n", static_cast<long long>(frames_ - 1),
                     static_cast<unsigned long long>(output().digest()));
    return true;
}

const engine::FrameOutput& GameSession::step(engine::FrameInput in) {
    run(std::move(in));
    return output();
}

void GameSession::afterFrame(const engine::FrameInput& in) {
    policy_.afterFrame(engine_);
    // The banners go where this frame's screen leaves room; the next input step sends presses on them
    // to them.
    const bool touchControls = InputPolicy::playing(engine_) && policy_.touch().touchMode;
    const engine::Vec2 screen = engine_.ui().screen();
    hudAreas_ = keepClearAreas(engine_.ui(), touchControls);
    banners_ = placeBanners(ads_sdk::TestAdNetwork::of(engine_).banners(int(screen.x), int(screen.y)),
                            hudAreas_, screen);
    std::vector<engine::Rect> bannerRects;
    for (const ads_sdk::BannerDraw& b : banners_) bannerRects.push_back(rectOf(b.rect));
    // The markers at the screen's edge keep clear of the banners as of the HUD.
    hudAreas_.insert(hudAreas_.end(), bannerRects.begin(), bannerRects.end());
    policy_.setBannerRects(std::move(bannerRects));
    sounds_ = engine_.audio().drain();
    // Heard from the camera, as the front end places the listener there.
    if (const engine::Camera* cam = engine::Camera::viewing(engine_))
        kit::muffleBehindWalls(kit::MissionWorld::of(engine_), cam->gameObject().transform().position(),
                               sounds_);
    // A notice given behind a full-screen ad (the reward of a video watched to its end) waits for the
    // ad to go, so that the player reads it.
    const state::Notice& notice = state::lastNotice();
    if (const double now = engine_.time().unscaledTime;
        ads_sdk::TestAdNetwork::of(engine_).fullScreenShowing() && notice.showing(now))
        state::notify(notice.text, now);
    urls_ = engine_.app().takeOpenedUrls();
    shares_ = engine_.app().takeShares();

    // The red edge of damage taken comes up quickly with each hit, the more the harder the hit, and
    // eases off. Real time, so it settles while paused too.
    const float dt = std::clamp(in.realDeltaSeconds, 0.0f, 0.1f);
    kit::PlayerController* pc = kit::PlayerController::of(engine_);
    float health = pc ? pc->health() : -1;
    const bool hurt = pc && lastHealth_ >= 0 && health < lastHealth_;
    askForVibration(pc, hurt);
    if (hurt) {
        damagePulse_ = std::min(1.0f, damagePulse_ + 0.5f + (lastHealth_ - health) / 40);
        // A hit from a shooter in this frame tells where it came from; a mine's or a fall's does not.
        const double frameStart = engine_.time().unscaledTime - engine_.time().unscaledDeltaTime - 1e-6;
        damageFrom_ = pc->lastDamageTime() >= frameStart ? std::optional(pc->lastDamageFrom()) : std::nullopt;
    }
    lastHealth_ = health;
    damagePulse_ *= std::exp(-3.0f * dt);
    damage_ += (damagePulse_ - damage_) * (1 - std::exp(-(damagePulse_ > damage_ ? 30.0f : 8.0f) * dt));
    if (damage_ < 1e-3f) {
        damage_ = 0;
        damageFrom_.reset();
    }
    if (!quality_.picked(engine_.prefs()))
        quality_.frame(engine_.prefs(), in.realDeltaSeconds, drawsWorldInForeground(in));

    // What the player has seen of the enemies, through this frame's camera.
    engine::CameraView view;
    engine::Lighting light;
    if (pc) viewOf(engine_, view, light);
    sight_.update(engine_, view);
}

// The frames the quality pick measures: those that draw a world in the foreground, a mission's and the
// menus' backdrop alike, so that a slow phone's first minute in the menus is already at its pace. A
// camera over nothing (the splash's and the loading screens' dark backdrop) costs no more than a clear
// and would pick high for any phone.
bool GameSession::drawsWorldInForeground(const engine::FrameInput& in) {
    if (!in.focused || engine_.suspended() || engine_.timeScale() <= 0) return false;
    if (InputPolicy::playing(engine_)) return true;
    return engine::Camera::viewing(engine_) != nullptr &&
           engine_.findObjectOfType<engine::Renderable>() != nullptr;
}

void GameSession::askForVibration(kit::PlayerController* pc, bool hurt) {
    vibrate_ = 0;
    const int tally = EnemyHealthBar::count;
    const bool killed = pc && lastKillTally_ >= 0 && tally > lastKillTally_;
    lastKillTally_ = tally;
    const int ammo = pc ? pc->ammoInMagazine() : -1, slot = pc ? pc->currentWeaponSlot() : -1;
    const bool emptied = pc && slot == lastSlot_ && lastAmmo_ > 0 && ammo == 0;
    lastAmmo_ = ammo;
    lastSlot_ = slot;
    if (!options_.haptics) return;
    if (hurt) vibrate_ = std::max(vibrate_, kHurtVibration);
    if (killed) vibrate_ = std::max(vibrate_, kKillVibration);
    if (emptied) vibrate_ = std::max(vibrate_, kEmptyVibration);
}

const engine::FrameOutput& GameSession::output() {
    if (!composed_) compose();
    return out_;
}

void GameSession::compose() {
    composed_ = true;
    out_.clear();
    out_.frame = frames_ - 1;
    viewOf(engine_, out_.camera, out_.light);
    if (out_.camera.valid) {
        const engine::Quality quality = quality_.quality(engine_.prefs());
        listWorld(engine_, out_.camera, out_.world, quality);
        listEffects(engine_, out_);
        if (quality == engine::Quality::Low) lowerQuality();
    }
    if (kit::PlayerController::of(engine_)) {
        out_.damage.amount = damage_;
        out_.damage.from = damageFrom_;
    }
    listUi();
    out_.sounds = sounds_;
    const engine::AudioSystem& audio = engine_.audio();
    out_.masterVolume = audio.listenerVolume() * audio.masterLevel();
    out_.musicVolume = audio.musicLevel();
    out_.effectsVolume = audio.effectsLevel();
    out_.ambienceLevel = audio.ambienceLevel();
    out_.quality = quality_.quality(engine_.prefs());

    engine::PlatformRequests& r = out_.requests;
    r.capturePointer = policy_.wantsPointer();
    r.keepScreenOn = engine_.app().sleepTimeout() == engine::AppServices::kNeverSleep;
    r.silent = !lastInput_.focused;
    r.openUrls = urls_;
    for (auto& [text, link] : shares_) r.shares.push_back({text, link});
    r.vibrateSeconds = vibrate_;
    r.quit = engine_.app().quitRequested();
}

// Low graphics quality: no ground shadows, and a nearer far plane behind thicker fog, so that the
// renderer draws far fewer shapes.
void GameSession::lowerQuality() {
    constexpr float kFar = 160;
    std::erase_if(out_.world, [this](const engine::DrawItem& it) {
        if (it.pass == engine::DrawPass::Shadow) return true;
        engine::Vec3 at{it.model.m[12], it.model.m[13], it.model.m[14]};
        return engine::distance(at, out_.camera.eye) > kFar;
    });
    out_.camera.farPlane = std::min(out_.camera.farPlane, kFar);
    out_.light.fogDensity = std::max(out_.light.fogDensity, 0.012f);
}

float GameSession::lowHealthPulse() const {
    kit::PlayerController* pc = kit::PlayerController::of(engine_);
    if (!pc || !pc->isAlive() || pc->maxHealth() <= 0 ||
        pc->health() > pc->maxHealth() * CombatHud::kLowHealthShare)
        return 0;
    // A slow heartbeat of the red edge while health is low.
    double t = engine_.time().unscaledTime;
    return float(0.35 + 0.25 * std::sin(t * 6.0));
}

void GameSession::listUi() {
    std::vector<engine::UiItem>& ui = out_.ui;
    const bool inMission = kit::PlayerController::of(engine_) != nullptr;
    std::optional<engine::Vec2> hover = lastInput_.pointerCaptured ? std::nullopt : lastInput_.hover;
    // The briefing's pass over the ground shows the place, not the targets (nor their health bars).
    const bool briefing = inMission && InputPolicy::inCutScene(engine_);
    if (!briefing) listWorldImages(engine_, out_.camera, sight_, ui);
    if (inMission && !briefing) {
        listEnemyMarkers(engine_, sight_.marked(), out_.camera, hudAreas_, ui);
        listDamageEdge(std::max(damage_, lowHealthPulse()), out_.camera.screen, ui);
        if (damageFrom_) listDamageDirection(out_.camera, *damageFrom_, damage_, ui);
    }
    listCanvas(engine_.ui(), hover, ui);
    if (inMission && InputPolicy::playing(engine_)) {
        listTouchControls(policy_.touch(), out_.camera.screen, ui);
        if (lastInput_.hasMouse && !lastInput_.pointerCaptured && !policy_.touch().touchMode && !driver_)
            listHint("Click to aim and shoot with the mouse - Esc pauses", out_.camera.screen, ui);
    }
    listBanners(banners_, ui);
    const state::Notice& notice = state::lastNotice();
    if (double now = engine_.time().unscaledTime; notice.showing(now))
        listNotice(notice.text,
                   float(std::min(1.0, (state::Notice::kSeconds - (now - notice.shownAt)) / 0.4)),
                   out_.camera.screen, ui);
    ads_sdk::TestAdNetwork& network = ads_sdk::TestAdNetwork::of(engine_);
    if (auto ad = network.fullScreen())
        listFullScreenAd(*ad, network.settings().rewardedWatchSeconds, out_.camera.screen, hover, ui);
}

}  // namespace app
