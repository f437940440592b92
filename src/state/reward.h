// What the game pays: cash for a kill and a counted level, and the rewarded videos' pending reward (a
// screen stores a code under "rewardCash" before it asks for a video, and whichever ad network reports
// the reward earned pays the code through payStoredReward).
#pragma once

#include "state/keys.h"
#include "state/progress.h"

namespace state {

inline constexpr int kKillCash = 10;           // added to the kill tally by every enemy death
inline constexpr int kLevelBonus = 50;         // paid with the kill tally when a completed level counts
inline constexpr int kCompletedScoreStep = 5;  // added to "Completedscore" with the bonus

inline constexpr int kSkipLevelReward = 30;  // counts the current level as completed
inline constexpr int kCashReward = 40;       // pays kRewardCashAmount
inline constexpr int kRewardCashAmount = 40;

// Pays the stored code and clears it. The skip writes `level` under `skipProgressKey` when it is not
// below the stored value (with no key it only clears the code); the cash reward adds to the balance.
// Any other code is left as stored. `Store` is a saved progress store (getInt, setInt).
template <class Store>
void payStoredReward(Store& store, const char* skipProgressKey, int level) {
    const int code = store.getInt(keys::rewardCash);
    if (code == kSkipLevelReward) {
        if (skipProgressKey && level >= store.getInt(skipProgressKey)) store.setInt(skipProgressKey, level);
    } else if (code == kCashReward) {
        addToBalance(store, keys::totalpoints, kRewardCashAmount);
    } else {
        return;
    }
    store.setInt(keys::rewardCash, 0);
}

}  // namespace state
