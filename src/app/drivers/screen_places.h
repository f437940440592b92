// Where a player finds things on the screen of the running game, in reference space: the shown
// buttons, the full-screen ad's close control, the mission's touch controls and the menu focus. What
// tests that drive the real devices (injected input, the browser page's hooks) ask before they act.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/engine.h"

namespace app {

// Centre of the shown, interactable button NAME, when a pointer there would reach it and nothing
// drawn over it.
std::optional<engine::Vec2> buttonOnTop(engine::Engine& e, const std::string& name);
// Centre of the close control of a closable full-screen ad that is up.
std::optional<engine::Vec2> adCloseControl(engine::Engine& e);
// Centre of a mission's on-screen touch control by its label (FIRE, AIM, R, JUMP, II).
std::optional<engine::Vec2> touchControl(engine::Engine& e, const std::string& label);
// The D-pad step that brings the focus nearer to the button NAME: 0 when it has it, 1 right, 2 left,
// 3 down, 4 up; -1 while there is no such button (or a full-screen ad is up).
int focusStep(engine::Engine& e, const std::string& name);

}  // namespace app
