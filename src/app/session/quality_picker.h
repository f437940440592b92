// The graphics quality of the frames: the player's choice, or, until there is one, the game's own,
// made once from how long the frames that draw a world take (the menus' backdrop or a mission) and
// then kept in the saved progress.
#pragma once

#include <vector>

#include "platform/engine/frame_output.h"
#include "platform/engine/prefs_store.h"
#include "state/keys.h"

namespace app {

class QualityPicker {
public:
    // The saved choice: 0 none yet (the game picks), 1 low, 2 high.
    static constexpr const char* kKey = state::keys::graphicsQuality;
    static constexpr int kUnchosen = 0, kLow = 1, kHigh = 2;
    // A stretch of measured frames taken into account after its first second (loading, the first
    // sights): two seconds of it and at least so many frames, counted in real time so that a slow
    // device, whose frames are few, picks within its first minute too. The median frame time above which
    // the game picks low: frames that miss a 45 Hz pace.
    static constexpr float kSettleSeconds = 1, kMeasuredSeconds = 2;
    static constexpr int kLeastMeasuredFrames = 15;
    static constexpr float kSlowFrameSeconds = 1.0f / 45;

    // One frame of `realSeconds`; `measuring` while a world is drawn in the foreground. Picks and
    // stores the quality once enough frames have been measured and nothing is stored yet.
    void frame(engine::PrefsStore& prefs, float realSeconds, bool measuring);
    engine::Quality quality(const engine::PrefsStore& prefs) const;
    static bool picked(const engine::PrefsStore& prefs) { return prefs.getInt(kKey) != kUnchosen; }
    // The player's choice, from the menu: low or high, kept from then on.
    static void choose(engine::PrefsStore& prefs, engine::Quality q);

private:
    float settled_ = 0, measured_ = 0;
    std::vector<float> times_;
};

}  // namespace app
