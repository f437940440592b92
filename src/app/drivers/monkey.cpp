// The monkey: what it presses and how often, and the frame-by-frame checks of the saved progress.
#include "app/drivers/monkey.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <vector>

#include "app/drivers/headless_runner.h"
#include "app/drivers/scripted_combat.h"
#include "mission/enemy_health_bar.h"
#include "platform/ads_sdk/reward_based_video_ad.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/kit/player_controller.h"
#include "state/keys.h"
#include "state/progress.h"
#include "state/reward.h"

namespace app {
namespace {

namespace keys = state::keys;

// The four locations' progress keys, in location-code order.
const std::array<const char*, 4> kProgressKeys{state::progressKeyFor(1), state::progressKeyFor(2),
                                               state::progressKeyFor(3), state::progressKeyFor(4)};
// Plays a session with random button presses, controls and device input, and compares the saved
// progress after each frame with that of the frame before. Monkey::step runs the session, which
// calls act() through the driver, while a handler counts the rewards paid during that frame. The
// checker then has to explain every change of cash by purchases, a win or those rewards, and the
// banners are tested against the screen. The first broken rule becomes the failure text and ends
// the run.
constexpr int32_t kMaxLevel = 160;
constexpr int32_t kRewardCash = state::kRewardCashAmount;
constexpr int32_t kCodeSkip = state::kSkipLevelReward;
constexpr int32_t kCodeCash = state::kCashReward;
constexpr int32_t kWinBonus = state::kLevelBonus;
constexpr int32_t kWinScore = state::kCompletedScoreStep;

// "Level 12" -> 12; 0 for any other name.
int levelOfButton(const std::string& name) {
    static const std::string prefix = "Level ";
    if (name.rfind(prefix, 0) != 0) return 0;
    int n = 0;
    // The number must fill the rest of the name: "Level 12b", "Level " and a number too large for
    // an int all give 0, which callers read as "not a level button".
    auto [p, ec] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), n);
    return ec == std::errc() && p == name.data() + name.size() ? n : 0;
}

bool oneOf(const std::string& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// How much more often than a plain button a button is pressed: the ones that lead on into a mission
// and out of panels most, the shops next, so that wins, purchases and rewards come within a soak.
int weightOf(const std::string& name, int newestLevel) {
    // The newest level outweighs the older ones together: with levels 1 to 5 on show it has 24
    // against 4 x 2 = 8, so three out of four level presses go to it.
    if (int level = levelOfButton(name)) return level == newestLevel ? 24 : 2;
    if (oneOf(name, {"play", "city", "desertlevels", "jungle", "water", "canvass", "skipbtnn", "nextlevel",
                     "OnReplay", "resume", "OnResume", "help_close", "close_NotenoughCash", "no",
                     "settingback", "WeaponChooseFinishRequest", "closestore"}))
        return 8;
    if (oneOf(
            name,
            {"gunpanel",   "storedd",  "weaponz",     "buyshotgun", "buyak47", "buym4",      "buysniper",
             "buygun0",    "buygun2",  "buygun3",     "buygun4",    "buygun5", "buygun6",    "buygunwithcash",
             "watchvideo", "freecash", "rewardBtn",   "skipwatch",  "OnNext",  "OnPrevious", "OnPlay",
             "next1",      "next2",    "next3",       "back2",      "back3",   "back4",      "selectshotgun",
             "selectak47", "selectm4", "selectsniper"}))
        return 3;
    return 1;
}

}  // namespace

// ---------------------------------------------------------------- invariants

InvariantChecker::Snapshot InvariantChecker::take(engine::PrefsStore& p) {
    Snapshot s;
    s.cash = p.getInt(keys::totalpoints);
    s.completed = p.getInt(keys::Completedscore);
    s.rewardCode = p.getInt(keys::rewardCash);
    for (size_t i = 0; i < kProgressKeys.size(); ++i) s.progress[i] = p.getInt(kProgressKeys[i]);
    for (size_t i = 0; i < kOwnedItems.size(); ++i) s.owned[i] = p.getInt(kOwnedItems[i].key);
    return s;
}

void InvariantChecker::begin(engine::Engine& e) {
    // This snapshot is the baseline for the first check(), so begin() has to run before any frame
    // that is to be checked.
    prev_ = take(e.prefs());
    totals_ = {};
    framesWithoutButton_ = 0;
    scenesLoaded_ = e.scenesLoaded();
}

