// The probe reads the running game, as a person reads the screen, and lends the bot its hands.
#include "app/sdl_gl_tools/injection_probe.h"

#include "app/drivers/screen_places.h"
#include "platform/kit/control_mapper.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"

namespace app {

namespace {

bool livingEnemyLeft(engine::Engine& e) {
    for (kit::EnemyController* c : e.findObjectsOfType<kit::EnemyController>())
        if (kit::isLivingEnemy(c)) return true;
    return false;
}

}  // namespace

std::optional<engine::Vec2> GameInjectionProbe::buttonOnTop(const std::string& name) {
    return app::buttonOnTop(engine_, name);
}

std::optional<engine::Vec2> GameInjectionProbe::adCloseControl() {
    return app::adCloseControl(engine_);
}

std::optional<engine::Vec2> GameInjectionProbe::touchControl(const std::string& label) {
    return app::touchControl(engine_, label);
}

int GameInjectionProbe::focusStep(const std::string& name) {
    return app::focusStep(engine_, name);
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
