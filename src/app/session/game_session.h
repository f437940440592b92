// One running game as its front ends see it: each frame takes the devices' input through the input
// step (what the input means), an optional driver (a script or a bot steering as a player would), the
// engine's frame, and hands back one frame output to present.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session/enemy_sight.h"
#include "app/session/input_policy.h"
#include "app/session/quality_picker.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_output.h"
#include "state/options.h"

namespace kit {
class PlayerController;
}

namespace app {

class GameSession : public engine::FrameSource {
public:
    // Runs before the frame, after the input step (so it may override the controls); returns false to
    // end the run before this frame. `frame` counts the session's frames from 0.
    using Driver = std::function<bool(engine::Engine&, int64_t frame)>;

    explicit GameSession(engine::Engine& engine);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    void setDriver(Driver driver) { driver_ = std::move(driver); }
    // Runs before the input step and may add to the frame's input (a bot's fingers on the touch screen).
    using InputDriver = std::function<void(engine::Engine&, engine::FrameInput&)>;
    void setInputDriver(InputDriver driver) { inputDriver_ = std::move(driver); }
    // Writes "frame digest" for every frame to this file (composing every frame's output).
    bool writeDigests(const std::string& path);

    // One frame without composing its output (the headless loops); false when the driver ended the run.
    bool run(engine::FrameInput in);
    // One frame and its output.
    const engine::FrameOutput& step(engine::FrameInput in) override;
    bool finished() const override { return finished_ || engine_.app().quitRequested(); }
    // The output of the last frame, composed on first use.
    const engine::FrameOutput& output();

    engine::Engine& engine() { return engine_; }
    const InputPolicy& policy() const { return policy_; }
    const EnemySight& sight() const { return sight_; }
    // Seconds of vibration the frame asks for: a short one on damage taken, on a kill, on the last round
    // of a magazine; none while the "haptics" setting is off.
    static constexpr float kHurtVibration = 0.08f, kKillVibration = 0.05f, kEmptyVibration = 0.03f;
    // The banners as the last frame placed them on its screen (what was drawn and what takes presses).
    const std::vector<ads_sdk::BannerDraw>& banners() const { return banners_; }

private:
    void afterFrame(const engine::FrameInput& in);
    void compose();
    void listUi();
    float lowHealthPulse() const;
    void lowerQuality();
    void askForVibration(kit::PlayerController* pc, bool hurt);
    bool drawsWorldInForeground(const engine::FrameInput& in);

    engine::Engine& engine_;
    InputPolicy policy_;
    QualityPicker quality_;
    Driver driver_;
    InputDriver inputDriver_;
    int64_t frames_ = 0;
    bool finished_ = false;
    bool composed_ = false;
    engine::FrameInput lastInput_;
    engine::FrameOutput out_;
    // Gathered every frame, whether or not its output is composed.
    std::vector<engine::SoundCommand> sounds_;
    std::vector<std::string> urls_;
    std::vector<std::pair<std::string, std::string>> shares_;
    std::vector<ads_sdk::BannerDraw> banners_;
    // What the frame shows that the edge markers keep clear of: the HUD's panels and controls, the
    // banners.
    std::vector<engine::Rect> hudAreas_;
    float damage_ = 0, damagePulse_ = 0, lastHealth_ = -1;
    float vibrate_ = 0;
    int lastKillTally_ = -1, lastAmmo_ = -1, lastSlot_ = -1;
    std::optional<engine::Vec3> damageFrom_;
    EnemySight sight_;
    state::Options options_;
    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, CloseFile> digests_;
};

}  // namespace app
