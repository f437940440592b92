// The main menu: screen switching, location choice, level launch, cash displays, links and quit.
#include "menu/mainmenu.h"

#include <string>

#include "ads/ads_manager.h"
#include "menu/bgsoundscript.h"
#include "menu/game_links.h"
#include "menu/level_grid.h"
#include "platform/engine/engine.h"
#include "platform/share/share_plugin.h"
#include "state/keys.h"
#include "state/level_catalog.h"
#include "state/money.h"
#include "state/notice.h"

namespace keys = state::keys;

namespace {
// Runs the menu from values in the preferences: start() picks the first screen from one-shot
// flags, the button handlers switch screens, and update() refreshes the balance, takes the weapon
// chooser's press and reopens the grid. pickLocation() stores a location code that the grid, the
// titles and levelselection() read back. The flag onetii links the handlers to the grid: once set,
// the next refresh with a known location closes all buttons before opening the earned ones. A
// launch runs two frame-counted coroutines side by side, one for the ad and one for the scene
// load.
constexpr int kHome = 0, kGrid = 1, kLocations = 3, kQuit = 4, kWeapons = 5, kSettings = 6;
// The chooser's play press, handed over through the store.
constexpr int kWeaponPlayPressed = 10;
// The value of resetnow that makes start() show the location screen.
constexpr int kOpenLocationScreen = 100;
// Both waits count from the same level press, so the ad call at 21 frames comes 10 frames before
// the scene load at 31. They are frames, not seconds: at 60 frames per second about 0.35 s and
// 0.52 s.
constexpr int kInterstitialFrames = 21;
constexpr int kSceneLoadFrames = 31;
constexpr float kMenuClickVolume = 0.3f;

template <class F>
void banners(F&& calls) {
    AdsManager::with(std::forward<F>(calls));
}

// The menus' usual banners: the medium ones on, the bottom-left one off.
void menuBanners() {
    banners([](AdsManager& a) {
        a.showBannerMediums();
        a.hideBannerbottomLeft();
    });
}
}  // namespace

// Screens named in neither list keep their state, so a handler must list each screen it needs
// closed. Hiding runs last, so an index in both lists ends up hidden.
void mainmenu::screens(std::initializer_list<int> shown, std::initializer_list<int> hidden) {
    auto set = [&](int index, bool on) {
        // A scene with fewer screens only loses the missing ones.
        if (index < 0 || index >= static_cast<int>(main_.size())) return;
        if (engine::GameObject* s = main_[static_cast<size_t>(index)].get()) s->setActive(on);
    };
    for (int i : shown) set(i, true);
    for (int i : hidden) set(i, false);
}

// A missing or empty slot counts as closed.
bool mainmenu::screenOpen(int index) const {
    if (index < 0 || index >= static_cast<int>(main_.size())) return false;
    const engine::GameObject* s = main_[static_cast<size_t>(index)].get();
    return s && s->activeSelf();
}

void mainmenu::menuClick() {
    if (engine::AudioSource* src = audio.get()) src->playOneShot(clip, kMenuClickVolume);
}

void mainmenu::awake() {
    engine().app().setSleepTimeout(engine::AppServices::kNeverSleep);
}

void mainmenu::start() {
    auto& prefs = engine().prefs();
    onetii = true;
    prefs.setInt(keys::Gunz, 1);
    totalEnemy_ = 0;
    engine().setTimeScale(1);
    // Closed here as well as in refreshLevelGrid(), which returns before closing anything when the
    // stored code names no location.
    level_grid::closeAll(lvls.get());

    if (prefs.getInt(keys::levelsmenu) == 1) {
        screens({kGrid}, {kHome, kLocations, kQuit, kWeapons, kSettings});
        // Cleared once used, so the next start of the menu opens on the home screen unless the
        // flag is set again.
        prefs.setInt(keys::levelsmenu, 0);
        banners([](AdsManager& a) {
            a.showBannerTopLeft();
            a.showBannerTopRight();
            a.showBannerBottomRight();
            a.showBannerBottomLeft();
            a.hideBannerbottomCentre();
            a.hideBannertopCentre();
            a.hideBannerMedium();
        });
    } else {
        screens({kHome}, {kGrid, kLocations, kQuit, kWeapons, kSettings});
        banners([](AdsManager& a) { a.showFourBannerLayout(); });
    }

    refreshLevelGrid();

    // Must follow the branch above, since it overrides the screen chosen there. That branch has
    // already hidden the weapon and settings screens, so they are not listed again.
    if (prefs.getInt(keys::resetnow) == kOpenLocationScreen) {
        screens({kLocations}, {kHome, kGrid, kQuit});
        prefs.setInt(keys::resetnow, 0);
    }

    if (auto loc = state::location(prefs.getInt(keys::alllevelSelection)); loc && levettoptext)
        levettoptext->text = loc->titleAtMenuStart;
}

