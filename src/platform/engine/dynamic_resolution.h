// The share of the window's resolution the world is drawn at, following the measured frame time: lower
// when frames miss their pace, back up when they keep it. Presentation only: what the game does and
// the frames it puts out never depend on it.
#pragma once

#include <vector>

#include "platform/engine/time.h"

namespace engine {

class DynamicResolution {
public:
    // A linear scale of the window's width and height.
    static constexpr float kMinScale = 0.5f, kMaxScale = 1.0f;
    // The scale is looked at again after about this much real time.
    static constexpr float kLookSeconds = 1.0f;
    // Frames beyond a pace by this share lower the scale; frames within this share of it may raise it.
    static constexpr float kSlowShare = 1.12f, kKeptShare = 1.05f;
    // The most one look lowers the scale, and the step one look raises it by.
    static constexpr float kMaxDrop = 0.1f, kRaise = 0.05f;
    // Looks without a raise after a drop; doubled (up to kMaxHold) each time a raise was too much.
    static constexpr int kHold = 2, kMaxHold = 32;
    // A frame this long is a hitch (a load, a hidden tab), not a measure of drawing.
    static constexpr float kHitchSeconds = 0.25f;

    // `paceSeconds`: the frame time aimed at (1/60, or 1/30 on low quality).
    explicit DynamicResolution(float paceSeconds = float(kFrameSeconds)) : pace_(paceSeconds) {}

    void setPace(float paceSeconds) { pace_ = paceSeconds; }
    // The most the scale may be (a quality's own pixel budget for the window's size): it starts there
    // and never goes above it; the floor is kMinScale, or the ceiling when that is lower.
    void setCeiling(float ceiling);
    // One frame that took `seconds` of real time; returns the scale to draw the next one at.
    float frame(float seconds);
    float scale() const { return scale_; }

private:
    void look();

    float pace_;
    float scale_ = kMaxScale, ceiling_ = kMaxScale;
    float elapsed_ = 0;
    std::vector<float> times_;
    int hold_ = 0, holdLength_ = kHold;
    bool lastRaised_ = false;
};

}  // namespace engine
