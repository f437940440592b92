// Picking the graphics quality from measured frame times.
#include "app/session/quality_picker.h"

#include <algorithm>

namespace app {

void QualityPicker::frame(engine::PrefsStore& prefs, float realSeconds, bool measuring) {
    if (!measuring) {
        // Each stretch of play settles again: the first frames after a pause or a load run long.
        settled_ = 0;
        return;
    }
    if (prefs.getInt(kKey) != kUnchosen) return;
    if (settled_ < kSettleFrames) {
        ++settled_;
        return;
    }
    times_.push_back(realSeconds);
    if (int(times_.size()) < kMeasuredFrames) return;
    std::nth_element(times_.begin(), times_.begin() + kMeasuredFrames / 2, times_.end());
    const float median = times_[kMeasuredFrames / 2];
    prefs.setInt(kKey, median > kSlowFrameSeconds ? kLow : kHigh);
    times_.clear();
}

engine::Quality QualityPicker::quality(const engine::PrefsStore& prefs) const {
    return prefs.getInt(kKey) == kLow ? engine::Quality::Low : engine::Quality::High;
}

void QualityPicker::choose(engine::PrefsStore& prefs, engine::Quality q) {
    prefs.setInt(kKey, q == engine::Quality::Low ? kLow : kHigh);
}

}  // namespace app
