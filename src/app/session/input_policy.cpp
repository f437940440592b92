// The input step's rules, in the order they apply.
#include "app/session/input_policy.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "app/session/full_screen_ad_layout.h"
#include "events/events.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/log.h"
#include "platform/engine/renderable.h"
#include "platform/kit/aim_assist.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/game_manager.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/third_person_camera.h"
#include "state/keys.h"
#include "state/options.h"

namespace app {

namespace {

bool livingEnemyUnder(engine::GameObject* o) {
    if (!o) return false;
    return kit::isLivingEnemy(o->getComponentInParent<kit::EnemyController>());
}

// The kit's own settings with the player's look, aim help and touch buttons.
kit::ControlSettings controlSettings(const engine::PrefsStore& prefs, std::string& layoutText) {
    kit::ControlSettings s = kit::readControlSettings(prefs);
    const state::Options o = state::Options::read(prefs);
    s.lookScale = o.lookSensitivity;
    s.invertLook = o.invertLook;
    s.aimAssist = o.aimAssist;
    s.aimHold = o.aimHold;
    kit::setTouchButtonScale(o.touchButtonSize);
    if (std::string text = prefs.getString(state::keys::touchLayout, ""); text != layoutText) {
        kit::setTouchLayout(kit::TouchLayout::parse(text));
        layoutText = std::move(text);
    }
    return s;
}

bool pressedKeyOrPad(const engine::FrameInput& in, const char* key, const char* pad) {
    return in.keysPressed.count(key) > 0 || (pad && in.gamepadPressed.count(pad) > 0);
}

}  // namespace

bool InputPolicy::inCutScene(engine::Engine& engine) {
    engine::Camera* view = engine::Camera::viewing(engine);
    return view && !view->gameObject().getComponent<kit::ThirdPersonCamera>();
}

bool InputPolicy::playing(engine::Engine& engine) {
    kit::PlayerController* pc = kit::PlayerController::of(engine);
    return pc && pc->isAlive() && engine.timeScale() > 0 && !engine.suspended() && !inCutScene(engine);
}

void InputPolicy::apply(engine::Engine& engine, engine::FrameInput& in) {
    pauseByItself(engine, in);
    closeOrSwallowForFullScreenAd(engine, in);
    // Menus and panels are driven by the keyboard and the gamepad as well as by the pointer.
    if (!playing(engine)) navigateMenus(engine, in);
    mapControls(engine, in);
    updatePointerWish(engine, in);
    sendPressesToBanners(in);
}

bool InputPolicy::overBanner(engine::Vec2 p) const {
    for (const engine::Rect& r : bannerRects_)
        if (r.contains(p)) return true;
    return false;
}

void InputPolicy::sendPressesToBanners(engine::FrameInput& in) {
    // A pointer that went down on a banner belongs to it until it is lifted: the UI sees none of it.
    std::erase_if(in.pointers, [this](const engine::PointerEvent& p) {
        auto on = std::find(pointersOnBanners_.begin(), pointersOnBanners_.end(), p.id);
        if (p.phase == engine::PointerPhase::Down && overBanner(p.position)) {
            if (on == pointersOnBanners_.end()) pointersOnBanners_.push_back(p.id);
            ++bannerPresses_;
            engine::Log::info("test ads: a banner was pressed");
            return true;
        }
        if (on == pointersOnBanners_.end()) return false;
        if (p.phase == engine::PointerPhase::Up) pointersOnBanners_.erase(on);
        return true;
    });
}

void InputPolicy::pauseByItself(engine::Engine& engine, const engine::FrameInput& in) {
    const bool turnedUpright = tooNarrowForTheFight(in.aspect) && !upright_;
    upright_ = tooNarrowForTheFight(in.aspect);
    // In a mission the game pauses, as a phone pauses a game that goes to the background; held upright
    // it stays paused, whatever resumed it. Only the kit pauses: no ad meets the player coming back.
    const bool pause = in.focusLost || turnedUpright ? kit::PlayerController::of(engine) != nullptr
                                                     : upright_ && playing(engine);
    if (pause) {
        try {
            kit::requestAutomaticPause();
        } catch (const std::exception& ex) {
            engine::Log::exception(std::string("pause by itself failed: ") + ex.what());
        }
    }
    if (in.focusLost || turnedUpright) engine.prefs().save();
}

void InputPolicy::closeOrSwallowForFullScreenAd(engine::Engine& engine, engine::FrameInput& in) {
    auto ad = ads_sdk::TestAdNetwork::of(engine).fullScreen();
    if (!ad) return;
    if (ad->closable) {
        bool close = pressedKeyOrPad(in, "Escape", "B") || in.gamepadPressed.count("Back") > 0;
        for (const engine::PointerEvent& p : in.pointers)
            if (p.phase == engine::PointerPhase::Up &&
                fullScreenAdCloseRect(engine::referenceScreen(in.screenCss, in.aspect)).contains(p.position))
                close = true;
        if (close) ads_sdk::TestAdNetwork::of(engine).closeFullScreen();
    }
    // Behind the ad the game is suspended: nothing the devices do reaches it, nor stays held for when
    // the ad goes, so a mouse moved to the close control never turns the view.
    in.pointers.clear();
    in.keysDown.clear();
    in.keysPressed.clear();
    in.gamepadDown.clear();
    in.gamepadPressed.clear();
    std::fill(std::begin(in.gamepadAxes), std::end(in.gamepadAxes), 0.0f);
    in.mouseDelta = {};
    in.mouseLeft = in.mouseRight = false;
}

void InputPolicy::navigateMenus(engine::Engine& engine, const engine::FrameInput& in) {
    engine::UiSystem& ui = engine.ui();
    if (pressedKeyOrPad(in, "Up", "DpadUp")) ui.moveFocus({0, -1});
    if (pressedKeyOrPad(in, "Down", "DpadDown")) ui.moveFocus({0, 1});
    if (pressedKeyOrPad(in, "Left", "DpadLeft")) ui.moveFocus({-1, 0});
    if (pressedKeyOrPad(in, "Right", "DpadRight") || pressedKeyOrPad(in, "Tab", nullptr))
        ui.moveFocus({1, 0});
    if (pressedKeyOrPad(in, "Return", "A") || pressedKeyOrPad(in, "Keypad Enter", nullptr)) ui.pressFocused();
}

void InputPolicy::mapControls(engine::Engine& engine, const engine::FrameInput& in) {
    clickedWorld_ = false;
    kit::PlayerController* pc = kit::PlayerController::of(engine);
    if (!pc || inCutScene(engine)) {
        // In a cut-scene the keys and the pad work its controls, and the player stands still.
        if (pc) pc->controls = {};
        touch_.reset();
        for (const engine::PointerEvent& p : in.pointers) touch_.touchMode |= p.id > 0;
        return;
    }
    auto overUi = [this, &engine](engine::Vec2 p) {
        return overBanner(p) || engine.ui().hitTest(p) != nullptr;
    };
    for (const engine::PointerEvent& p : in.pointers)
        if (p.id == 0 && p.phase == engine::PointerPhase::Down && !overUi(p.position)) clickedWorld_ = true;
    // The click that takes the mouse for looking only takes it: it neither fires nor aims until released.
    if (clickedWorld_ && !wantsPointer_) touch_.mouseBlocked = true;
    kit::ControlContext ctx;
    ctx.aiming = pc->isAiming();
    ctx.targetUnderAim = livingEnemyUnder(pc->aimHitObject());
    ctx.overUi = overUi;
    const kit::ControlSettings settings = controlSettings(engine.prefs(), layoutText_);
    if (settings.aimAssist && pc->isAlive()) ctx.assistTurn = kit::aimAssistTurn(*pc);
    pc->controls = kit::mapControls(in, touch_, settings, ctx);
}

void InputPolicy::afterFrame(engine::Engine& engine) {
    if (!playing(engine)) wantsPointer_ = false;
}

void InputPolicy::updatePointerWish(engine::Engine& engine, const engine::FrameInput& in) {
    // The mouse is taken by a click on the world while playing, and let go whenever play stops.
    if (!in.focused || !playing(engine))
        wantsPointer_ = false;
    else if (clickedWorld_)
        wantsPointer_ = true;
}

}  // namespace app