std::string InvariantChecker::check(engine::Engine& e, int rewardedVideos) {
    Snapshot now = take(e.prefs());
    std::string broke;
    // Each check runs only while `broke` is empty. The first broken rule is therefore the one
    // reported, and the cash and stuck checks leave their totals and counters alone after an
    // earlier failure.
    for (size_t i = 0; i < kProgressKeys.size() && broke.empty(); ++i) {
        if (now.progress[i] < prev_.progress[i])
            broke = std::string(kProgressKeys[i]) + " fell from " + std::to_string(prev_.progress[i]) +
                    " to " + std::to_string(now.progress[i]);
        // A hand-edited store may hold any progress, and the game gives each a meaning (below 0 no
        // level open, from 159 all); the game itself only ever writes a level 1..160.
        else if (now.progress[i] != prev_.progress[i] && (now.progress[i] > kMaxLevel || now.progress[i] < 0))
            broke = std::string(kProgressKeys[i]) + " went from " + std::to_string(prev_.progress[i]) +
                    " to " + std::to_string(now.progress[i]) + ", outside 0..160";
    }
    for (size_t i = 0; i < kOwnedItems.size() && broke.empty(); ++i) {
        const OwnedItem& item = kOwnedItems[i];
        // An item counts as owned only while its key holds exactly ownedValue; changes between
        // other values pass unremarked.
        if (prev_.owned[i] == item.ownedValue && now.owned[i] != item.ownedValue)
            broke = "owned " + std::string(item.key) + " was lost: it holds " + std::to_string(now.owned[i]);
    }
    if (broke.empty()) broke = checkCash(now, rewardedVideos);
    if (broke.empty()) broke = checkStuck(e);
    // The comparison reaches back one frame only: a fall from level 12 to 9 is reported in the
    // frame where it happens and then becomes the new baseline.
    prev_ = now;
    return broke;
}

std::string InvariantChecker::checkCash(const Snapshot& now, int rewardedVideos) {
    if (now.cash < 0) return "cash is negative: " + std::to_string(now.cash);
    if (now.cash > INT32_MAX - kOverflowMargin)
        return "cash is about to overflow: " + std::to_string(now.cash);

    // Widened before the subtraction, because the difference of two 32-bit values may not fit in
    // 32 bits.
    int64_t change = int64_t(now.cash) - prev_.cash;
    int64_t paid = 0;
    int bought = 0;
    // A purchase is a key that turned to its ownedValue in this frame. If cash falls from 1000 to
    // 700 and an item priced 300 became owned, change is -300, paid is 300 and nothing is left
    // over; at a price of 200 the rest would be -100, which is reported.
    for (size_t i = 0; i < kOwnedItems.size(); ++i) {
        if (prev_.owned[i] != kOwnedItems[i].ownedValue && now.owned[i] == kOwnedItems[i].ownedValue) {
            paid += kOwnedItems[i].price;
            ++bought;
        }
    }
    // What is left of the change once the purchases are paid for: a won level's bonus and rewards.
    int64_t rest = change + paid;
    std::string why = "cash went from " + std::to_string(prev_.cash) + " to " + std::to_string(now.cash);
    if (bought > 0) why += " with " + std::to_string(paid) + " of purchases";
    if (rest < 0) return why + ": a drop that no purchase explains";

    // A win shows as Completedscore rising by exactly one step. No change means no win, and any
    // other change is an error, so a frame can hold at most one win.
    bool won = now.completed == prev_.completed + kWinScore;
    if (now.completed != prev_.completed && !won)
        return "Completedscore went from " + std::to_string(prev_.completed) + " to " +
               std::to_string(now.completed);
    if (won) {
        // The kill tally is part of what a win pays: with a tally of 7 the rest must be at least
        // kWinBonus + 7. This has to come off before the test for whole rewards below, or the
        // tally would spoil the division.
        int64_t bonus = int64_t(EnemyHealthBar::count) + kWinBonus;
        if (rest < bonus)
            return why + ": a won level pays " + std::to_string(bonus) + " (kill tally " +
                   std::to_string(EnemyHealthBar::count) + " + " + std::to_string(kWinBonus) + ")";
        rest -= bonus;
        ++totals_.wins;
    }
    // Whatever remains must be a whole number of cash rewards, zero included. With a reward of 40,
    // a rest of 80 counts as two and a rest of 50 is an error.
    if (rest % kRewardCash != 0) return why + ": a rise that no win or reward explains";
    int64_t cashRewards = rest / kRewardCash;
    // A level skip pays no cash, so the clearing of its code is the only trace it leaves here; it
    // still uses up a rewarded video in the sum below.
    bool skipPaid = prev_.rewardCode == kCodeSkip && now.rewardCode == 0;
    bool codeCleared =
        (prev_.rewardCode == kCodeSkip || prev_.rewardCode == kCodeCash) && now.rewardCode == 0;
    if (codeCleared && rewardedVideos == 0)
        return "reward code " + std::to_string(prev_.rewardCode) + " cleared without a rewarded video";
    if (codeCleared && prev_.rewardCode == kCodeCash && cashRewards == 0)
        return why + ": reward code 40 was cleared without paying its 40";
    // Each video of this frame covers one cash reward or one skip. One video with a cash reward
    // and a skip gives 2 > 1 and fails, whereas a video that has paid nothing yet passes.
    if (cashRewards + (skipPaid ? 1 : 0) > rewardedVideos)
        return why + ": " + std::to_string(cashRewards) + " cash reward(s)" +
               (skipPaid ? " and a level skip" : "") + " paid for " + std::to_string(rewardedVideos) +
               " rewarded video(s)";
    // These totals grow only once the whole frame has been explained; a win was already added
    // above.
    totals_.purchases += bought;
    totals_.cashRewards += cashRewards;
    totals_.skipRewards += skipPaid ? 1 : 0;
    return {};
}

