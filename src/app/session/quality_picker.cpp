// Picking the graphics quality from measured frame times.
#include "app/session/quality_picker.h"

#include <algorithm>
#include <cstddef>

namespace app {

void QualityPicker::frame(engine::PrefsStore& prefs, float realSeconds, bool measuring) {
    if (!measuring) {
        // Each stretch of play settles again: the first frames after a pause or a load run long.
        settled_ = 0;
        return;
    }
    if (picked(prefs)) return;
    // A frame that ends the settling time is the last of it, so that steady frames of 1/n s settle in
    // n of them whatever the rounding of their sum.
    constexpr float kRounding = 1e-4f;
    if (settled_ < kSettleSeconds - kRounding) {
        settled_ += realSeconds;
        return;
    }
    times_.push_back(realSeconds);
    measured_ += realSeconds;
    if (measured_ < kMeasuredSeconds - kRounding || int(times_.size()) < kLeastMeasuredFrames) return;
    const auto middle = times_.begin() + std::ptrdiff_t(times_.size() / 2);
    std::nth_element(times_.begin(), middle, times_.end());
    prefs.setInt(kKey, *middle > kSlowFrameSeconds ? kLow : kHigh);
    times_.clear();
    measured_ = 0;
}

engine::Quality QualityPicker::quality(const engine::PrefsStore& prefs) const {
    return prefs.getInt(kKey) == kLow ? engine::Quality::Low : engine::Quality::High;
}

void QualityPicker::choose(engine::PrefsStore& prefs, engine::Quality q) {
    prefs.setInt(kKey, q == engine::Quality::Low ? kLow : kHigh);
}

}  // namespace app
