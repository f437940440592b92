// The autoplay bot's campaign: plays the game through its own buttons and the kit's controls, from
// the splash through the menus into each level of the chosen locations and back, and reports each win.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/drivers/bot_pilot.h"
#include "app/drivers/thumb_controls.h"
#include "app/session/game_session.h"
#include "platform/engine/engine.h"

namespace app {

struct LevelResult {
    std::string location;  // "City"
    int level = 0;
    int kills = 0;
    double gameSeconds = 0;  // from the mission scene's first frame to the win panel
    int64_t frames = 0;
    int cash = 0;  // the balance the win panel shows
    bool won = true;
    int attempt = 1;           // 1 for the first try at the level
    float lowestHealth = 100;  // the player's, during the level
    double fightSeconds = 0;   // of gameSeconds, fighting an enemy in sight
    int shots = 0;             // the player's, in the level
};

class Autoplay {
public:
    // `out` receives the per-level lines, the summary and a failure line; the progress indicator
    // goes to standard error, and only when that is a terminal.
    explicit Autoplay(const Options& options, std::FILE* out = stdout);

    // Looks at the screen and sets this frame's presses and controls. False once the run is over
    // (every level won, or a level lost); the caller then stops stepping frames.
    bool beforeFrame(engine::Engine& engine);
    // With --thumb, before the input step: the pilot's wishes for the frame become the thumbs' touches
    // on the touch controls, which the game then reads as a player's.
    void beforeInput(engine::Engine& engine, engine::FrameInput& in);
    // 0 when every level was won, 1 when one was lost, ran out of time or could not be started.
    int exitCode() const { return exitCode_; }
    bool finished() const { return done_; }
    const std::vector<LevelResult>& results() const { return results_; }
    // What went wrong, for the failure line; empty while nothing did.
    const std::string& failure() const { return failure_; }

    // Game seconds a level may take before the run is given up (as a human: before it is replayed).
    static constexpr double kLevelTimeLimit = 300;
    // As a human, tries at one level before the run is given up.
    static constexpr int kMaxAttempts = 12;

private:
    enum class Phase { Menu, Launching, Mission, Won, Replaying };

    void menuStep(engine::Engine& e);
    void missionStep(engine::Engine& e);
    bool press(engine::Engine& e, const std::string& button);
    bool buttonShown(engine::Engine& e, const std::string& button) const;
    // A button of the running scene, shown or not, looked up once so that frames need not search.
    engine::Handle<engine::Button> buttonInScene(engine::Engine& e, const std::string& name) const;
    bool settled(engine::Engine& e) const;
    void recordWin(engine::Engine& e);
    // As a human: notes the lost try and replays the level, or gives up after kMaxAttempts.
    void recordLoss(engine::Engine& e, const std::string& why);
    void replayStep(engine::Engine& e);
    // As a human: buys the best gun the cash covers when it beats every gun owned; true while busy.
    bool shopStep(engine::Engine& e);
    void fail(engine::Engine& e, const std::string& why);
    void finish(engine::Engine& e);
    void progress(engine::Engine& e);
    void clearProgress();
    std::string where() const;

    Options options_;
    std::FILE* out_;
    bool headless_;
    bool tty_;
    std::vector<int> locations_;  // location codes still to play, the current one first
    int level_ = 0;               // the level being played or launched next; 0: not chosen yet
    int levelTo_ = 160;
    Phase phase_ = Phase::Menu;
    bool done_ = false;
    int exitCode_ = 0;
    std::string failure_;
    std::vector<LevelResult> results_;
    int attempt_ = 1;
    float lowestHealth_ = 100;
    int losses_ = 0;
    BotPilot pilot_;
    ThumbControls thumbs_;
    int thumbWeaponSlot_ = -1;  // the gun the thumb's player picks (on the HUD, not a touch control)
    bool aimAssistSet_ = false;

    double lastPressAt_ = -1;  // unscaled seconds
    double phaseSince_ = 0;    // unscaled seconds
    int sceneSerial_ = -1;
    double missionStartTime_ = 0;
    int64_t missionStartFrame_ = 0;
    double wonAt_ = 0;
    double adSince_ = -1;
    bool briefingSkipped_ = false;
    engine::Handle<engine::Button> winButton_;
    std::chrono::steady_clock::time_point wallStart_;
    std::chrono::steady_clock::time_point lastProgress_;
    bool progressShown_ = false;
};

// The screen the headless thumb plays on: a phone's, in CSS px.
constexpr float kThumbScreenWidth = 844, kThumbScreenHeight = 390;

// The headless loop of `--autoplay`: steps frames until the run is over; returns its exit status.
int runAutoplay(GameSession& session, const Options& options);

}  // namespace app
