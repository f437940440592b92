// Collects SDL's keyboard, mouse, touch and gamepad events into the engine's FrameInput: pointers
// in 1280x720 reference coordinates through the letterbox, relative mouse motion while the mouse is
// captured, keys by SDL's key names (plus "Shift", "Ctrl" and "Alt" for either side), gamepad
// buttons as "A" "B" "X" "Y" "Back" "Start" "LS" "RS" "LB" "RB" "DpadUp" "DpadDown" "DpadLeft" "DpadRight".
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/input.h"

namespace app {

class Window;

class InputCollector {
public:
    InputCollector() = default;
    ~InputCollector();
    InputCollector(const InputCollector&) = delete;
    InputCollector& operator=(const InputCollector&) = delete;

    // Starts listening for gamepads (those plugged in already arrive as added devices).
    void start();
    // Adds one event to the frame being collected.
    void handle(const SDL_Event& e, const Window& window);
    // Releases everything held, as when the window loses focus; the next frame reports focusLost.
    void loseFocus();
    // The collected frame; collecting starts afresh.
    engine::FrameInput take(float realSeconds);

    // A short rumble of every gamepad plugged in (the game's vibration request).
    void rumble(float seconds);

    // Relative mouse mode: the cursor hides and motion turns the view.
    void setCaptured(bool on);
    bool captured() const { return captured_; }
    // The mouse in reference space while it points at the window and is not captured.
    std::optional<engine::Vec2> mousePosition() const { return captured_ ? std::nullopt : mouse_; }

private:
    void pushPointer(engine::PointerEvent p);
    engine::Vec2 toReference(float windowX, float windowY, const Window& window) const;
    int fingerSlot(SDL_FingerID id, bool create);

    std::vector<engine::PointerEvent> pointers_;
    std::set<std::string> keysHeld_, keysPressed_;
    engine::Vec2 mouseDelta_;
    bool leftHeld_ = false, rightHeld_ = false, leftPressed_ = false, rightPressed_ = false;
    std::set<std::string> padHeld_, padPressed_;
    bool focusLost_ = false;
    bool captured_ = false;
    std::optional<engine::Vec2> mouse_;
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace app
