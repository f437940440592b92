// SDL events to frame input.
#include "app/sdl_gl/device_input.h"

#include <algorithm>
#include <cmath>

#include "app/sdl_gl/letterbox.h"
#include "app/sdl_gl/window.h"

namespace app {

namespace {

// Gathers SDL events between frames and hands them over as one engine::FrameInput. handle() feeds
// two kinds of state: what is held, which lasts until its release, and what happened in this frame
// (presses, pointer events, mouse motion), which take() hands over and clears. Window positions
// pass through toReference() before they become pointer events. setCaptured() decides where mouse
// motion goes: into a summed delta while captured, into pointer events otherwise. start() has to
// run for gamepad events to arrive, and loseFocus() drops the held state.
const char* padButtonName(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return "A";
        case SDL_CONTROLLER_BUTTON_B:
            return "B";
        case SDL_CONTROLLER_BUTTON_X:
            return "X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Back";
        case SDL_CONTROLLER_BUTTON_START:
            return "Start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "LS";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "RS";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "LB";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "RB";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "DpadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "DpadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "DpadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "DpadRight";
        default:
            return nullptr;
    }
}

}  // namespace

// The pads are closed before the subsystem that owns their handles is shut down. The check skips
// the shutdown when the subsystem is not running, as after a failed start().
InputCollector::~InputCollector() {
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputCollector::start() {
    // SDL announces the pads already plugged in as added devices, so they open in handle().
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // failing means no gamepads; nothing else changes
}

engine::Vec2 InputCollector::toReference(float x, float y, const Window& window) const {
    int w = 0, h = 0;
    window.windowSize(w, h);
    // A window reporting a zero size counts as one pixel, so the letterbox is never fitted to
    // nothing.
    return Letterbox::fit(float(std::max(1, w)), float(std::max(1, h))).toReference({x, y});
}

// Only the newest entry is compared, so the order around presses is kept: Move, Move, Down, Move
// of one pointer become Move, Down, Move. Moves of two fingers that alternate all stay.
void InputCollector::pushPointer(engine::PointerEvent p) {
    // Consecutive moves of one pointer collapse into the last; the UI only needs where it ended.
    if (p.phase == engine::PointerPhase::Move && !pointers_.empty() &&
        pointers_.back().phase == engine::PointerPhase::Move && pointers_.back().id == p.id) {
        pointers_.back() = p;
        return;
    }
    pointers_.push_back(p);
}

// Gives a finger a small pointer id that it keeps until it lifts. Ids start at 1 because 0 is the
// mouse, which also lets 0 mean "unknown finger" when create is false.
int InputCollector::fingerSlot(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return 0;
    int slot = 1;
    // Takes the lowest free number: with 1 and 3 in use the new finger gets 2.
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == slot; }))
        ++slot;
    fingers_[id] = slot;
    return slot;
}

void InputCollector::handle(const SDL_Event& e, const Window& window) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // Key repeats are skipped, so holding a key reports it as pressed only once.
            if (!e.key.repeat) {
                std::string name = SDL_GetKeyName(e.key.keysym.sym);
                if (name.empty()) break;
                keysHeld_.insert(name);
                keysPressed_.insert(name);
            }
            break;
        case SDL_KEYUP:
            // Only the held set changes; a key tapped within one frame stays in keysPressed_ for
            // take().
            keysHeld_.erase(SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events. The finger cases below handle them, so
            // taking these too would count each touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (captured_) {
                // Motion adds up over the frame: (3, 1) and then (2, -4) give (5, -3).
                mouseDelta_ = mouseDelta_ + engine::Vec2{float(e.motion.xrel), float(e.motion.yrel)};
            } else {
                mouse_ = toReference(float(e.motion.x), float(e.motion.y), window);
                pushPointer({engine::PointerPhase::Move, *mouse_, 0});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                leftHeld_ = down;
                // Or-ed in, so that a release in the same frame does not wipe out the press.
                leftPressed_ |= down;
                // A captured mouse has no meaningful position, so its buttons set the flags but
                // send no pointer event.
                if (!captured_) {
                    mouse_ = toReference(float(e.button.x), float(e.button.y), window);
                    pushPointer({down ? engine::PointerPhase::Down : engine::PointerPhase::Up, *mouse_, 0});
                }
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                rightHeld_ = down;
                rightPressed_ |= down;
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            window.windowSize(w, h);
            // SDL gives touch positions as fractions of the window: 0.5 across a window 800 wide
            // is 400, which is then mapped like a mouse position.
            engine::Vec2 p = toReference(e.tfinger.x * w, e.tfinger.y * h, window);
            int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            // The finger went down before loseFocus() cleared the table, or was never seen going
            // down; its moves and its lift are ignored.
            if (slot == 0) break;
            auto phase = e.type == SDL_FINGERDOWN ? engine::PointerPhase::Down
                         : e.type == SDL_FINGERUP ? engine::PointerPhase::Up
                                                  : engine::PointerPhase::Move;
            pushPointer({phase, p, slot});
            // Freed only after the Up event has been given its slot.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // When a pad is added, `which` is a device index; the map is keyed by instance id, so
            // it is converted first. A pad announced twice is opened once.
            if (pads_.count(SDL_JoystickGetDeviceInstanceID(e.cdevice.which))) break;
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal `which` is already the instance id, unlike on adding.
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const char* n = padButtonName(e.cbutton.button)) {
                padHeld_.insert(n);
                padPressed_.insert(n);
            }
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (const char* n = padButtonName(e.cbutton.button)) padHeld_.erase(n);
            break;
        case SDL_WINDOWEVENT:
            // mousePosition() then returns nothing until the mouse moves or clicks in the window
            // again.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouse_.reset();
            break;
        default:
            break;
    }
}

