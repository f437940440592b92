// Device input to kit controls. Everything here is a function of the frame's input, the followed
// fingers and the settings, so a recorded input replays to the same controls.
#include "platform/kit/control_mapper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/prefs_store.h"
#include "platform/engine/ui.h"

namespace kit {

using engine::Vec2;

// Each field's current value is passed as the fallback, so a missing TouchS or TouchAS key keeps
// the default of 30 or 14. Only a stored 1 turns autoShot on. lookScale and invertLook are not
// read here; the caller sets them on the result.
ControlSettings readControlSettings(const engine::PrefsStore& prefs) {
    ControlSettings s;
    s.touchS = prefs.getFloat("TouchS", s.touchS);
    s.touchAS = prefs.getFloat("TouchAS", s.touchAS);
    s.autoShot = prefs.getInt("AutoShot", 0) == 1;
    return s;
}

namespace {
// Right-hand thumb area, kept clear of the HUD's corner buttons and the bottom row.
const std::vector<TouchButtonPlace> kDesignedPlaces{
    {TouchButton::Fire, {1160, 455}, 68, "FIRE"},    {TouchButton::Aim, {1015, 520}, 46, "AIM"},
    {TouchButton::Reload, {1040, 385}, 38, "R"},     {TouchButton::Jump, {1205, 330}, 40, "JUMP"},
    {TouchButton::Crouch, {880, 530}, 40, "CROUCH"},
};
// On a phone, from its bottom-right corner in CSS px: FIRE under the right thumb, the rest round it;
// CROUCH low and far enough right to keep clear of the gun panel and ARMOURY on a 640x360 screen.
// The mission's pause is the HUD's own button, so the touch layout has none.
const std::vector<TouchButtonPlace> kPhonePlaces{
    {TouchButton::Fire, {-78, -96}, 46, "FIRE"},      {TouchButton::Aim, {-178, -52}, 32, "AIM"},
    {TouchButton::Reload, {-166, -150}, 27, "R"},     {TouchButton::Jump, {-38, -194}, 28, "JUMP"},
    {TouchButton::Crouch, {-250, -32}, 27, "CROUCH"},
};
// The player's size and layout for the touch buttons; process-wide, as the buttons are laid out without
// an engine.
float buttonScale = 1;
TouchLayout playerLayout;
}  // namespace

std::vector<TouchButtonPlace> designedTouchButtons(Vec2 screen) {
    // On a wider or taller screen the buttons stay at the bottom right.
    const bool phone = engine::isPhoneScreen(screen);
    std::vector<TouchButtonPlace> places = phone ? kPhonePlaces : kDesignedPlaces;
    const Vec2 shift =
        phone ? screen : Vec2{screen.x - engine::kReferenceWidth, screen.y - engine::kReferenceHeight};
    for (TouchButtonPlace& b : places) b.center = b.center + shift;
    return places;
}

std::vector<TouchButtonPlace> touchButtons(Vec2 screen) {
    std::vector<TouchButtonPlace> places = designedTouchButtons(screen);
    for (TouchButtonPlace& b : places) {
        if (auto it = playerLayout.placed.find(b.label); it != playerLayout.placed.end()) {
            b.center = {it->second.share.x * screen.x, it->second.share.y * screen.y};
            b.radius *= it->second.size;
            b.opacity = it->second.opacity;
        }
        b.radius *= buttonScale;
    }
    return places;
}

float stickRadius(Vec2 screen) {
    return tuning::kStickRadius / lookDragScale(screen);
}

float lookDragScale(Vec2 screen) {
    if (!engine::isPhoneScreen(screen)) return 1;
    return engine::kReferenceHeight / std::min(screen.x, screen.y);
}

void setTouchButtonScale(float scale) {
    buttonScale = scale;
}

void setTouchLayout(const TouchLayout& layout) {
    playerLayout = layout;
}

const TouchLayout& touchLayout() {
    return playerLayout;
}

// The rim counts as inside, and where circles overlap the earlier entry wins. At scale 1.5 FIRE
// and AIM overlap (radii 102 and 69, centres about 159 apart), and FIRE takes the shared part.
TouchButton touchButtonAt(Vec2 p, Vec2 screen) {
    for (const auto& b : touchButtons(screen))
        if ((p - b.center).length() <= b.radius) return b.button;
    return TouchButton::None;
}

// The pointer leads into `fingers`, so adding or erasing a finger invalidates it.
const TouchState::Finger* TouchState::stick() const {
    for (const auto& f : fingers)
        if (f.role == Role::Stick) return &f;
    return nullptr;
}

bool TouchState::held(TouchButton b) const {
    return std::any_of(fingers.begin(), fingers.end(),
                       [&](const Finger& f) { return f.role == Role::Button && f.button == b; });
}

// A finger still on the glass is unknown after this: its Move and Up events are ignored until it
// goes down again.
void TouchState::reset() {
    fingers.clear();
    aimToggled = false;
    mouseBlocked = false;
}

namespace {

bool has(const std::set<std::string>& s, const char* k) {
    return s.count(k) > 0;
}

Vec2 clampLength(Vec2 v, float maxLen) {
    float len = v.length();
    return len > maxLen ? v * (maxLen / len) : v;
}

// Radial dead zone, rescaled so that the stick still reaches full deflection.
Vec2 deadZone(Vec2 v) {
    float len = v.length();
    if (len < tuning::kPadDeadZone) return {};
    // With a dead zone of 0.18, a push of 0.59 gives 0.41 / 0.82 = 0.5. The cap handles diagonals
    // longer than 1, and the early return above keeps `len` from being zero in the division below.
    float scaled = std::min(1.0f, (len - tuning::kPadDeadZone) / (1 - tuning::kPadDeadZone));
    return v * (scaled / len);
}

TouchState::Finger* findFinger(TouchState& t, int id) {
    for (auto& f : t.fingers)
        if (f.id == id) return &f;
    return nullptr;
}

struct TouchResult {
    Vec2 move, look;
    bool fire = false, reload = false, jump = false, crouch = false, run = false;
};

TouchResult followFingers(const engine::FrameInput& in, TouchState& t, float degreesPerPixel, bool aimHold,
                          const ControlContext& ctx) {
    TouchResult r;
    const Vec2 screen = engine::referenceScreen(in.screenCss, in.aspect);
    degreesPerPixel *= lookDragScale(screen);
    const float reach = stickRadius(screen);
    for (const engine::PointerEvent& p : in.pointers) {
        if (p.id <= 0) continue;
        t.touchMode = true;
        TouchState::Finger* f = findFinger(t, p.id);
        switch (p.phase) {
            case engine::PointerPhase::Down: {
                if (f || (ctx.overUi && ctx.overUi(p.position))) break;
                TouchState::Finger nf;
                nf.id = p.id;
                nf.origin = nf.last = nf.position = p.position;
                nf.button = touchButtonAt(p.position, screen);
                if (nf.button != TouchButton::None) {
                    nf.role = TouchState::Role::Button;
                    if (nf.button == TouchButton::Aim && !aimHold) t.aimToggled = !t.aimToggled;
                    // A tap that ends within the frame still fires once.
                    r.fire |= nf.button == TouchButton::Fire;
                    r.reload |= nf.button == TouchButton::Reload;
                    r.jump |= nf.button == TouchButton::Jump;
                    r.crouch |= nf.button == TouchButton::Crouch;
                } else if (p.position.x < screen.x / 2 && !t.stick()) {
                    nf.role = TouchState::Role::Stick;
                } else if (p.position.x >= screen.x / 2 &&
                           std::none_of(t.fingers.begin(), t.fingers.end(), [](const TouchState::Finger& g) {
                               return g.role == TouchState::Role::Look;
                           })) {
                    nf.role = TouchState::Role::Look;
                } else {
                    break;  // a second finger on a half that is taken: ignored
                }
                t.fingers.push_back(nf);
                break;
            }
            case engine::PointerPhase::Move:
            case engine::PointerPhase::Up: {
                if (!f) break;
                f->position = p.position;
                // The look finger and the finger on the fire button both turn the view.
                if (f->role == TouchState::Role::Look ||
                    (f->role == TouchState::Role::Button && f->button == TouchButton::Fire)) {
                    Vec2 d = p.position - f->last;
                    r.look = r.look + Vec2{d.x, -d.y} * degreesPerPixel;
                    f->last = p.position;
                }
                if (f->role == TouchState::Role::Stick) {
                    // A floating stick: its centre is dragged along when the finger goes past the rim.
                    Vec2 off = f->position - f->origin;
                    float len = off.length();
                    if (len > reach) f->origin = f->position - off * (reach / len);
                }
                if (p.phase == engine::PointerPhase::Up)
                    std::erase_if(t.fingers, [&](const TouchState::Finger& g) { return g.id == p.id; });
                break;
            }
        }
    }
    if (const TouchState::Finger* s = t.stick()) {
        Vec2 off = clampLength((s->position - s->origin) * (1.0f / reach), 1);
        r.move = {off.x, -off.y};
        r.run = off.length() >= tuning::kRunDeflection;
    }
    r.fire |= t.held(TouchButton::Fire);
    return r;
}

}  // namespace

Controls mapControls(const engine::FrameInput& in, TouchState& touch, const ControlSettings& settings,
                     const ControlContext& context) {
    Controls c;
    if (in.focusLost) {
        touch.reset();
        return c;
    }
    const auto& down = in.keysDown;
    const auto& pressed = in.keysPressed;
    if (!down.empty() || !pressed.empty() || in.mouseLeft || in.mouseRight) touch.touchMode = false;

    // The mouse: a press that lands on the UI is the UI's until the buttons are released.
    for (const engine::PointerEvent& p : in.pointers)
        if (p.id == 0 && p.phase == engine::PointerPhase::Down && context.overUi &&
            context.overUi(p.position))
            touch.mouseBlocked = true;
    bool mouseFire = in.mouseLeft && !touch.mouseBlocked;
    bool mouseAim = in.mouseRight && !touch.mouseBlocked;
    if (!in.mouseLeft && !in.mouseRight) touch.mouseBlocked = false;

    // Aiming slows the look on every device, by the ratio of the two touch sensitivities.
    float aimRatio = settings.touchS > 0 ? settings.touchAS / settings.touchS : 1;
    float lookFactor = context.aiming ? aimRatio : 1;
    float touchSensitivity = context.aiming ? settings.touchAS : settings.touchS;
    TouchResult t =
        followFingers(in, touch, touchSensitivity * tuning::kTouchDegreesPerPixel, settings.aimHold, context);
    if (settings.aimHold) touch.aimToggled = false;

    Vec2 keys{float((has(down, "D") || has(down, "Right")) - (has(down, "A") || has(down, "Left"))),
              float((has(down, "W") || has(down, "Up")) - (has(down, "S") || has(down, "Down")))};
    auto axis = [&](engine::GamepadAxis a) { return in.gamepadAxes[static_cast<int>(a)]; };
    Vec2 leftStick = deadZone({axis(engine::GamepadAxis::LeftX), -axis(engine::GamepadAxis::LeftY)});
    Vec2 rightStick = deadZone({axis(engine::GamepadAxis::RightX), -axis(engine::GamepadAxis::RightY)});
    c.move = clampLength(keys + t.move + leftStick, 1);

    float dt = std::clamp(in.realDeltaSeconds, 0.0f, 0.1f);
    Vec2 mouseLook = Vec2{in.mouseDelta.x, -in.mouseDelta.y} * tuning::kMouseDegreesPerPixel;
    Vec2 padLook{rightStick.x * tuning::kPadYawPerSecond * dt,
                 rightStick.y * tuning::kPadPitchPerSecond * dt};
    // Aim assist is for fingers and pads: the mouse's look is never slowed nor pulled.
    const bool assist = settings.aimAssist && in.mouseDelta == Vec2{};
    const float thumbShare = assist && context.targetUnderAim ? tuning::kAssistSlowShare : 1;
    c.look = (mouseLook * lookFactor + (padLook * lookFactor + t.look) * thumbShare) * settings.lookScale;
    if (settings.invertLook) c.look.y = -c.look.y;
    const bool thumbsOn = !touch.fingers.empty() || rightStick != Vec2{} || leftStick != Vec2{};
    if (assist && thumbsOn && context.assistTurn)
        c.look = c.look + *context.assistTurn * std::min(1.0f, tuning::kAssistPullPerSecond * dt);

    const auto& pad = in.gamepadDown;
    const auto& padPressed = in.gamepadPressed;
    c.fire = mouseFire || t.fire || axis(engine::GamepadAxis::TriggerRight) > tuning::kTriggerThreshold ||
             (settings.autoShot && context.targetUnderAim);
    const bool touchAim = settings.aimHold ? touch.held(TouchButton::Aim) : touch.aimToggled;
    c.aim = mouseAim || touchAim || axis(engine::GamepadAxis::TriggerLeft) > tuning::kTriggerThreshold;
    c.reload = has(pressed, "R") || t.reload || has(padPressed, "X");
    c.jump = has(pressed, "Space") || t.jump || has(padPressed, "A");
    c.crouchToggle = has(pressed, "C") || t.crouch || has(padPressed, "B");
    c.run =
        has(down, "Shift") || has(down, "Left Shift") || has(down, "Right Shift") || has(pad, "LS") || t.run;
    c.pause = has(pressed, "Escape") || has(padPressed, "Start");
    for (int slot = 0; slot < 9 && c.weaponSlot < 0; ++slot)
        if (pressed.count(std::to_string(slot + 1))) c.weaponSlot = slot;
    return c;
}

}  // namespace kit
