// The campaign driver: reads which screen is up from the buttons that are shown and presses what a
// player would; inside a mission it hands the controls to the pilot and watches for the outcome.
#include "app/drivers/autoplay.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>

#include "app/cli/game_setup.h"
#include "app/drivers/headless_runner.h"
#include "app/session/input_policy.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/ui.h"
#include "platform/kit/control_mapper.h"
#include "platform/kit/player_controller.h"
#include "scenes/build_list.h"
#include "shop/gun_shop.h"
#include "state/keys.h"
#include "state/level_catalog.h"
#include "state/money.h"
#include "state/options.h"
#include "state/reward.h"

namespace app {
namespace {

// A window shows each screen for a moment, as a person would take; headless only lets the menu's
// own per-frame refresh run before the next press.
constexpr double kHeadlessPressDelay = 3.0 / 60;
constexpr double kDemoPressDelay = 0.7;
constexpr double kDemoBriefingSeconds = 1.5;
// Long enough for the interstitial that the win panel asks for after 21 frames.
constexpr double kHeadlessWinPanelSeconds = 0.4;
constexpr double kDemoWinPanelSeconds = 2.0;
// In a window the test interstitial waits for its close control; the bot presses it after this long.
constexpr double kAdCloseSeconds = 3.0;
// Unscaled seconds without a new phase or scene load before the menu, a launch, a replay or any
// other waiting scene counts as stuck. A running mission is bounded by kLevelTimeLimit in game
// seconds instead.
constexpr double kStuckSeconds = 120;

// The location code of a command-line name ("city" for the catalog's "City"); 0 for any other name.
int locationCode(const std::string& name) {
    // Codes start at 1, which leaves 0 free to mean no match; the constructor's `else if` relies
    // on that.
    for (int code = 1; code <= state::kLocationCount; ++code) {
        std::string lower = state::location(code)->name;
        // The cast matters because std::tolower is undefined for negative char values. Only the
        // catalog's name is lowered, so the caller's name must already be in lower case.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == name) return code;
    }
    return 0;
}

bool isMission(int sceneIndex) {
    // Holds only while the mission scenes sit side by side in the build list, from kMapCity to
    // kMapBeach.
    return sceneIndex >= scenes::kMapCity && sceneIndex <= scenes::kMapBeach;
}

// The number after `prefix` in a displayed text, or nothing when the text does not read that way.
std::optional<int> numberAfter(const engine::Text* t, std::string_view prefix) {
    if (!t || !std::string_view(t->text).starts_with(prefix)) return std::nullopt;
    int v = 0;
    const char* begin = t->text.data() + prefix.size();
    const char* end = t->text.data() + t->text.size();
    // from_chars stops at the first character that is not a digit, so with the prefix "Cash " the
    // text "Cash 250 won" gives 250. It skips no blanks, so the prefix must include the space
    // before the number. A number too large for int sets `ec` and gives nothing.
    auto [p, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || p == begin) return std::nullopt;
    return v;
}

// How far a CSS px of drag turns the view now, as the touch controls turn it: the touch look (or the
// aiming look) in the kit's unit, the phone's drag scale and the player's look factor.
float thumbDegreesPerPx(engine::Engine& e, bool aiming) {
    const kit::ControlSettings s = kit::readControlSettings(e.prefs());
    return (aiming ? s.touchAS : s.touchS) * kit::tuning::kTouchDegreesPerPixel *
           kit::lookDragScale(e.ui().screen()) * state::Options::read(e.prefs()).lookSensitivity;
}

const engine::Text* shownText(engine::Engine& e, const char* name) {
    engine::GameObject* o = e.find(name);
    return o ? o->getComponent<engine::Text>() : nullptr;
}

}  // namespace

// The thumbs get a seed altered by a constant, so their seed differs from the pilot's while one
// command-line seed still fixes both. lastProgress_ copies wallStart_, so wallStart_ must stay
// declared before it in the class.
Autoplay::Autoplay(const Options& options, std::FILE* out)
    : options_(options),
      out_(out),
      headless_(options.headless),
      tty_(::isatty(STDERR_FILENO) == 1),
      levelTo_(options.levelTo),
      thumbs_(options.seed ^ 0x85ebca6bu),
      wallStart_(std::chrono::steady_clock::now()),
      lastProgress_(wallStart_) {
    if (options.thumb)
        pilot_.playAsThumb(options.seed);
    else if (options.human)
        pilot_.playAsHuman(options.seed);
    if (options.autoplayLocation == "all") {
        locations_ = {1, 2, 3, 4};
    } else if (int code = locationCode(options.autoplayLocation)) {
        // An unknown name gives code 0 and leaves the list empty, which the check below reports as
        // nothing to play.
        locations_ = {code};
    }
    // Past this check the list holds at least one location and 1 <= levelFrom <= levelTo <=
    // kLevelCount; the menu and mission steps take the front location without testing for an empty
    // list.
    if (locations_.empty() || options.levelFrom < 1 || options.levelTo > state::kLevelCount ||
        options.levelFrom > options.levelTo) {
        failure_ = "nothing to play: location \"" + options.autoplayLocation + "\", levels " +
                   std::to_string(options.levelFrom) + "-" + std::to_string(options.levelTo);
        std::fprintf(out_, "autoplay failed: %s\n", failure_.c_str());
        // There is no engine here to pass to finish(), so the end state is set by hand; the first
        // beforeFrame then returns false at once.
        done_ = true;
        exitCode_ = 1;
    }
}

std::string Autoplay::where() const {
    // The list is empty after the last win and the level is 0 before one is chosen, so both fall
    // back to "?". A usual result reads "City level 3, seed 7".
    std::string name = locations_.empty() ? "?" : state::location(locations_.front())->name;
    return name + " level " + (level_ > 0 ? std::to_string(level_) : std::string("?")) + ", seed " +
           std::to_string(options_.seed);
}

bool Autoplay::buttonShown(engine::Engine& e, const std::string& button) const {
    return e.ui().findButton(button, false) != nullptr;
}

engine::Handle<engine::Button> Autoplay::buttonInScene(engine::Engine& e, const std::string& name) const {
    // Takes the first live object that has both the name and a Button; an object with the name
    // alone is passed over. No match gives an empty handle, so the caller can ask again on a later
    // frame.
    for (const auto& o : e.objects())
        if (!o->isDestroyed() && o->name() == name)
            if (auto* b = o->getComponent<engine::Button>()) return b;
    return {};
}

bool Autoplay::press(engine::Engine& e, const std::string& button) {
    // A press that fails leaves lastPressAt_ alone, so callers can try several names in a row and
    // only the one that works starts a new delay.
    if (!e.ui().pressByName(button)) return false;
    lastPressAt_ = e.time().unscaledTime;
    return true;
}

bool Autoplay::settled(engine::Engine& e) const {
    double delay = headless_ ? kHeadlessPressDelay : kDemoPressDelay;
    double now = e.time().unscaledTime;
    // Both the last press and the start of the phase must be far enough back. After a press at
    // 10.00 s the next may come at 10.05 s headless and at 10.70 s in a window. All these times
    // are unscaled, so the game's time scale does not stretch the wait.
    return now - lastPressAt_ >= delay && now - phaseSince_ >= delay;
}

void Autoplay::beforeInput(engine::Engine& e, engine::FrameInput& in) {
    // Without thumbs the pilot writes the controls directly from missionStep, so there is nothing
    // to turn into touches.
    if (!pilot_.thumb()) return;
    kit::PlayerController* p = kit::PlayerController::of(e);
    // Outside live play the fingers are lifted and the gun choice dropped, so that no touch or
    // weapon slot from the mission carries over into a panel or menu.
    if (done_ || phase_ != Phase::Mission || !p || !InputPolicy::playing(e)) {
        thumbs_.lift(in);
        thumbWeaponSlot_ = -1;
        return;
    }
    // The pilot leaves its wishes in p->controls, which are copied and then replayed as touches.
    // This is the frame's only pilot step in thumb mode; missionStep skips its own so that the
    // pilot does not advance twice.
    pilot_.step(e);
    const kit::Controls c = p->controls;
    thumbWeaponSlot_ = c.weaponSlot;
    ThumbControls::Wish wish;
    wish.move = c.move;
    wish.run = c.run;
    wish.lookDegrees = c.look;
    // A thumb on FIRE stays while the sights are still near the target, rather than lifting at once.
    wish.fire = c.fire || (pilot_.nearTarget() && thumbs_.right() == ThumbControls::Right::Fire);
    wish.aim = c.aim;
    wish.reload = c.reload;
    wish.crouchToggle = c.crouchToggle;
    // A frame with no elapsed game time would give the thumbs a zero step, so the nominal frame
    // length stands in.
    const float dt = e.time().deltaTime > 0 ? e.time().deltaTime : static_cast<float>(engine::kFrameSeconds);
    thumbs_.touch(wish, p->isAiming(), thumbDegreesPerPx(e, p->isAiming()), e.ui().screen(), dt, in);
}

bool Autoplay::beforeFrame(engine::Engine& e) {
    if (done_) return false;
    // Written once, on the first frame, so a later change of the preference during the run is not
    // overwritten. Without the option the stored preference stays as it is.
    if (options_.aimAssist && !aimAssistSet_) {
        e.prefs().setInt(state::keys::aimAssist, *options_.aimAssist ? 1 : 0);
        aimAssistSet_ = true;
    }
    double now = e.time().unscaledTime;
    // While a full-screen ad is up the game stands still; in a window the bot closes it.
    if (e.suspended()) {
        // -1 means no ad is up, so only the first suspended frame sets the time. An ad first seen
        // at 40 s is closed from 43 s on. The early return below keeps the menu and mission steps
        // from running behind the ad.
        if (adSince_ < 0) adSince_ = now;
        if (!headless_ && now - adSince_ >= kAdCloseSeconds) ads_sdk::TestAdNetwork::of(e).closeFullScreen();
        progress(e);
        return true;
    }
    adSince_ = -1;

    int scene = e.activeSceneIndex();
    // Compares the count of loads rather than the scene index, because a replay can load the same
    // scene again and must still start a fresh mission. The initial -1 makes the first frame count
    // as a change.
    if (sceneSerial_ != e.scenesLoaded()) {
        sceneSerial_ = e.scenesLoaded();
        phaseSince_ = now;
        if (isMission(scene)) {
            phase_ = Phase::Mission;
            pilot_.reset();
            thumbs_.reset();
            // The engine's clock and frame count run on across scenes, so a level's duration and
            // frames are differences from these two values.
            missionStartTime_ = e.time().time;
            missionStartFrame_ = e.time().frameCount;
            briefingSkipped_ = false;
            lowestHealth_ = 100;
            // The handle belongs to the scene that was just left; missionStep looks the button up
            // again in the new one.
            winButton_.reset();
        } else {
            // Launching ends only through a scene load: a mission scene turns it into Mission, any
            // other scene into Menu.
            phase_ = Phase::Menu;
        }
    }

    if (scene == scenes::kMainMenu) {
        menuStep(e);
    } else if (isMission(scene)) {
        // Scenes that are neither the menu nor a mission, such as the splash, need no press; the
        // bot just waits for the next load.
        missionStep(e);
    } else if (now - phaseSince_ > kStuckSeconds) {
        fail(e, "the game stayed in scene " + e.activeSceneName());
    }
    // A step may have ended the run and printed the summary, after which the progress line must
    // not be drawn again.
    if (!done_) progress(e);
    return !done_;
}

void Autoplay::menuStep(engine::Engine& e) {
    double now = e.time().unscaledTime;
    if (now - phaseSince_ > kStuckSeconds) {
        fail(e, phase_ == Phase::Launching ? "the level did not start" : "no way through the menu");
        return;
    }
    // While launching, the level button has been pressed and only the scene load is awaited;
    // another press could steer the menu elsewhere.
    if (phase_ == Phase::Launching || !settled(e)) return;
    if (options_.human && shopStep(e)) return;
    // The list cannot be empty here: recordWin ends the run when it removes the last location.
    const state::LocationInfo loc = *state::location(locations_.front());

    if (buttonShown(e, "Level 1")) {
        // The grid shows the location it was last opened for; go back for another one.
        const engine::Text* title = shownText(e, "levettoptext");
        // rfind from position 0 tests whether the title begins with the location's name. A missing
        // title is treated like the wrong location.
        if (!title || title->text.rfind(loc.name, 0) != 0) {
            press(e, "back");
            return;
        }
        // Zero only before the first level of a location; afterwards recordWin moves the number
        // on. With levels 1 to 3 open and levelFrom 5, the loop tries 5 and 4 and stops at 3. It
        // never goes below 1.
        if (level_ == 0) {
            // A range beyond what is open starts at the first level still to win.
            level_ = options_.levelFrom;
            while (level_ > 1 && !e.ui().findButton("Level " + std::to_string(level_), true)) --level_;
        }
        if (!press(e, "Level " + std::to_string(level_))) {
            fail(e, "the level button is locked");
            return;
        }
        // The phase change stops further presses until the scene loads, and the new phaseSince_
        // gives the launch its own stuck limit.
        phase_ = Phase::Launching;
        phaseSince_ = now;
        return;
    }
    // At most one button is pressed per call, going deeper into the menu before closing anything.
    // If none can be pressed, the next frame tries again until the stuck limit.
    if (press(e, loc.buttonOperation)) return;
    if (press(e, "play")) return;
    // Some other panel is open: close it the way it offers.
    for (const char* close :
         {"settingback", "no", "backfromGunSelection", "close_NotenoughCash", "closepanel"})
        if (press(e, close)) return;
}

void Autoplay::missionStep(engine::Engine& e) {
    double now = e.time().unscaledTime;
    if (phase_ == Phase::Won) {
        // Leave the win panel up for a moment, then on to the next level.
        double pause = headless_ ? kHeadlessWinPanelSeconds : kDemoWinPanelSeconds;
        if (now - wonAt_ >= pause && press(e, "nextlevel")) {
            phase_ = Phase::Launching;
            phaseSince_ = now;
        }
        return;
    }
    // Reached after "nextlevel" was pressed while the mission scene is still the active one.
    if (phase_ == Phase::Launching) {
        if (now - phaseSince_ > kStuckSeconds) fail(e, "the menu did not come back after the win");
        return;
    }
    if (phase_ == Phase::Replaying) {
        replayStep(e);
        return;
    }
    if (!briefingSkipped_ && buttonShown(e, "canvass") &&
        (headless_ || now - phaseSince_ >= kDemoBriefingSeconds)) {
        // Stays false when the press fails, so the next frame tries again.
        briefingSkipped_ = press(e, "canvass");
    }
    // The button exists before the win panel shows it, so it is searched for whether visible or
    // not, and the handle is kept once found.
    if (!winButton_) winButton_ = buttonInScene(e, "nextlevel");
    engine::Button* next = winButton_.get();
    // The win panel's button becoming active is the sign of a win. It is tested before death and
    // the time limit, so a win on the same frame as either still counts.
    if (next && next->isActiveAndEnabled()) {
        pilot_.release(e);
        recordWin(e);
        return;
    }
    kit::PlayerController* player = kit::PlayerController::of(e);
    if (player && !player->isAlive()) {
        if (options_.human) {
            recordLoss(e, "the player died");
        } else {
            fail(e, "the player died");
        }
        return;
    }
    // Measured in game time, unlike the stuck limits.
    if (e.time().time - missionStartTime_ > kLevelTimeLimit) {
        pilot_.release(e);
        std::string why =
            "not won within " + std::to_string(static_cast<int>(kLevelTimeLimit)) + " game seconds";
        if (options_.human) {
            recordLoss(e, why);
        } else {
            fail(e, why);
        }
        return;
    }
    if (player) lowestHealth_ = std::min(lowestHealth_, player->health());
    // The thumb's pilot has already played this frame through the touch controls; only the gun is
    // picked here, as a player picks it on the HUD.
    if (!pilot_.thumb())
        pilot_.step(e);
    else if (player && thumbWeaponSlot_ >= 0)
        player->controls.weaponSlot = thumbWeaponSlot_;
}

// Reads the result from the win panel and the player, so it must run while the mission scene is
// still loaded.
void Autoplay::recordWin(engine::Engine& e) {
    LevelResult r;
    r.location = state::location(locations_.front())->name;
    r.level = level_;
    // The panel shows cash, not kills, so the count is worked back: if a kill paid 50, a shown 600
    // would mean 12 kills. Text that does not parse gives 0.
    r.kills = numberAfter(shownText(e, "score"), state::cash_text::kCashWin).value_or(0) / state::kKillCash;
    r.cash = numberAfter(shownText(e, "score1"), state::cash_text::kTotalCash)
                 .value_or(e.prefs().getInt("totalpoints"));
    r.gameSeconds = e.time().time - missionStartTime_;
    r.frames = e.time().frameCount - missionStartFrame_;
    r.attempt = attempt_;
    r.lowestHealth = lowestHealth_;
    r.fightSeconds = pilot_.fightSeconds();
    if (const kit::PlayerController* p = kit::PlayerController::of(e)) r.shots = p->shotsFired();
    // Reset only after the result has taken the old value, so the next level starts at its first
    // try.
    attempt_ = 1;
    results_.push_back(r);
    clearProgress();
    std::fprintf(out_, "%-6s level %3d  kills %2d  %6.1f s  %6lld frames  cash %d", r.location.c_str(),
                 r.level, r.kills, r.gameSeconds, static_cast<long long>(r.frames), r.cash);
    if (options_.human)
        std::fprintf(out_, "  lowest health %.0f  attempt %d  fighting %.1f s  shots %d", r.lowestHealth,
                     r.attempt, r.fightSeconds, r.shots);
    std::fputc('\n', out_);
    std::fflush(out_);

    phase_ = Phase::Won;
    wonAt_ = e.time().unscaledTime;
    // With levelTo_ 10, a win at 9 moves on to 10, and a win at 10 drops the location and sets
    // level_ to 0, so that menuStep chooses a starting level for the next one. The phase stays
    // Won, which lets missionStep leave the panel first.
    if (level_ < levelTo_) {
        ++level_;
        return;
    }
    locations_.erase(locations_.begin());
    level_ = 0;
    if (locations_.empty()) finish(e);
}

void Autoplay::recordLoss(engine::Engine& e, const std::string& why) {
    // Lets go of the controls before the panels are worked, since the pilot is not stepped again
    // until the replay begins.
    pilot_.release(e);
    LevelResult r;
    r.location = state::location(locations_.front())->name;
    r.level = level_;
    r.won = false;
    r.attempt = attempt_;
    r.gameSeconds = e.time().time - missionStartTime_;
    r.frames = e.time().frameCount - missionStartFrame_;
    results_.push_back(r);
    // results_ holds lost tries as well, so finish() subtracts this count to get the wins.
    ++losses_;
    clearProgress();
    std::fprintf(out_, "%-6s level %3d  lost   %6.1f s  %6lld frames  attempt %d: %s\n", r.location.c_str(),
                 r.level, r.gameSeconds, static_cast<long long>(r.frames), r.attempt, why.c_str());
    std::fflush(out_);
    // The count is raised first: the twelfth loss makes it 13 and ends the run, while the eleventh
    // still leads to another try. A win sets it back to 1, hence "in a row".
    if (++attempt_ > kMaxAttempts) {
        fail(e, "lost " + std::to_string(kMaxAttempts) + " tries in a row");
        return;
    }
    // Lasts until a scene load is noticed in beforeFrame, which starts the mission bookkeeping
    // afresh; level_ and attempt_ are kept.
    phase_ = Phase::Replaying;
    phaseSince_ = e.time().unscaledTime;
}

void Autoplay::replayStep(engine::Engine& e) {
    // The kit's finish panel after a death, the pause panel's restart after running out of time.
    if (!settled(e)) return;
    if (e.time().unscaledTime - phaseSince_ > kStuckSeconds) {
        fail(e, "the level could not be replayed");
        return;
    }
    if (press(e, "OnReplay") || press(e, "restart")) return;
    kit::PlayerController* player = kit::PlayerController::of(e);
    // A living player means the time ran out and no finish panel will come, so the pause panel is
    // opened and its "restart" is pressed on a later, settled call. A dead player just waits for
    // the panel.
    if (player && player->isAlive()) press(e, "pause");
}

bool Autoplay::shopStep(engine::Engine& e) {
    const int cash = e.prefs().getInt(state::keys::totalpoints);
    auto rank = [](int chooserIndex) {
        return gunPreference(kit::weapons()[static_cast<size_t>(chooserIndex)].tag);
    };
    // The free gun sets the floor, so a shop gun ranked no higher is never bought.
    int bestOwned = rank(state::kFreeGun);
    for (const state::ShopGun& g : state::kGunShop)
        if (gun_shop::owned(e.prefs(), g)) bestOwned = std::max(bestOwned, rank(g.chooserIndex));
    // Picks the highest-ranked gun that is affordable and strictly better than any owned. With 3
    // the best rank owned and cash for ranks 2, 4 and 5, it takes 5; if 5 costs too much, 4. Equal
    // ranks keep the one listed first.
    const state::ShopGun* wanted = nullptr;
    for (const state::ShopGun& g : state::kGunShop)
        if (g.price <= cash && rank(g.chooserIndex) > bestOwned &&
            (!wanted || rank(g.chooserIndex) > rank(wanted->chooserIndex)))
            wanted = &g;
    // With nothing to buy, this closes the shop if it is open; otherwise the press fails and the
    // false result lets menuStep carry on towards the level.
    if (!wanted) return press(e, "closeit");
    std::string buy = "buygun" + std::to_string(wanted->chooserIndex);
    if (press(e, buy)) {
        clearProgress();
        std::fprintf(out_, "bought the %s for %d cash\n",
                     std::string(kit::weapons()[static_cast<size_t>(wanted->chooserIndex)].tag).c_str(),
                     wanted->price);
        return true;
    }
    // The buy button could not be pressed, so head for the shop: open it, or step back towards the
    // screen that offers it. If neither works, menuStep tries its own presses.
    return press(e, "gunpanel") || press(e, "backtomain");
}

void Autoplay::fail(engine::Engine& e, const std::string& why) {
    // The place is recorded first, while the location and level are still the ones that failed.
    failure_ = where() + ": " + why;
    clearProgress();
    std::fprintf(out_, "autoplay failed: %s\n", failure_.c_str());
    std::fflush(out_);
    exitCode_ = 1;
    finish(e);
}

void Autoplay::finish(engine::Engine& e) {
    done_ = true;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    int64_t frames = e.time().frameCount;
    // Frames and game seconds come from the engine's running totals, so they include menus and
    // lost tries, not just won levels.
    std::fprintf(out_, "won %zu levels  %lld frames  %.1f game seconds  %.2f wall seconds  (%.0f frames/s)\n",
                 results_.size() - static_cast<size_t>(losses_), static_cast<long long>(frames),
                 e.time().time, wall, wall > 0 ? static_cast<double>(frames) / wall : 0.0);
    std::fflush(out_);
}

void Autoplay::progress(engine::Engine& e) {
    if (!tty_) return;
    auto now = std::chrono::steady_clock::now();
    // Throttled by wall time, to at most five updates a second, because a headless run can step
    // frames far faster than a terminal needs them.
    if (now - lastProgress_ < std::chrono::milliseconds(200)) return;
    lastProgress_ = now;
    std::string line = "autoplay: " + where();
    if (const engine::Text* target = shownText(e, "enemiesLeft")) line += "  " + target->text;
    if (kit::PlayerController* p = kit::PlayerController::of(e))
        line += "  health " + std::to_string(static_cast<int>(p->health()));
    line += "  won " + std::to_string(results_.size());
    // The carriage return goes back to the line's start and the escape sequence erases what is
    // left to its right, so a shorter text leaves no tail of a longer one.
    std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
    std::fflush(stderr);
    progressShown_ = true;
}

void Autoplay::clearProgress() {
    // Does nothing unless a progress line is showing, which also keeps control codes out of a
    // standard error that is not a terminal.
    if (!progressShown_) return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    progressShown_ = false;
}

int runAutoplay(GameSession& session, const Options& options) {
    // The callbacks below hold the bot by reference, so it has to stay alive for as long as the
    // session may call them.
    Autoplay bot(options);
    session.setDriver([&bot](engine::Engine& e, int64_t) { return bot.beforeFrame(e); });
    engine::FrameInput input = headlessInput();
    if (options.thumb) {
        session.setInputDriver([&bot](engine::Engine& e, engine::FrameInput& in) { bot.beforeInput(e, in); });
        // Touch positions and the drag scale depend on the screen, so the thumb gets a phone's
        // size, and the aspect is set to match: 844 / 390, about 2.16.
        input.screenCss = {kThumbScreenWidth, kThumbScreenHeight};
        input.aspect = kThumbScreenWidth / kThumbScreenHeight;
    }
    // The body is empty because the drivers do the work inside run().
    while (!session.finished() && session.run(input)) {
    }
    return savedRunStatus(session.engine(), bot.exitCode());
}

}  // namespace app