// The matching releases may go to another window, so everything held is let go here. Presses
// already collected still reach the next take().
void InputCollector::loseFocus() {
    focusLost_ = true;
    keysHeld_.clear();
    padHeld_.clear();
    leftHeld_ = rightHeld_ = false;
    fingers_.clear();
    setCaptured(false);
}

void InputCollector::rumble(float seconds) {
    // Clamped before the conversion to unsigned, which a negative value would not survive: 0.25
    // gives 250 ms, 3 gives 1000, -1 gives 0.
    const Uint32 ms = Uint32(std::clamp(seconds, 0.0f, 1.0f) * 1000);
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad, 0x5000, 0xa000, ms);
}

engine::FrameInput InputCollector::take(float realSeconds) {
    engine::FrameInput in;
    in.realDeltaSeconds = realSeconds;
    in.pointers.swap(pointers_);
    in.keysDown = keysHeld_;
    // The side-neutral name goes into the copy, not into keysHeld_, where no key-up would ever
    // erase it. For presses it goes into keysPressed_ itself, so this must come before the swap
    // below.
    for (const char* side : {"Shift", "Ctrl", "Alt"}) {
        std::string s = side;
        if (keysHeld_.count("Left " + s) || keysHeld_.count("Right " + s)) in.keysDown.insert(s);
        if (keysPressed_.count("Left " + s) || keysPressed_.count("Right " + s)) keysPressed_.insert(s);
    }
    in.keysPressed.swap(keysPressed_);
    in.mouseDelta = mouseDelta_;
    // A click shorter than a frame still counts for that frame.
    in.mouseLeft = leftHeld_ || leftPressed_;
    in.mouseRight = rightHeld_ || rightPressed_;
    for (auto& [id, pad] : pads_) {
        // Listed in the order of engine::GamepadAxis, since one index reads this table and writes
        // gamepadAxes.
        const SDL_GameControllerAxis axes[] = {
            SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
            SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
        for (int a = 0; a < int(engine::GamepadAxis::Count); ++a) {
            // The axis range reaches -32768, which divides to slightly below -1; hence the clamp.
            float v = std::clamp(SDL_GameControllerGetAxis(pad, axes[a]) / 32767.0f, -1.0f, 1.0f);
            // With several pads the strongest deflection wins: 0.2 on one and -0.7 on another give
            // -0.7.
            if (std::fabs(v) > std::fabs(in.gamepadAxes[a])) in.gamepadAxes[a] = v;
        }
    }
    in.gamepadDown = padHeld_;
    in.gamepadPressed.swap(padPressed_);
    in.focusLost = focusLost_;

    keysPressed_.clear();
    padPressed_.clear();
    mouseDelta_ = {};
    leftPressed_ = rightPressed_ = false;
    focusLost_ = false;
    return in;
}

void InputCollector::setCaptured(bool on) {
    if (on == captured_) return;
    // When capture is refused captured_ stays false and the mouse goes on sending pointer events.
    // A failure to release is ignored, and the state becomes free anyway.
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0 && on) return;  // not supported: stays free
    captured_ = on;
    // Motion gathered before the switch is dropped, so it cannot turn the view afterwards.
    mouseDelta_ = {};
    if (on) mouse_.reset();
}

}  // namespace app