std::string InvariantChecker::checkStuck(engine::Engine& e) {
    bool anyButton = !e.ui().pressableButtons().empty();
    // A pressable button, a suspended engine or a newly loaded scene each restart the count, so
    // only an unbroken run of kStuckFrames frames without them is reported.
    if (anyButton || e.suspended() || e.scenesLoaded() != scenesLoaded_) {
        framesWithoutButton_ = 0;
        scenesLoaded_ = e.scenesLoaded();
        return {};
    }
    if (++framesWithoutButton_ < kStuckFrames) return {};
    return "stuck in scene " + e.activeSceneName() + ": no button to press for " +
           std::to_string(framesWithoutButton_ / engine::kFramesPerSecond) + " s";
}

std::string InvariantChecker::checkBanners(engine::Engine& e,
                                           const std::vector<ads_sdk::BannerDraw>& banners) {
    struct Area {
        std::string name;
        engine::Rect rect;
    };
    // What the screen showing offers a player: every control on it, pressable or not (a closed level
    // is one too), every text, an open pop-up as a whole, and what it marks as its HUD. Beneath a
    // pop-up nothing can be pressed, so only the pop-up counts there.
    std::vector<Area> areas;
    const engine::Vec2 screen = e.ui().screen();
    for (engine::GameObject* o : e.ui().reachableList()) {
        auto* rt = o->getComponent<engine::RectTransform>();
        const engine::Rect r = rt->screenRect();
        // An object adds one area at most, by the first case that fits. A modal panel as large as
        // the screen is not taken as a pop-up, since any banner on the screen would overlap it;
        // the controls and texts on it are still listed by themselves.
        auto* b = o->getComponent<engine::Button>();
        auto* t = o->getComponent<engine::Text>();
        auto* panel = o->getComponent<engine::UiPanel>();
        if (b && b->enabled())
            areas.push_back({"button " + o->name(), r});
        else if (t && t->enabled() && !t->text.empty())
            areas.push_back({"text \"" + t->text + "\"", r});
        else if (panel && panel->enabled() && panel->modal && (r.w < screen.x || r.h < screen.y))
            areas.push_back({"pop-up " + o->name(), r});
        else if (rt->keepClearOfAds)
            areas.push_back({"HUD " + o->name(), r});
    }
    for (const ads_sdk::BannerDraw& ad : banners) {
        engine::Rect r{float(ad.rect.x), float(ad.rect.y), float(ad.rect.width), float(ad.rect.height)};
        for (const Area& a : areas) {
            const engine::Rect& k = a.rect;
            if (k.w <= 0 || k.h <= 0) continue;
            // The comparisons are strict, so touching edges do not count: a banner spanning x 0 to
            // 320 does not cover a button that starts at 320.
            if (r.x < k.x + k.w && k.x < r.x + r.w && r.y < k.y + k.h && k.y < r.y + r.h)
                return "a " + std::to_string(ad.size.width) + "x" + std::to_string(ad.size.height) +
                       " banner at " + std::to_string(ad.rect.x) + "," + std::to_string(ad.rect.y) +
                       " covers " + a.name + " in scene " + e.activeSceneName();
        }
    }
    return {};
}

