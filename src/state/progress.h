// Recording a completed (or skipped) level in its location's progress key, which never decreases.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace state {

// Adds to a stored balance; a balance near the top of the int range stops there instead of wrapping
// into a negative one.
template <class Store>
void addToBalance(Store& store, const char* key, int amount) {
    const std::int64_t next = std::int64_t(store.getInt(key)) + amount;
    store.setInt(
        key, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                 next, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

// "citylvl", "desertlvl", "junglelvl", "waterlvl" for codes 1..4; nullptr for any other code.
const char* progressKeyFor(int locationCode);

// Writes `level` to the location's progress key when it is not below the stored value. Returns whether
// it wrote, i.e. whether the completion counts (and earns its bonus). `Store` offers getInt(key) reading
// an absent key as 0, and setInt(key, value).
template <class Store>
bool recordProgress(Store& store, int locationCode, int level) {
    const char* key = progressKeyFor(locationCode);
    if (key == nullptr) return false;
    if (level < store.getInt(key)) return false;
    store.setInt(key, level);
    return true;
}

}  // namespace state
