// The probe reads the running game, as a person reads the screen.
#include "app/injection_probe.h"

#include <cmath>

#include "app/session/full_screen_ad_layout.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/kit/control_mapper.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"

namespace app {

namespace {

// The pointer at a button's centre reaches that button (or its label) and nothing drawn over it.
bool onTop(engine::GameObject* hit, const engine::GameObject& button) {
    for (; hit; hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
        if (hit == &button) return true;
    return false;
}

bool livingEnemyLeft(engine::Engine& e) {
    for (kit::EnemyController* c : e.findObjectsOfType<kit::EnemyController>())
        if (kit::isLivingEnemy(c)) return true;
    return false;
}

std::optional<engine::Vec2> centreOf(const engine::Button* b) {
    auto* rt = b ? b->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    return rt->screenRect().center();
}

}  // namespace

std::optional<engine::Vec2> GameInjectionProbe::buttonOnTop(const std::string& name) {
    engine::Button* b = engine_.ui().findButton(name, true);
    std::optional<engine::Vec2> at = centreOf(b);
    // On top: no full-screen ad over it, the pointer there would hit this very button, and its panel
    // takes presses already.
    if (!at || ads_sdk::TestAdNetwork::of(engine_).fullScreenShowing() ||
        !onTop(engine_.ui().hitTest(*at), b->gameObject()) || engine::UiSystem::inGrace(b->gameObject()))
        return std::nullopt;
    return at;
}

std::optional<engine::Vec2> GameInjectionProbe::adCloseControl() {
    auto ad = ads_sdk::TestAdNetwork::of(engine_).fullScreen();
    if (!ad || !ad->closable) return std::nullopt;
    return fullScreenAdCloseRect(engine_.ui().screen()).center();
}

std::optional<engine::Vec2> GameInjectionProbe::touchControl(const std::string& label) {
    for (const kit::TouchButtonPlace& b : kit::touchButtons(engine_.ui().screen()))
        if (label == b.label) return b.center;
    return std::nullopt;
}

int GameInjectionProbe::focusStep(const std::string& name) {
    engine::UiSystem& ui = engine_.ui();
    engine::Button* target = ui.findButton(name, true);
    std::optional<engine::Vec2> to = centreOf(target);
    if (!to || ads_sdk::TestAdNetwork::of(engine_).fullScreenShowing() ||
        engine::UiSystem::inGrace(target->gameObject()))
        return -1;
    const engine::Button* focus = ui.visibleFocus();
    if (focus == target) return 0;
    std::optional<engine::Vec2> from = centreOf(focus);
    if (!from) return 3;  // the first tap shows the focus
    engine::Vec2 d = *to - *from;
    if (std::fabs(d.x) > std::fabs(d.y)) return d.x > 0 ? 1 : 2;
    return d.y > 0 ? 3 : 4;
}

std::optional<InjectionProbe::Hands> GameInjectionProbe::huntStep(bool pointerTaken) {
    kit::PlayerController* pc = kit::PlayerController::of(engine_);
    if (!pc || !livingEnemyLeft(engine_)) return std::nullopt;
    Hands hands;
    if (!pointerTaken) {
        // The mouse is taken by a click on the world, away from every button.
        for (engine::Vec2 p : {engine::Vec2{640, 300}, {640, 200}, {400, 300}, {880, 300}, {640, 450}})
            if (!engine_.ui().hitTest(p)) {
                hands.clickWorldAt = p;
                break;
            }
        return hands;
    }
    // The bot decides as a player would from what is on screen; its hands become the mouse and keys
    // that give the same controls through the game's own mapping.
    kit::Controls keep = pc->controls;
    pilot_.step(engine_);
    kit::Controls want = pc->controls;
    pc->controls = keep;

    kit::ControlSettings settings = kit::readControlSettings(engine_.prefs());
    float factor = pc->isAiming() && settings.touchS > 0 ? settings.touchAS / settings.touchS : 1;
    hands.lookPixels = want.look * (1.0f / (kit::tuning::kMouseDegreesPerPixel * factor));
    constexpr float kPush = 0.35f;
    hands.forward = want.move.y > kPush;
    hands.back = want.move.y < -kPush;
    hands.right = want.move.x > kPush;
    hands.left = want.move.x < -kPush;
    hands.run = want.run;
    hands.reload = want.reload;
    hands.jump = want.jump;
    hands.crouch = want.crouchToggle;
    hands.fire = want.fire;
    hands.aim = want.aim;
    return hands;
}

}  // namespace app