// ---------------------------------------------------------------- the monkey

Monkey::Monkey(GameSession& session, uint32_t seed)
    : session_(session), engine_(session.engine()), rng_(seed) {
    // The monkey's hands act after the input step, as a player's would.
    session_.setDriver([this](engine::Engine&, int64_t) {
        // The callback holds `this`, so the session may run only while this monkey exists.
        act();
        return true;
    });
    checker_.begin(engine_);
    watchRewards();
}

Monkey::~Monkey() {
    // The handler holds `this` as well, and the ad object it hangs on is shared, so it must go
    // before the monkey does.
    if (rewardHandler_) ads_sdk::RewardBasedVideoAd::Instance().OnAdRewarded.remove(rewardHandler_);
}

// Counts the banner network's reward notifications; a reset of the network drops the handler, so it
// is put back whenever it went missing.
void Monkey::watchRewards() {
    auto& rewarded = ads_sdk::RewardBasedVideoAd::Instance().OnAdRewarded;
    auto ids = rewarded.attached();
    // A handler still attached is left alone; adding a second one would count every reward twice.
    if (rewardHandler_ && std::find(ids.begin(), ids.end(), rewardHandler_) != ids.end()) return;
    rewardHandler_ = rewarded.add([this](const ads_sdk::Reward&) { ++rewardsThisFrame_; });
}

bool Monkey::inFight() const {
    auto* player = kit::PlayerController::of(engine_);
    // A paused game, with its time scale at 0, is not a fight, so act() presses menu buttons at
    // the faster rate.
    return player && player->isAlive() && engine_.timeScale() > 0 && nearestLivingEnemy(engine_);
}

void Monkey::pressRandomButton() {
    std::vector<engine::Button*> buttons = engine_.ui().pressableButtons();
    // "yes" would quit; a panel within its grace drops presses, as it does a pointer's.
    std::erase_if(buttons, [](engine::Button* b) {
        return b->gameObject().name() == "yes" || engine::UiSystem::inGrace(b->gameObject());
    });
    if (buttons.empty()) return;
    int newest = 0;
    for (auto* b : buttons) newest = std::max(newest, levelOfButton(b->gameObject().name()));
    std::vector<int> weights;
    weights.reserve(buttons.size());
    for (auto* b : buttons) weights.push_back(weightOf(b->gameObject().name(), newest));
    // The empty list was turned away above, so there is a weight to draw from. Weights 24, 2 and 1
    // give the first button 24 chances in 27.
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    engine_.ui().press(*buttons[pick(rng_)]);
    ++stats_.presses;
}

void Monkey::randomControls() {
    auto* player = kit::PlayerController::of(engine_);
    if (!player) return;
    kit::Controls& c = player->controls;
    std::uniform_real_distribution<float> unit(-1, 1);
    // Movement, fire, aim and run are redrawn about once in 20 frames and left as they were in
    // between, so the player holds a course instead of jittering.
    if (chance(1.0 / 20)) {
        c.move = chance(0.25) ? engine::Vec2{} : engine::Vec2{unit(rng_), unit(rng_)};
        // Shortens a diagonal to length 1: (1, 1) becomes about (0.71, 0.71).
        if (c.move.length() > 1) c.move = c.move * (1 / c.move.length());
        c.fire = chance(0.3);
        c.aim = chance(0.2);
        c.run = chance(0.2);
    }
    if (chance(0.25)) c.look = {unit(rng_) * 8, unit(rng_) * 3};
    // From here on the values are written every frame, so a press is withdrawn in the next frame
    // unless it is drawn again; -1 means no weapon slot.
    c.reload = chance(1.0 / 200);
    c.jump = chance(1.0 / 150);
    c.crouchToggle = chance(1.0 / 300);
    c.weaponSlot = chance(1.0 / 300) ? std::uniform_int_distribution<int>(0, 8)(rng_) : -1;
    c.pause = chance(1.0 / 3000);
}

