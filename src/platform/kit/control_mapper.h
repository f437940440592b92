// Turns one frame of device input into the kit's controls: keyboard and mouse, a touch screen (floating
// move stick on the left half, drag-to-look on the right half, on-screen buttons) and a gamepad.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/ui.h"
#include "platform/kit/controls.h"
#include "platform/kit/touch_layout.h"

namespace engine {
class PrefsStore;
}

namespace kit {

// The kit's settings that shape the controls, as saved under "TouchS", "TouchAS" and "AutoShot".
struct ControlSettings {
    float touchS = 30;      // touch look sensitivity
    float touchAS = 14;     // touch look sensitivity while aiming
    bool autoShot = false;  // fire by itself while a living enemy is under the aim
    // The player's own settings, given by the game.
    float lookScale = 1;      // a factor on every device's look
    bool invertLook = false;  // up looks down
    bool aimAssist = true;    // help for fingers and pads (never the mouse): see ControlContext::assistTurn
    bool aimHold = false;     // the touch AIM button aims while held (false: a tap switches aiming)
};
ControlSettings readControlSettings(const engine::PrefsStore& prefs);

// What the mapper needs to know of the game in this frame.
struct ControlContext {
    bool aiming = false;
    bool targetUnderAim = false;
    // The turn (degrees, x yaw right, y pitch up) that puts the aim on the nearest enemy in clear sight
    // near it (see aimAssistTurn), for aim assist; none when there is no such enemy.
    std::optional<engine::Vec2> assistTurn;
    // True where a UI control sits under a reference-space point; presses there belong to the UI.
    std::function<bool(engine::Vec2)> overUi;
};

namespace tuning {
constexpr float kMouseDegreesPerPixel = 0.12f;
// Touch look: degrees per reference pixel of drag, per unit of sensitivity.
constexpr float kTouchDegreesPerPixel = 0.01f;
constexpr float kStickRadius = 90;       // reference pixels of drag for a full push
constexpr float kRunDeflection = 0.92f;  // a stick pushed this far runs
constexpr float kPadDeadZone = 0.18f;
constexpr float kTriggerThreshold = 0.35f;
constexpr float kPadYawPerSecond = 160;
constexpr float kPadPitchPerSecond = 110;
// Aim assist: a finger's or a pad's look slows to this share while an enemy is under the aim, and the
// view is drawn toward an enemy near the aim by this share of the way per second.
constexpr float kAssistSlowShare = 0.5f;
constexpr float kAssistPullPerSecond = 2.5f;
}  // namespace tuning

// The on-screen buttons of the touch controls, in the 1280x720 reference space. (The mission's one pause
// button is the kit's pause button of the HUD.)
enum class TouchButton { Fire, Aim, Reload, Jump, Crouch, None };
struct TouchButtonPlace {
    TouchButton button;
    engine::Vec2 center;
    float radius;
    const char* label;
    float opacity = 1;  // a factor on the drawn control's alpha
};
// On a screen of this reference size (see engine::referenceScreen), as the player placed them; a phone's
// screen has them sized for its thumbs in CSS px.
std::vector<TouchButtonPlace> touchButtons(engine::Vec2 screen = {engine::kReferenceWidth,
                                                                  engine::kReferenceHeight});
// The designed places on that screen, before the player's layout and size.
std::vector<TouchButtonPlace> designedTouchButtons(engine::Vec2 screen = {engine::kReferenceWidth,
                                                                          engine::kReferenceHeight});
// The move stick's reach for a full push, and what a reference pixel of look drag counts as, on a screen
// of this reference size: on a phone's both follow the screen's height as on the 720-high layout, so a
// drag across the same share of the screen turns the view as far.
float stickRadius(engine::Vec2 screen);
float lookDragScale(engine::Vec2 screen);
// Grows or shrinks the touch buttons about their centres (1: their designed size).
void setTouchButtonScale(float scale);
// The player's places, sizes and opacities of the buttons (see TouchLayout).
void setTouchLayout(const TouchLayout& layout);
const TouchLayout& touchLayout();
// The button under a reference-space point, or None.
TouchButton touchButtonAt(engine::Vec2 p,
                          engine::Vec2 screen = {engine::kReferenceWidth, engine::kReferenceHeight});

// Fingers followed from frame to frame, plus the latches of the toggles.
struct TouchState {
    enum class Role { Stick, Look, Button };
    struct Finger {
        int id = 0;
        Role role = Role::Look;
        TouchButton button = TouchButton::None;
        engine::Vec2 origin;  // the stick's centre
        engine::Vec2 last;    // position at the last look update
        engine::Vec2 position;
    };
    std::vector<Finger> fingers;
    bool aimToggled = false;
    // The mouse button went down on the UI: it neither fires nor aims until released.
    bool mouseBlocked = false;
    // The last device used was the touch screen (the on-screen controls show).
    bool touchMode = false;

    const Finger* stick() const;
    bool held(TouchButton b) const;
    // Forgets every finger and latch (scene change, focus lost); keeps touchMode.
    void reset();
};

// Key names of FrameInput::keysDown / keysPressed that the mapper reads: "W" "A" "S" "D" (also "Up"
// "Left" "Down" "Right"), "R", "C", "Space", "Escape", "Shift" (or "Left Shift" / "Right Shift"),
// "1".."9". Gamepad buttons: "A" jump, "X" reload, "B" crouch, "Start" pause, "LS" run. With aim assist on,
// the look of the fingers and the pad slows while an enemy is under the aim and is drawn toward one near
// it while fingers are down or a stick is pushed; the mouse's look never is.
Controls mapControls(const engine::FrameInput& in, TouchState& touch, const ControlSettings& settings,
                     const ControlContext& context);

}  // namespace kit
