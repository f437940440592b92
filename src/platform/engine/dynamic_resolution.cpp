// Following the frame time with the world's resolution.
#include "platform/engine/dynamic_resolution.h"

#include <algorithm>
#include <cmath>

namespace engine {

float DynamicResolution::frame(float seconds) {
    if (!(seconds > 0) || seconds >= kHitchSeconds) return scale_;
    times_.push_back(seconds);
    elapsed_ += seconds;
    if (elapsed_ >= kLookSeconds) look();
    return scale_;
}

void DynamicResolution::setCeiling(float ceiling) {
    ceiling_ = std::clamp(ceiling, 0.01f, kMaxScale);
    scale_ = std::min(scale_, ceiling_);
}

void DynamicResolution::look() {
    // The median of the last second: a few long frames (a spike, a sound starting) move nothing.
    auto mid = times_.begin() + std::ptrdiff_t(times_.size() / 2);
    std::nth_element(times_.begin(), mid, times_.end());
    const float median = *mid;
    times_.clear();
    elapsed_ = 0;
    const float floor = std::min(kMinScale, ceiling_);
    if (median > pace_ * kSlowShare && scale_ > floor) {
        // Drawing costs about the pixels drawn, the square of the scale; part of it does not shrink
        // with them, so this undershoots and the next looks go on from there.
        const float wanted = scale_ * std::sqrt(pace_ / median);
        scale_ = std::max({floor, scale_ - kMaxDrop, wanted});
        // A raise that made frames slow is tried again later each time, so that the scale settles
        // instead of going up and down between two steps.
        holdLength_ = lastRaised_ ? std::min(kMaxHold, holdLength_ * 2) : holdLength_;
        hold_ = holdLength_;
        lastRaised_ = false;
    } else if (median <= pace_ * kKeptShare && scale_ < ceiling_) {
        if (hold_ > 0) {
            --hold_;
            return;
        }
        scale_ = std::min(ceiling_, scale_ + kRaise);
        lastRaised_ = true;
    } else if (median <= pace_ * kKeptShare) {
        // Held at its ceiling for a while: the next slow spell starts from short holds again.
        holdLength_ = kHold;
        lastRaised_ = false;
    }
}

}  // namespace engine