void Monkey::act() {
    if (engine_.suspended()) {
        // Now and then the player closes a full-screen ad early, forfeiting a video's reward.
        if (chance(1.0 / 240) && ads_sdk::TestAdNetwork::of(engine_).closeFullScreen())
            ++stats_.adsClosedEarly;
        return;
    }
    if (killing_) {
        // A kill under way has the controls to itself, so no random input disturbs its aim. When
        // it ends, the same frame goes on with an ordinary action.
        if (continueKill(engine_, killTarget_, killFramesLeft_)) return;
        killing_ = false;
    }
    bool fight = inFight();
    // At 1/60 s a frame, a button is pressed about every 10 s in a fight and every 0.4 s outside
    // one.
    if (chance(fight ? 1.0 / 600 : 1.0 / 25)) {
        pressRandomButton();
    } else if (fight && chance(1.0 / 60)) {
        std::string why;
        killTarget_ = beginKill(engine_, why);
        // A kill that can't begin is no failure: the reason is dropped and the frame falls through
        // to random controls. One that does begin gets 20 s of frames.
        if (killTarget_) {
            killing_ = true;
            killFramesLeft_ = 20 * engine::kFramesPerSecond;
            ++stats_.killsStarted;
            return;
        }
    }
    randomControls();
}

engine::FrameInput Monkey::randomDevices() {
    engine::FrameInput in = headlessInput();
    static const char* const kKeys[] = {"Escape", "Up", "Down", "Left", "Right", "Tab", "Return"};
    static const char* const kPad[] = {"A", "B", "Back", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
    // The range 0 to 6 matches the seven names in each list, so a change to a list needs a change
    // here too.
    if (chance(0.01)) in.keysPressed.insert(kKeys[std::uniform_int_distribution<int>(0, 6)(rng_)]);
    if (chance(0.005)) in.gamepadPressed.insert(kPad[std::uniform_int_distribution<int>(0, 6)(rng_)]);
    if (chance(0.0005)) in.focusLost = true;
    return in;
}

bool Monkey::step() {
    // The handler must be in place and the count at zero before run(), as rewards arrive during it
    // and check() compares them with this frame's cash alone.
    watchRewards();
    rewardsThisFrame_ = 0;
    session_.run(randomDevices());
    ++stats_.frames;
    stats_.rewardedVideos += rewardsThisFrame_;
    failure_ = checker_.check(engine_, rewardsThisFrame_);
    if (failure_.empty()) failure_ = InvariantChecker::checkBanners(engine_, session_.banners());
    return failure_.empty();
}

int runMonkey(GameSession& session, const Options& options) {
    engine::Engine& e = session.engine();
    Monkey monkey(session, options.seed);
    const int64_t frames = *options.monkeyFrames;
    bool ok = true;
    while (monkey.stats().frames < frames && ok) ok = monkey.step();
    // Saved after a failure too, so the store keeps the state that broke the rule.
    e.prefs().save();
    const MonkeyStats& s = monkey.stats();
    const InvariantChecker::Totals& t = monkey.checker().totals();
    if (!ok) {
        std::fprintf(stderr, "monkey: seed %u frame %lld: %s\n", options.seed,
                     static_cast<long long>(s.frames), monkey.failure().c_str());
        std::fflush(stderr);
    }
    auto& p = e.prefs();
    std::printf(
        "monkey: seed %u, %lld frames: %s; %lld presses, %lld kills started, %lld wins, %lld purchases, "
        "%lld rewarded videos (%lld closed early) paying %lld cash rewards and %lld level skips, %d scenes "
        "loaded; "
        "progress %d/%d/%d/%d, cash %d\n",
        options.seed, static_cast<long long>(s.frames), ok ? "ok" : "FAILED",
        static_cast<long long>(s.presses), static_cast<long long>(s.killsStarted),
        static_cast<long long>(t.wins), static_cast<long long>(t.purchases),
        static_cast<long long>(s.rewardedVideos), static_cast<long long>(s.adsClosedEarly),
        static_cast<long long>(t.cashRewards), static_cast<long long>(t.skipRewards), e.scenesLoaded(),
        p.getInt(keys::citylvl), p.getInt(keys::desertlvl), p.getInt(keys::junglelvl),
        p.getInt(keys::waterlvl), p.getInt(keys::totalpoints));
    std::fflush(stdout);
    return ok ? 0 : 1;
}

}  // namespace app
