// The progress key of each location, taken from the location table.
#include "state/progress.h"

#include "state/level_catalog.h"

namespace state {

const char* progressKeyFor(int locationCode) {
    const auto info = location(locationCode);
    return info ? info->progressKey : nullptr;
}

}  // namespace state
