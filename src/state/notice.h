// A short word to the player about what just happened out of sight (a reward paid, a link copied),
// shown over every screen for a few seconds.
#pragma once

#include <string>

namespace state {

struct Notice {
    static constexpr double kSeconds = 2.5;
    std::string text;
    double shownAt = -1;  // unscaled seconds of the engine that showed it

    // Still on screen at `now`.
    bool showing(double now) const { return !text.empty() && now >= shownAt && now - shownAt < kSeconds; }
};

void notify(std::string text, double now);
const Notice& lastNotice();
void clearNotice();

}  // namespace state
