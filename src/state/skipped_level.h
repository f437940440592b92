// What the player is told of a level skipped by a rewarded video, on its panel and in the notice.
#pragma once

#include <string>

#include "state/level_catalog.h"

namespace state {

// The next level opens, unless the skipped one was the last.
inline std::string skippedLevelNotice(int level) {
    return "Level " + std::to_string(level) + " skipped: " +
           (level >= kLevelCount ? "all " + std::to_string(kLevelCount) + " levels are done"
                                 : std::string("the next level is open"));
}

}  // namespace state
