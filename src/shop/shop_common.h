// Steps that every shop screen uses: the affordability test, paying a price out of the balance, arming
// the cash reward, and switching scene objects that a scene may have left unassigned.
#pragma once

#include "menu/bgsoundscript.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/prefs_store.h"
#include "state/keys.h"
#include "state/reward.h"

namespace shop {

inline void armCashReward(engine::PrefsStore& prefs) {
    prefs.setInt(state::keys::rewardCash, state::kCashReward);
}

// Cash equal to the price is enough.
inline bool canAfford(const engine::PrefsStore& prefs, int price) {
    return prefs.getInt(state::keys::totalpoints) >= price;
}

// Only called after canAfford in the same frame, so the balance cannot go below zero.
inline void pay(engine::PrefsStore& prefs, int price) {
    prefs.setInt(state::keys::totalpoints, prefs.getInt(state::keys::totalpoints) - price);
}

// A scene may leave a field empty; the screen then simply has nothing to switch.
inline void setShown(const engine::Handle<engine::GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

inline void dismissNotEnoughCash(const engine::Handle<engine::GameObject>& panel) {
    setShown(panel, false);
    Bgsoundscript::click();
}

}  // namespace shop
