// The monkey soak: random presses of the game's own buttons and random player controls, frame after
// frame, with the rules that saved progress and navigation must keep checked after every frame.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/cli.h"
#include "app/session/game_session.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/engine.h"
#include "state/shop_catalog.h"

namespace app {

// A gun or weapon that is bought once: its key, the value that means owned, and its price.
struct OwnedItem {
    std::string_view key;
    int32_t ownedValue;
    int32_t price;
};
// Everything either shop sells: the weapon shop's four weapons, then the gun shop's paid guns.
inline constexpr auto kOwnedItems = [] {
    std::array<OwnedItem, state::kWeaponShop.size() + state::kGunShop.size()> items{};
    size_t n = 0;
    for (const state::ShopWeapon& w : state::kWeaponShop) items[n++] = {w.ownedKey, 1, w.price};
    for (const state::ShopGun& g : state::kGunShop) items[n++] = {g.ownedKey, g.ownedValue, g.price};
    return items;
}();

// Checks, frame by frame, what no sequence of presses may break: cash never negative nor near
// overflow and every change of it explained (a purchase, a won level's bonus, a rewarded video's 40),
// progress never falling nor moved outside 0..160 (a hand-edited value outside is kept as it is), an
// owned gun never lost, at most one reward per rewarded video, and always a button to press unless an
// ad is up.
class InvariantChecker {
public:
    // No interactable button for this many unsuspended frames (30 s) counts as stuck.
    static constexpr int64_t kStuckFrames = 30 * engine::kFramesPerSecond;
    // Cash this close to INT32_MAX is taken for an overflow on its way.
    static constexpr int32_t kOverflowMargin = 1 << 20;

    struct Totals {
        int64_t wins = 0;
        int64_t purchases = 0;
        int64_t cashRewards = 0;
        int64_t skipRewards = 0;
    };

    // Takes the first snapshot, from the store as it is now.
    void begin(engine::Engine& e);
    // Checks the frame that just ran, in which `rewardedVideos` rewarded videos reported a reward.
    // Returns what broke, or an empty string.
    std::string check(engine::Engine& e, int rewardedVideos);
    const Totals& totals() const { return totals_; }
    // Checks the banners as the frame placed them: none covers a control or a text of the screen showing
    // (pressable or not), an open pop-up, or what the screen marks as its HUD. Returns what broke, or an
    // empty string.
    static std::string checkBanners(engine::Engine& e, const std::vector<ads_sdk::BannerDraw>& banners);

private:
    struct Snapshot {
        int32_t cash = 0;
        int32_t completed = 0;
        int32_t rewardCode = 0;
        std::array<int32_t, 4> progress{};
        std::array<int32_t, kOwnedItems.size()> owned{};
    };
    static Snapshot take(engine::PrefsStore& p);
    std::string checkCash(const Snapshot& now, int rewardedVideos);
    std::string checkStuck(engine::Engine& e);

    Snapshot prev_;
    Totals totals_;
    int64_t framesWithoutButton_ = 0;
    int scenesLoaded_ = 0;
};

struct MonkeyStats {
    int64_t frames = 0;
    int64_t presses = 0;
    int64_t killsStarted = 0;
    int64_t rewardedVideos = 0;
    int64_t adsClosedEarly = 0;
};

class Monkey {
public:
    // Steps the session's frames with a few random keys, pad buttons and focus losses among its input,
    // so that the input step is exercised too.
    Monkey(GameSession& session, uint32_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Acts, runs one frame and checks it; false once something broke (see failure()).
    bool step();
    const std::string& failure() const { return failure_; }
    const MonkeyStats& stats() const { return stats_; }
    const InvariantChecker& checker() const { return checker_; }

private:
    void act();
    void pressRandomButton();
    void randomControls();
    bool inFight() const;
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    void watchRewards();
    engine::FrameInput randomDevices();

    GameSession& session_;
    engine::Engine& engine_;
    std::mt19937 rng_;
    InvariantChecker checker_;
    MonkeyStats stats_;
    std::string failure_;
    bool killing_ = false;
    engine::Handle<engine::Component> killTarget_;
    int64_t killFramesLeft_ = 0;
    int rewardsThisFrame_ = 0;
    int rewardHandler_ = 0;
};

// --monkey N: runs N frames of the monkey from the first scene; 0 when nothing broke, 1 otherwise.
int runMonkey(GameSession& session, const Options& options);

}  // namespace app
