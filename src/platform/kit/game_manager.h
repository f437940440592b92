// The kit's game manager: answers the pause, resume, replay and home requests of the event bus and
// raises GameFinished after PlayerDied.
#pragma once

#include "events/event_follower.h"
#include "platform/engine/component.h"

namespace kit {

class GameManager : public EventFollower {
public:
    bool paused() const { return paused_; }
    bool finished() const { return finished_; }

    void onPauseRequested();     // only while not paused: time scale 0, GamePaused
    void onResumeRequested();    // only while paused: time scale 1, GameResumed
    void onReplayRequested();    // time scale 1, GameReplay, reload the active scene by build index
    void onLoadHomeRequested();  // time scale 1, GameLoadHomeScene, load build index 0
    void onPlayerDied();         // mark finished, GameFinished

private:
    void follow(bool on) override;
    bool paused_ = false;
    bool finished_ = false;
};

// Raises SceneLoaded when its scene has loaded (when it starts).
class ApplicationManager : public engine::Component {
public:
    void start() override;
};

// A pause the game makes by itself (the window lost focus, the page hid, the phone turned upright): the
// kit's pause request, raised so that its answer can tell it from the player's own pause.
void requestAutomaticPause();
// True while an automatic pause request is being answered.
bool answeringAutomaticPause();

// The kit's pause button: a press raises GamePauseRequested.
class PauseButton : public engine::Component {
public:
    void awake() override;
};

// The kit's weapon-choose button: a press raises WeaponChooseStartRequest.
class WeaponChooseButton : public engine::Component {
public:
    void awake() override;
};

// The kit's start-up loader: initialises the auto-loaded registries once per process.
struct StartupLoader {
    static void initializeOnce();
    // Lets the next initializeOnce load again, as in a new process.
    static void forget();
};

}  // namespace kit
