// The mission controller: scene start, the per-frame outcome check, the panel buttons and the ad routines.
#include "mission/game_controller.h"

#include <string>

#include "ads/ads_manager.h"
#include "menu/bgsoundscript.h"
#include "menu/mainmenu.h"
#include "mission/enemy_health_bar.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "state/keys.h"
#include "state/level_catalog.h"
#include "state/money.h"
#include "state/progress.h"
#include "state/reward.h"

namespace keys = state::keys;
namespace cash_text = state::cash_text;

namespace {
// Positions in main_menu, so the scene must wire its panels in this same order.
constexpr size_t kWinPanel = 0;
constexpr size_t kFailPanel = 1;
constexpr size_t kPausePanel = 2;
// Ad waits count frames, not seconds: the interstitial is asked for 21 frames after a panel opens
// and the banners 11 frames later, 32 in all.
constexpr int kInterstitialFrames = 21;
constexpr int kBannerFrames = 11;

// Hides every end panel but the one at `index`; that one, when it is not showing yet, is handed to
// `show`, which shows it with what goes along (its ad, its sound).
template <class Show>
void showOnly(const std::vector<engine::Handle<engine::GameObject>>& panels, size_t index, Show show) {
    // Empty handles are skipped. A panel already showing is not handed to `show` again, so its ad
    // and sound do not restart; an index past the end hides every panel.
    for (size_t i = 0; i < panels.size(); ++i) {
        engine::GameObject* panel = panels[i].get();
        if (!panel) continue;
        if (i != index)
            panel->setActive(false);
        else if (!panel->activeSelf())
            show(*panel);
    }
}

}  // namespace

// Resets what can outlive a scene (the statics, the time scale, the stored death flag) before the
// player is placed and the enemies are switched on.
void gameController::start() {
    engine::PrefsStore& prefs = engine().prefs();
    engine::setText(score1, cash_text::labelled(cash_text::kTotalCash, prefs.getInt(keys::totalpoints)));
    engine::setActive(helpbtnz, true);
    // The flag lives in the prefs, so a 10 left from an earlier run would open the fail panel on
    // the first update.
    prefs.setInt(keys::playerdied, 0);
    onetime = true;
    // Goes down by one with each death in EnemyHealthBar::OnDied, while total_, set from the same
    // number, stays put for the TARGET text.
    maakiAnkh = mainmenu::totalEnemy_;
    instance = this;
    engine().setTimeScale(1);
    invoke("BOLOOO", 6.0f, &gameController::BOLOOO);
    placePlayer();
    total_ = mainmenu::totalEnemy_;
    activateEnemies();
    missionBannerLayout();
}

void gameController::placePlayer() {
    engine::GameObject* p = player.get();
    engine::GameObject* spawns = levelposnew.get();
    if (!p || !spawns) return;
    int child = state::spawnPoint(mainmenu::currentlevel);
    // The index comes from the level, not from the scene: with three children, 3 is already out of
    // range and the player stays where it was.
    if (child >= spawns->transform().childCount()) {
        engine::Log::warning("gameController: spawn point " + std::to_string(child) + " is missing");
        return;
    }
    engine::Transform& spawn = spawns->transform().child(child);
    p->transform().setPosition(spawn.position());
    p->transform().setRotation(spawn.rotation());
}

// Switches on enemy 0 for level 1, an inclusive index range for higher levels and none below 1.
// The win waits for mainmenu::totalEnemy_ deaths, not for the number switched on here, so the two
// must agree.
void gameController::activateEnemies() {
    const int level = mainmenu::currentlevel;
    auto activate = [this](int index) {
        if (index >= 0 && index < static_cast<int>(enemies.size()) && enemies[index])
            enemies[index]->setActive(true);
        else
            engine::Log::warning("gameController: no enemy at index " + std::to_string(index));
    };
    if (level == 1) {
        activate(0);
        return;
    }
    // A level without a range keeps the current startNumber and endNumber, by default 0 and 22.
    if (auto range = state::enemyIndexRange(level)) {
        startNumber = range->first;
        endNumber = range->last;
    }
    if (level < 2) return;
    // Drawing without putting back takes each index once, in random order: for 3 to 5 the pot is
    // {3, 4, 5}, and pick 1 activates 4 and leaves {3, 5}. `pick` indexes the pot, so randomRange
    // has to exclude its upper bound.
    for (int i = startNumber; i <= endNumber; ++i) numberPot.push_back(i);
    while (!numberPot.empty()) {
        int pick = engine().randomRange(0, static_cast<int>(numberPot.size()));
        int value = numberPot[pick];
        numberPot.erase(numberPot.begin() + pick);
        engine::Log::info(std::to_string(value));
        activate(value);
    }
}

void gameController::update() {
    engine::PrefsStore& prefs = engine().prefs();
    engine::setText(score2, cash_text::labelled(cash_text::kTotalScore, prefs.getInt(keys::totalpoints)));
    // onetime lets one outcome through per start. The win is tested first, so a win and a death
    // seen in the same frame count as a win.
    if (iswin && onetime) {
        win();
        level_complete();
        onetime = false;
        engine::setActive(helpbtnz, false);
    }
    if (prefs.getInt(keys::playerdied) == 10 && onetime) {
        fail();
        onetime = false;
        engine::setActive(helpbtnz, false);
    }
    // This is cash, not kills: at 10 per kill, 30 divides back to 3 and reads "TARGET : 3/5" when
    // total_ is 5.
    const int count = EnemyHealthBar::count;
    engine::setText(score, cash_text::labelled(cash_text::kCashWin, count));
    engine::setText(enemiesLeft,
                    "TARGET : " + std::to_string(count / state::kKillCash) + "/" + std::to_string(total_));
}

