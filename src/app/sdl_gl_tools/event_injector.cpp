// SDL-level input for end-to-end runs.
#include "app/sdl_gl_tools/event_injector.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/drivers/step_verbs.h"
#include "app/sdl_gl/letterbox.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace app {

namespace {

// Reads a whole file of input steps before the first one runs, then carries them out frame by
// frame. beforeEvents() drives it: it sends the releases left over from the frame before, lets
// gamepad taps and waits run out, and calls the current step's handler from the verb table.
// Handlers push presses at once and queue the releases of clicks and taps in nextFrame_ or
// padReleases_. A handler that returns false is called again next frame, and fail() ends the run.
// The order inside beforeEvents() matters, since Finished may only be reported once the last
// releases are out.
constexpr int64_t kClickWaitFrames = 20 * engine::kFramesPerSecond;
constexpr int64_t kAdWaitFrames = 10 * engine::kFramesPerSecond;
constexpr int64_t kHuntFrames = 120 * engine::kFramesPerSecond;

// The limit is tested after a tap is counted, so the 41st D-pad tap of one pad-click fails the
// step.
constexpr int kPadClickTaps = 40;

// Names must match exactly, case included. An unknown name gives the invalid button, by which
// readPadButton() refuses the step at load.
SDL_GameControllerButton padButtonOf(const std::string& name) {
    static const std::pair<const char*, SDL_GameControllerButton> kNames[] = {
        {"A", SDL_CONTROLLER_BUTTON_A},
        {"B", SDL_CONTROLLER_BUTTON_B},
        {"X", SDL_CONTROLLER_BUTTON_X},
        {"Y", SDL_CONTROLLER_BUTTON_Y},
        {"Back", SDL_CONTROLLER_BUTTON_BACK},
        {"Start", SDL_CONTROLLER_BUTTON_START},
        {"LB", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {"RB", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        {"DpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"DpadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    for (auto [n, b] : kNames)
        if (name == n) return b;
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// A trailing s means seconds: "1.5s" is read as 1.5, multiplied by the frame rate and rounded to
// the nearest frame. Without it the number is already in frames. Text with no leading number gives
// 0, which readFrames() refuses.
int64_t framesOf(const std::string& n) {
    if (!n.empty() && n.back() == 's')
        return std::llround(std::strtod(n.c_str(), nullptr) * engine::kFramesPerSecond);
    return std::strtoll(n.c_str(), nullptr, 10);
}

// How each verb reads its argument: whether it can be carried out. All but wait, key and pad read
// the screen through the probe.
bool readFrames(const std::string& arg, InjectionProbe*) {
    return !arg.empty() && framesOf(arg) > 0;
}
bool readKeyName(const std::string& arg, InjectionProbe*) {
    return !arg.empty() && SDL_GetKeyFromName(arg.c_str()) != SDLK_UNKNOWN;
}
bool readPadButton(const std::string& arg, InjectionProbe*) {
    return !arg.empty() && padButtonOf(arg) != SDL_CONTROLLER_BUTTON_INVALID;
}
// Only the presence of a name and a probe is checked, because the button may belong to a screen
// that comes up later. Refusing a null probe here is what lets the handlers use probe_ without a
// test.
bool readName(const std::string& arg, InjectionProbe* probe) {
    return !arg.empty() && probe;
}
// An argument is an error here, so a line such as "hunt 5" refuses the file.
bool readNothing(const std::string& arg, InjectionProbe* probe) {
    return arg.empty() && probe;
}
// Unlike a button name, the label is looked up while the file loads, and one the probe has no
// place for at that moment refuses the file.
bool readTouchControl(const std::string& arg, InjectionProbe* probe) {
    return !arg.empty() && probe && probe->touchControl(arg);
}

}  // namespace

struct EventInjector::Verb {
    std::string_view name;
    bool (*read)(const std::string& arg, InjectionProbe* probe);
    bool usesPad;
    // Called once a frame until it returns true. To give up, a handler calls fail() and returns
    // false; beforeEvents() then stops at the changed status_.
    bool (EventInjector::*run)(const Step&);
};

// Every step the input may hold.
const EventInjector::Verb EventInjector::kVerbs[] = {
    {"wait", readFrames, false, &EventInjector::stepWait},
    {"click", readName, false, &EventInjector::stepClick},
    {"close-ad", readNothing, false, &EventInjector::stepCloseAd},
    {"key", readKeyName, false, &EventInjector::stepKey},
    {"hunt", readNothing, false, &EventInjector::stepHunt},
    {"tap", readName, false, &EventInjector::stepTap},
    {"tap-control", readTouchControl, false, &EventInjector::stepTapControl},
    {"pad", readPadButton, true, &EventInjector::stepPad},
    {"pad-click", readName, true, &EventInjector::stepPadClick},
};

EventInjector::EventInjector(InjectionProbe* probe) : probe_(probe) {}

EventInjector::~EventInjector() {
    // The handle is closed before its device is detached. The two have separate tests because the
    // device can be attached while opening it fails.
    if (pad_) SDL_JoystickClose(pad_);
    if (padDevice_ >= 0) SDL_JoystickDetachVirtual(padDevice_);
}

bool EventInjector::load(const std::string& path) {
    path_ = path;
    std::ifstream in(path);
    if (!in) {
        error_ = "cannot read the input steps " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

// Steps are appended to steps_, and reading stops at the first line that can't be carried out. The
// lines before it are already queued by then, so a false result means the injector should not be
// run.
bool EventInjector::parse(const std::string& text) {
    for (const StepLine& line : readStepLines(text)) {
        Step s;
        s.line = line.line;
        s.verb = line.verb;
        s.arg = line.tail;
        // One pair of enclosing quotes is dropped, so "Main Menu" in quotes becomes the bare name.
        // The size test keeps a single quote mark from counting as both ends.
        if (s.arg.size() >= 2 && s.arg.front() == '"' && s.arg.back() == '"')
            s.arg = s.arg.substr(1, s.arg.size() - 2);
        const Verb* verb = findStepVerb(kVerbs, s.verb);
        // beforeEvents() and the handlers count on this check: they look up the verb, key or pad
        // button again without testing the result.
        if (!verb || !verb->read(s.arg, probe_)) {
            error_ = path_ + ":" + std::to_string(line.line) + ": cannot read \"" + line.text + "\"";
            return false;
        }
        steps_.push_back(s);
    }
    return true;
}

// Takes the line and verb from steps_[next_], so it may only be called while a step is current,
// before next_ moves on. A message reads like "inject:3: click Play: reason". Held keys and
// buttons are let go last, or the game would go on seeing them pressed.
void EventInjector::fail(const std::string& why) {
    const Step& s = steps_[next_];
    error_ = path_ + ":" + std::to_string(s.line) + ": " + s.verb + (s.arg.empty() ? "" : " " + s.arg) +
             ": " + why;
    std::fprintf(stderr, "input steps failed at %s\n", error_.c_str());
    engine::Log::error(error_);
    status_ = Status::Failed;
    releaseAll();
}

// Scales the point and adds the letterbox's offset: with a scale of 1.5 and offsets of 0 and 60,
// (100, 200) becomes (150, 360). The window size is in the units SDL's mouse events use, which on
// a high-density display can differ from drawable pixels.
bool EventInjector::toWindow(engine::Vec2 reference, engine::Vec2& out) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // out is left untouched here, and the click or tap returns false, so its step is tried again
    // next frame.
    if (w <= 0 || h <= 0) return false;
    Letterbox lb = Letterbox::fit(float(w), float(h));
    out = {lb.x + reference.x * lb.scale, lb.y + reference.y * lb.scale};
    return true;
}

bool EventInjector::tapAt(engine::Vec2 reference) {
    engine::Vec2 at;
    if (!toWindow(reference, at)) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 1;
    // A new id for each tap keeps two taps in a row from looking like one finger.
    f.tfinger.fingerId = nextFinger_++;
    // SDL gives finger positions as fractions of the window: 640 in a window 1280 wide is 0.5.
    f.tfinger.x = at.x / float(w);
    f.tfinger.y = at.y / float(h);
    f.tfinger.pressure = 1;
    f.tfinger.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&f);
    // The same event is reused for the release, which keeps the finger id and position equal to
    // those of the press. SDL_PushEvent has already copied the press, so changing f doesn't affect
    // it.
    f.type = SDL_FINGERUP;
    f.tfinger.pressure = 0;
    nextFrame_.push_back(f);
    return true;
}

bool EventInjector::clickAt(engine::Vec2 reference) {
    // mouse_ keeps the place of the last click, and pushButton() uses it for later button events,
    // those of the hunt included.
    if (!toWindow(reference, mouse_)) return false;
    SDL_Event m{};
    // The motion goes ahead of the button so that the pointer is already over the target when the
    // press arrives.
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = SDL_GetWindowID(window_);
    m.motion.x = int(std::lround(mouse_.x));
    m.motion.y = int(std::lround(mouse_.y));
    SDL_PushEvent(&m);
    pushButton(SDL_BUTTON_LEFT, true);
    // Built by hand because pushButton() would send it at once, putting press and release in the
    // same frame.
    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.windowID = SDL_GetWindowID(window_);
    up.button.button = SDL_BUTTON_LEFT;
    up.button.state = SDL_RELEASED;
    up.button.x = int(std::lround(mouse_.x));
    up.button.y = int(std::lround(mouse_.y));
    nextFrame_.push_back(up);
    return true;
}

void EventInjector::pushButton(Uint8 button, bool down) {
    SDL_Event b{};
    b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    b.button.windowID = SDL_GetWindowID(window_);
    b.button.button = button;
    b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    b.button.clicks = 1;
    b.button.x = int(std::lround(mouse_.x));
    b.button.y = int(std::lround(mouse_.y));
    SDL_PushEvent(&b);
}

void EventInjector::tapKey(SDL_Keycode key) {
    pushKey(key, true);
    // The release goes out with the next frame's events, so the game sees one press.
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.windowID = SDL_GetWindowID(window_);
    up.key.keysym.sym = key;
    nextFrame_.push_back(up);
}

void EventInjector::pushKey(SDL_Keycode key, bool down) {
    SDL_Event k{};
    k.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    k.key.windowID = SDL_GetWindowID(window_);
    k.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    k.key.keysym.sym = key;
    k.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&k);
}

// Sends an event only when the state changes: a key wanted for 60 frames in a row gives one key
// down, then one key up on the first frame it is no longer wanted.
void EventInjector::holdKey(SDL_Keycode key, bool held) {
    if (held == (keysHeld_.count(key) > 0)) return;
    pushKey(key, held);
    if (held)
        keysHeld_.insert(key);
    else
        keysHeld_.erase(key);
}

void EventInjector::releaseAll() {
    // Before the first beforeEvents() there is no window to address events to, and nothing has
    // been pressed.
    if (!window_) return;
    // Loops over a copy, since holdKey() erases from keysHeld_ and would invalidate the iterator.
    for (SDL_Keycode k : std::set<SDL_Keycode>(keysHeld_)) holdKey(k, false);
    if (leftHeld_) pushButton(SDL_BUTTON_LEFT, false);
    if (rightHeld_) pushButton(SDL_BUTTON_RIGHT, false);
    leftHeld_ = rightHeld_ = false;
}

bool EventInjector::hunt() {
    std::optional<InjectionProbe::Hands> hands = probe_->huntStep(SDL_GetRelativeMouseMode());
    if (!hands) return false;
    // The probe asks for this click while the mouse is not in relative mode. The rest of the hands
    // is skipped for that frame, so held keys stay as they were.
    if (hands->clickWorldAt) {
        clickAt(*hands->clickWorldAt);
        return true;
    }
    // The hands become the mouse and keys that give the same controls through the game's own mapping.
    engine::Vec2 pixels = hands->lookPixels + lookCarry_;
    // SDL moves the mouse by whole pixels, so the rounding error is carried over. A steady 0.4 a
    // frame gives moves of 0, 1, 0, 1, 0: two pixels in five frames, where plain rounding would
    // never move at all.
    int dx = int(std::lround(pixels.x)), dy = int(std::lround(pixels.y));
    lookCarry_ = {pixels.x - float(dx), pixels.y - float(dy)};
    if (dx != 0 || dy != 0) {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.windowID = SDL_GetWindowID(window_);
        m.motion.xrel = dx;
        m.motion.yrel = -dy;  // the mouse moves down to look down
        SDL_PushEvent(&m);
    }
    holdKey(SDLK_w, hands->forward);
    holdKey(SDLK_s, hands->back);
    holdKey(SDLK_d, hands->right);
    holdKey(SDLK_a, hands->left);
    holdKey(SDLK_LSHIFT, hands->run);
    for (auto [pressed, key] :
         {std::pair{hands->reload, SDLK_r}, {hands->jump, SDLK_SPACE}, {hands->crouch, SDLK_c}})
        if (pressed) tapKey(key);
    // Buttons are sent on change only, as holdKey() does for keys, with leftHeld_ and rightHeld_
    // as the memory.
    if (hands->fire != leftHeld_) pushButton(SDL_BUTTON_LEFT, hands->fire);
    if (hands->aim != rightHeld_) pushButton(SDL_BUTTON_RIGHT, hands->aim);
    leftHeld_ = hands->fire;
    rightHeld_ = hands->aim;
    return true;
}

bool EventInjector::plugInPad() {
    if (pad_) return true;
    // SDL drops pad input while no window has the keyboard focus, which a virtual display may not give.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Every button and axis mapped, in SDL's own order, so joystick button i is controller button i.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    // Shifting 1 by n and subtracting 1 sets the lowest n bits, so six axes give 0x3F.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Injected gamepad";
    padDevice_ = SDL_JoystickAttachVirtualEx(&desc);
    if (padDevice_ < 0) return false;
    pad_ = SDL_JoystickOpen(padDevice_);
    return pad_ != nullptr;
}

// Needs pad_ to be open, which beforeEvents() sees to for verbs marked usesPad. SDL reports a
// virtual button's state when it next updates its joysticks, so a release in the same frame would
// hide the press. The settle count of 2 keeps the next two calls from running a step, and the
// release goes out in the first of them.
void EventInjector::tapPad(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(pad_, b, SDL_PRESSED);
    padReleases_.push_back(b);
    padSettle_ = 2;
}

bool EventInjector::padClick(const std::string& name) {
    static constexpr SDL_GameControllerButton kSteps[] = {
        SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP};
    // The result indexes kSteps, so the probe must stay within -1 to 4. With -1 nothing is tapped
    // and the caller looks again next frame.
    int step = probe_->focusStep(name);
    if (step < 0) return false;
    tapPad(kSteps[step]);
    if (step == 0) return true;
    ++padTaps_;
    return false;
}

EventInjector::Status EventInjector::beforeEvents(SDL_Window* window) {
    window_ = window;
    // Releases go out before any early return, so they are sent even after the run has failed.
    for (SDL_Event& ev : nextFrame_) SDL_PushEvent(&ev);
    nextFrame_.clear();
    for (SDL_GameControllerButton b : padReleases_) SDL_JoystickSetVirtualButton(pad_, b, SDL_RELEASED);
    padReleases_.clear();
    // Tested ahead of status_ and the steps, so a pad tap in the last step has settled before
    // Finished is reported. These frames don't count in stepFrames_.
    if (padSettle_ > 0) {
        --padSettle_;
        return status_;
    }
    if (status_ != Status::Running) return status_;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return status_;
    }
    if (next_ < steps_.size()) {
        const Step& s = steps_[next_];
        const Verb* verb = findStepVerb(kVerbs, s.verb);
        if (!stepStarted_) {
            // Set before the pad is plugged in, so that the call after the settling frames goes
            // straight to the handler, with stepFrames_ at 1.
            stepStarted_ = true;
            stepFrames_ = 0;
            padTaps_ = 0;
            if (verb->usesPad && !pad_) {
                if (!plugInPad()) {
                    fail(std::string("no virtual gamepad: ") + SDL_GetError());
                    return status_;
                }
                // The game opens the pad when SDL reports it; a tap before that would go unseen.
                padSettle_ = 3;
                return status_;
            }
        }
        ++stepFrames_;
        if (!(this->*verb->run)(s) || status_ != Status::Running) return status_;
        ++next_;
        stepStarted_ = false;
        // A step that sent events lets them reach the game before the next one looks again.
        return status_;
    }
    status_ = Status::Finished;
    return status_;
}

bool EventInjector::stepWait(const Step& s) {
    // The frame that runs this step is the first one waited: "wait 3" sets 2, the next two calls
    // count down, and the one after runs the next step.
    waitFrames_ = framesOf(s.arg) - 1;
    return true;
}

bool EventInjector::stepKey(const Step& s) {
    tapKey(SDL_GetKeyFromName(s.arg.c_str()));
    return true;
}

bool EventInjector::pressButton(const Step& s, bool withFinger) {
    if (std::optional<engine::Vec2> at = probe_->buttonOnTop(s.arg))
        return withFinger ? tapAt(*at) : clickAt(*at);
    // The limit comes after the lookup, so a button that shows up on the very last frame is still
    // pressed. It counts frames, not clock time.
    if (stepFrames_ > kClickWaitFrames) fail("no shown, interactable button of that name on top after 20 s");
    return false;
}

bool EventInjector::stepClick(const Step& s) {
    return pressButton(s, false);
}

bool EventInjector::stepTap(const Step& s) {
    return pressButton(s, true);
}

bool EventInjector::stepTapControl(const Step& s) {
    // The place is asked for again because the lookup at load only checked the label.
    std::optional<engine::Vec2> at = probe_->touchControl(s.arg);
    return at && tapAt(*at);
}

bool EventInjector::stepCloseAd(const Step&) {
    if (std::optional<engine::Vec2> at = probe_->adCloseControl()) return clickAt(*at);
    if (stepFrames_ > kAdWaitFrames) fail("no full-screen ad with a close control came up within 10 s");
    return false;
}

bool EventInjector::stepPad(const Step& s) {
    tapPad(padButtonOf(s.arg));
    return true;
}

bool EventInjector::stepPadClick(const Step& s) {
    if (padClick(s.arg)) return true;
    // Two limits are needed: the frame count ends a wait for a button that doesn't come up, and
    // the tap count ends a focus that moves without arriving. Frames spent settling after a tap
    // are not counted, so the tap limit is usually met first when the focus goes in circles.
    if (stepFrames_ > kClickWaitFrames || padTaps_ > kPadClickTaps)
        fail("the D-pad did not bring the focus to a shown, interactable button of that name");
    return false;
}

bool EventInjector::stepHunt(const Step&) {
    // stepFrames_ is 1 only on the step's first call, so the bot is reset once for each hunt.
    if (stepFrames_ == 1) probe_->startHunt();
    if (!hunt()) {
        // Whatever the last frame of the fight held down would otherwise stay pressed through the
        // following steps.
        releaseAll();
        return true;
    }
    if (stepFrames_ > kHuntFrames) fail("enemies still alive after 120 s");
    return false;
}

}  // namespace app