void mainmenu::update() {
    auto& prefs = engine().prefs();
    std::string cash =
        state::cash_text::labelled(state::cash_text::kTotalCash, prefs.getInt(keys::totalpoints));
    if (totalscores) totalscores->text = cash;
    if (totalscores1) totalscores1->text = cash;
    // The home and the level grid show the balance in a corner of their own; the strip along the top
    // carries it on the other screens, so that no screen shows it twice.
    if (totalscores) totalscores->gameObject().setActive(!screenOpen(kHome) && !screenOpen(kGrid));

    if (prefs.getInt(keys::weaponz) == kWeaponPlayPressed) {
        // Cleared at once so that one press switches the screen a single time; left at 10, it
        // would force the location screen open on every frame.
        prefs.setInt(keys::weaponz, 0);
        screens({kLocations}, {kHome, kGrid, kQuit, kWeapons});
        Bgsoundscript::click();
        menuBanners();
    }

    if (isplay) play();
    if (isback) back();

    refreshLevelGrid();
}

void mainmenu::refreshLevelGrid() {
    auto loc = state::location(engine().prefs().getInt(keys::alllevelSelection));
    // Leaves onetii set, so the closing still happens once a known location is stored.
    if (!loc) return;
    // openThrough() only opens buttons, so a change of location needs this closing first. Going
    // from progress 20 (levels 1 to 21 open) to progress 3 (levels 1 to 4) would otherwise leave 5
    // to 21 pressable.
    if (onetii) {
        level_grid::closeAll(lvls.get());
        onetii = false;
    }
    level_grid::openThrough(lvls.get(), engine().prefs().getInt(loc->progressKey));
}

// ---------------------------------------------------------------- screens

void mainmenu::play() {
    screens({kLocations}, {kHome, kGrid, kQuit, kWeapons});
    onetii = true;
    Bgsoundscript::click();
    banners([](AdsManager& a) { a.showBannerMediums(); });
}

void mainmenu::back() {
    screens({kLocations}, {kHome, kGrid, kQuit, kWeapons});
    Bgsoundscript::click();
    onetii = true;
    menuBanners();
}

void mainmenu::backtomain() {
    screens({kHome}, {kGrid, kLocations, kQuit, kWeapons});
    Bgsoundscript::click();
    onetii = true;
    menuBanners();
}

void mainmenu::backfromGunSelection() {
    screens({kHome}, {kGrid, kLocations, kQuit, kWeapons});
    Bgsoundscript::click();
    menuBanners();
}

void mainmenu::weaponz() {
    screens({kWeapons}, {kHome, kGrid, kLocations, kQuit, kSettings});
    onetii = true;
    Bgsoundscript::click();
    banners([](AdsManager& a) {
        a.hideBannerMedium();
        a.showBannerBottomLeft();
    });
}

// Does not touch the grid buttons itself: the next refreshLevelGrid() reads the code stored here,
// and onetii makes it drop the previous location's open levels.
void mainmenu::pickLocation(int code) {
    screens({kGrid}, {kHome, kLocations, kQuit, kWeapons});
    onetii = true;
    engine().prefs().setInt(keys::alllevelSelection, code);
    if (auto loc = state::location(code); loc && levettoptext) levettoptext->text = loc->titleFromButton;
    Bgsoundscript::click();
    banners([](AdsManager& a) {
        a.hideBannerMedium();
        a.showBannerBottomLeft();
    });
}