// Opens the panel and freezes the mission; the pay follows in level_complete. The win sound comes
// from EnemyHealthBar::win, which also raises iswin.
void gameController::win() {
    showOnly(main_menu, kWinPanel, [this](engine::GameObject& panel) {
        startRoutine("admobKorvoAdsCall", admobKorvoAdsCall());
        panel.setActive(true);
    });
    engine().setTimeScale(0);
    iswin = false;
    engine().prefs().setInt(keys::playerdied, 0);
}

void gameController::level_complete() {
    engine::PrefsStore& prefs = engine().prefs();
    // A replay below the highest completed level records nothing and pays nothing.
    if (!state::recordProgress(prefs, prefs.getInt(keys::alllevelSelection), mainmenu::currentlevel)) return;
    // Kill cash and bonus are paid together: five kills add 50 plus kLevelBonus.
    state::addToBalance(prefs, keys::totalpoints, EnemyHealthBar::count + state::kLevelBonus);
    state::addToBalance(prefs, keys::Completedscore, state::kCompletedScoreStep);
    // score1 is otherwise written only in start, so the new balance is pushed to it here; score2
    // is refreshed by update.
    engine::setText(score1, cash_text::labelled(cash_text::kTotalCash, prefs.getInt(keys::totalpoints)));
}

// Unlike win, this leaves the time scale alone.
void gameController::fail() {
    showOnly(main_menu, kFailPanel, [this](engine::GameObject& panel) {
        startRoutine("korvoadmobAdsCall", korvoadmobAdsCall());
        panel.setActive(true);
        Bgsoundscript::with([](Bgsoundscript& s) { s.failedsoundplayed(); });
    });
    engine().prefs().setInt(keys::playerdied, 0);
}

void gameController::setPanel(size_t index, bool on) {
    if (index < main_menu.size()) engine::setActive(main_menu[index], on);
}

// Switches only the pause panel and leaves the others as they are, unlike showOnly. What is hidden
// or frozen here must be undone in resume.
void gameController::pause() {
    engine::setActive(helpbtnz, false);
    engine::setActive(maincanvasoff, false);
    setPanel(kPausePanel, true);
    startRoutine("admobKorvoAdsCall", admobKorvoAdsCall());
    Bgsoundscript::click();
    engine().setTimeScale(0);
    engine().prefs().setInt(keys::playerdied, 0);
}

void gameController::resume() {
    engine().setTimeScale(1);
    engine::setActive(helpbtnz, true);
    engine::setActive(maincanvasoff, true);
    setPanel(kPausePanel, false);
    Bgsoundscript::click();
    engine().prefs().setInt(keys::playerdied, 0);
    // The pause's ad sequence ends in the four-banner layout, so the mission's own layout is put
    // back.
    missionBannerLayout();
}

void gameController::restart() {
    Bgsoundscript::click();
    engine().loadScene(engine().activeSceneIndex());
    engine().setTimeScale(1);
}

void gameController::nextlevel() {
    Bgsoundscript::click();
    // Stored before the load, so the value is in place when the menu scene starts; home loads the
    // same scene without setting it.
    engine().prefs().setInt(keys::levelsmenu, 1);
    engine().loadSceneAsync("MainMenu");
}

void gameController::home() {
    Bgsoundscript::click();
    engine().loadSceneAsync("MainMenu");
    engine().prefs().setInt(keys::playerdied, 0);
}

void gameController::skipwatch() {
    engine().prefs().setInt(keys::rewardCash, state::kSkipLevelReward);
    AdsManager::with([](AdsManager& a) { a.ShowRewardBasedVideo(); });
}

void gameController::headsound() {}

// Queues itself again even without an audio source: first run 6 seconds after start, then at about
// 36 and 66.
void gameController::BOLOOO() {
    if (engine::AudioSource* source = audio.get()) source->playOneShot(clip1, 0.5f);
    invoke("BOLOOO", 30.0f, &gameController::BOLOOO);
}

engine::Routine gameController::admobKorvoAdsCall() {
    return interstitialThenBanners();
}

engine::Routine gameController::korvoadmobAdsCall() {
    return interstitialThenBanners();
}

// The banners get a routine of their own, so this one ends once the interstitial has been asked
// for.
engine::Routine gameController::interstitialThenBanners() {
    for (int step = 0; step < kInterstitialFrames; ++step) co_await engine::nextFrame();
    AdsManager::with([](AdsManager& a) { a.ShowAdmobKorvo(); });
    startRoutine("Mediumbanersss", Mediumbanersss());
}

engine::Routine gameController::Mediumbanersss() {
    for (int step = 0; step < kBannerFrames; ++step) co_await engine::nextFrame();
    AdsManager::with([](AdsManager& a) { a.showFourBannerLayout(); });
}

void gameController::missionBannerLayout() {
    AdsManager::with([](AdsManager& a) {
        a.hideBannerbottomCentre();
        a.hideBannerbottomLeft();
        a.hideBannerbottomRight();
        a.hideBannertopCentre();
        a.hideBannerMedium();
        a.showBannerTopLeft();
        a.hideBannertopRight();
    });
}
