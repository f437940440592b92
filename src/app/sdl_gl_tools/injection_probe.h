// Where the injected input steps of a window run find things: buttons on top, the full-screen ad's
// close control, the touch controls, the menu focus, and the bot's hands for a fight.
#pragma once

#include "app/drivers/bot_pilot.h"
#include "app/sdl_gl_tools/event_injector.h"
#include "platform/engine/engine.h"

namespace app {

class GameInjectionProbe : public InjectionProbe {
public:
    explicit GameInjectionProbe(engine::Engine& e) : engine_(e) {}
    std::optional<engine::Vec2> buttonOnTop(const std::string& name) override;
    std::optional<engine::Vec2> adCloseControl() override;
    std::optional<engine::Vec2> touchControl(const std::string& label) override;
    int focusStep(const std::string& name) override;
    void startHunt() override { pilot_.reset(); }
    std::optional<Hands> huntStep(bool pointerTaken) override;

private:
    engine::Engine& engine_;
    BotPilot pilot_;
};

}  // namespace app
