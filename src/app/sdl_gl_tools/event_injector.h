// Plays the game through SDL's own event queue, as a person at the window would: mouse clicks on
// buttons at their window coordinates, keys, and in a mission relative mouse motion to turn, keys to
// walk and the mouse buttons to aim and fire (steered by the autoplay bot's hands). For end-to-end
// tests of the whole input path (`--inject FILE`).
//
// One step a line; names with spaces in double quotes; `#` starts a comment:
//   wait N | wait Ns     let N frames (or seconds of fixed frames) pass
//   click NAME           click the shown, interactable button NAME once it is on top (waits up to 20 s)
//   close-ad             click the close control of the full-screen ad once it is up (waits up to 10 s)
//   key NAME             press and release a key by SDL's name ("Escape", "R")
//   hunt                 take the mouse and fight until no living enemy is left (up to 120 s)
//   tap NAME             touch the shown, interactable button NAME with a finger once it is on top
//   tap-control LABEL    touch one of the mission's on-screen touch controls (FIRE, AIM, R, JUMP, CROUCH)
//   pad BUTTON           tap a button of a gamepad plugged in for the run (A, B, X, Y, Start, Back,
//                        DpadUp, DpadDown, DpadLeft, DpadRight, LB, RB)
//   pad-click NAME       move the focus with the gamepad's D-pad to the shown, interactable button
//                        NAME and press A (waits up to 20 s)
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace app {

// What the steps need to know of the game; the program that runs the window provides it.
class InjectionProbe {
public:
    virtual ~InjectionProbe() = default;
    // Reference-space centre of the shown, interactable button NAME, when a pointer there would reach
    // it and nothing drawn over it.
    virtual std::optional<engine::Vec2> buttonOnTop(const std::string& name) = 0;
    // Centre of the close control of a closable full-screen ad that is up.
    virtual std::optional<engine::Vec2> adCloseControl() = 0;
    // Centre of a mission's on-screen touch control by its label (FIRE, AIM, R, JUMP, CROUCH).
    virtual std::optional<engine::Vec2> touchControl(const std::string& label) = 0;
    // The D-pad step that brings the focus nearer to the button NAME: 0 when it has it, 1 right, 2 left,
    // 3 down, 4 up; -1 while there is no such button (or a full-screen ad is up).
    virtual int focusStep(const std::string& name) = 0;

    // A player's hands in one frame of a fight, as mouse and keys.
    struct Hands {
        std::optional<engine::Vec2> clickWorldAt;  // take the mouse with a click on the world first
        engine::Vec2 lookPixels;                   // mouse motion, right and up
        bool forward = false, back = false, right = false, left = false, run = false;
        bool reload = false, jump = false, crouch = false, fire = false, aim = false;
    };
    virtual void startHunt() = 0;
    // One frame of the fight; nullopt once no living enemy is left.
    virtual std::optional<Hands> huntStep(bool pointerTaken) = 0;
};

class EventInjector {
public:
    enum class Status { Running, Finished, Failed };

    explicit EventInjector(InjectionProbe* probe = nullptr);
    ~EventInjector();

    bool load(const std::string& path);
    bool parse(const std::string& text);
    const std::string& error() const { return error_; }

    // Before the frame's events are polled: pushes this frame's events into SDL's queue.
    Status beforeEvents(SDL_Window* window);

private:
    struct Step {
        int line = 0;
        std::string verb, arg;
    };
    // A row of the verb table (event_injector.cpp): the verb's name, whether its argument can be read,
    // whether it needs the gamepad plugged in, and its handler, true once the step is done.
    struct Verb;
    static const Verb kVerbs[];

    bool stepWait(const Step& s);
    bool stepKey(const Step& s);
    bool stepClick(const Step& s);
    bool stepTap(const Step& s);
    bool stepTapControl(const Step& s);
    bool stepCloseAd(const Step& s);
    bool stepPad(const Step& s);
    bool stepPadClick(const Step& s);
    bool stepHunt(const Step& s);
    // A click or a tap on the button NAME once it is on top; fails after 20 s without one.
    bool pressButton(const Step& s, bool withFinger);
    void fail(const std::string& why);
    bool clickAt(engine::Vec2 reference);
    bool tapAt(engine::Vec2 reference);
    // Window coordinates of a reference-space point; false while the window has no size.
    bool toWindow(engine::Vec2 reference, engine::Vec2& out) const;
    void pushButton(Uint8 button, bool down);
    void pushKey(SDL_Keycode key, bool down);
    void tapKey(SDL_Keycode key);
    void holdKey(SDL_Keycode key, bool held);
    void releaseAll();
    // One frame of the fight; false once no living enemy is left.
    bool hunt();
    // The run's gamepad: a virtual one that SDL reports as plugged in; null until a step needs it.
    bool plugInPad();
    void tapPad(SDL_GameControllerButton b);
    // One frame of steering the focus to the button; true once A has been pressed on it.
    bool padClick(const std::string& name);

    std::string path_ = "inject";
    std::vector<Step> steps_;
    size_t next_ = 0;
    int64_t waitFrames_ = 0;
    int64_t stepFrames_ = 0;  // frames spent on the current step
    bool stepStarted_ = false;
    Status status_ = Status::Running;
    std::string error_;

    SDL_Window* window_ = nullptr;
    engine::Vec2 mouse_;  // window coordinates of the pointer
    // Releases due at the start of the next frame (a click's button up, a key press's key up).
    std::vector<SDL_Event> nextFrame_;
    std::set<SDL_Keycode> keysHeld_;
    bool leftHeld_ = false, rightHeld_ = false;
    engine::Vec2 lookCarry_;  // fractions of a mouse pixel still to move
    InjectionProbe* probe_;
    SDL_Joystick* pad_ = nullptr;
    int padDevice_ = -1;
    std::vector<SDL_GameControllerButton> padReleases_;  // released at the start of the next frame
    int padSettle_ = 0;                                  // frames left for a tap to reach the game
    int padTaps_ = 0;                                    // D-pad taps of the current pad-click
    SDL_FingerID nextFinger_ = 1;
};

}  // namespace app