void mainmenu::city() {
    pickLocation(1);
}
void mainmenu::desertlevels() {
    pickLocation(2);
}
void mainmenu::jungle() {
    pickLocation(3);
}
void mainmenu::water() {
    pickLocation(4);
}

void mainmenu::gunpanel() {
    menuClick();
    if (gunselection) gunselection->setActive(true);
    Bgsoundscript::click();
}

// Opens over whatever is showing and hides nothing, so settingback() only has to close it to bring
// the earlier screen back.
void mainmenu::setting() {
    screens({kSettings}, {});
    Bgsoundscript::click();
}

void mainmenu::settingback() {
    screens({}, {kSettings});
    Bgsoundscript::click();
}

void mainmenu::quit() {
    screens({kQuit}, {kHome, kGrid, kLocations});
    menuClick();
}

void mainmenu::no() {
    screens({kHome}, {kGrid, kLocations, kQuit});
    menuClick();
}

void mainmenu::yes() {
    menuClick();
    engine().app().quit();
}

// ---------------------------------------------------------------- level launch

void mainmenu::levelselection(int levelnum) {
    currentlevel = levelnum;
    // The stored location's launch routine, under the routine's own name (citylvl, desertlvl, ...). With
    // no location picked the launch loads nothing.
    if (auto loc = state::location(engine().prefs().getInt(keys::alllevelSelection)))
        startRoutine(loc->routine, loadLocation(loc->code));
    if (loading) loading->setActive(true);
    // A level without a target count leaves totalEnemy_ at its previous value, which is 0 after
    // start() until a launch sets it.
    if (auto target = state::targetEnemyCount(levelnum)) totalEnemy_ = *target;
    menuClick();
    startRoutine("adsIniadmob", adsIniadmob());
    menuBanners();
}

engine::Routine mainmenu::adsIniadmob() {
    for (int step = 0; step < kInterstitialFrames; ++step) co_await engine::nextFrame();
    AdsManager::with([](AdsManager& a) { a.ShowAdmobKorvo(); });
}

// The code is a by-value parameter kept in the coroutine, so a change to the stored location
// during the wait does not alter which scene loads.
engine::Routine mainmenu::loadLocation(int code) {
    for (int step = 0; step < kSceneLoadFrames; ++step) co_await engine::nextFrame();
    auto loc = state::location(code);
    if (!loc) co_return;
    // Stored just before the load is requested, so the value is in place when the new scene
    // starts.
    engine().prefs().setInt(keys::nextlvl, code);
    engine().loadSceneAsync(loc->scene);
}

// These four use the same codes, 1 to 4, that the location buttons store through pickLocation().
engine::Routine mainmenu::citylvl() {
    return loadLocation(1);
}
engine::Routine mainmenu::desertlvl() {
    return loadLocation(2);
}
engine::Routine mainmenu::junglelvl() {
    return loadLocation(3);
}
engine::Routine mainmenu::waterlvl() {
    return loadLocation(4);
}

// ---------------------------------------------------------------- links

void mainmenu::rateus() {
    engine().app().openUrl(GameLinks::of(engine()).thisGame);
}
void mainmenu::moreus() {
    engine().app().openUrl(GameLinks::of(engine()).makerPage);
}
void mainmenu::ads1() {
    engine().app().openUrl(GameLinks::of(engine()).menuGames[0]);
}
void mainmenu::ads2() {
    engine().app().openUrl(GameLinks::of(engine()).menuGames[1]);
}
void mainmenu::ads3() {
    engine().app().openUrl(GameLinks::of(engine()).menuGames[2]);
}

void mainmenu::shareus() {
    share::plugin().shareText("Iron Viper Raid : ", GameLinks::of(engine()).thisGame);
    state::notify("Link copied - paste it to share the game", engine().time().unscaledTime);
}
