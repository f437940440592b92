// Device input of one frame as the front end hands it to the core; the kit and the UI read it.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/time.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

// A pointer or finger in the UI's reference space (origin top-left).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
    int id = 0;  // 0 the mouse, >0 a finger
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

struct FrameInput {
    float realDeltaSeconds = static_cast<float>(kFrameSeconds);
    float aspect = 16.0f / 9;  // the screen's width over its height (the UI's reference space follows)
    // The screen's size in CSS px (a desktop window's in its own pixels), zero when not known; a phone's
    // lays the UI out in its own units (engine::referenceScreen).
    Vec2 screenCss;
    std::vector<PointerEvent> pointers;
    std::set<std::string> keysDown;     // keys held during this frame, by name ("W", "Space", "Escape", ...)
    std::set<std::string> keysPressed;  // went down this frame
    Vec2 mouseDelta;                    // relative mouse motion in pixels
    bool mouseLeft = false, mouseRight = false;
    float gamepadAxes[static_cast<int>(GamepadAxis::Count)] = {};
    std::set<std::string> gamepadDown;  // "A", "B", "X", "Y", "Start", "LB", "RB", ...
    std::set<std::string> gamepadPressed;
    bool focusLost = false;  // the window went to the background during this frame
    bool focused = true;     // the window has the focus at the end of the frame
    // Device state the input step needs: the mouse is taken for looking, and where it points while free.
    bool pointerCaptured = false;
    bool hasMouse = false;  // a mouse that the player moves (not a replay or a touch-only device)
    std::optional<Vec2> hover;
};

// What the core sees of the devices in the current frame.
class Input {
public:
    const FrameInput& frame() const { return frame_; }
    bool key(const std::string& k) const { return frame_.keysDown.count(k) > 0; }
    bool keyPressed(const std::string& k) const { return frame_.keysPressed.count(k) > 0; }
    float axis(GamepadAxis a) const { return frame_.gamepadAxes[static_cast<int>(a)]; }
    void setFrame(FrameInput f) { frame_ = std::move(f); }

private:
    FrameInput frame_;
};

}  // namespace engine
