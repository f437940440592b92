// How the settings screens step a value and show it: on a grid, so that repeated steps land on round
// values, and as a whole percentage.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace setting_steps {

// `v` moved `direction` steps (-1 or +1) on the grid of `step`, kept within lo..hi.
inline float stepped(float v, float step, int direction, float lo, float hi) {
    return std::clamp(std::round(v / step + float(direction)) * step, lo, hi);
}

inline std::string percent(float v) {
    return std::to_string(int(std::lround(v * 100))) + "%";
}

}  // namespace setting_steps
