// The main menu: switches its seven screens, stores the picked location, launches a level (launch values,
// loading panel, interstitial, background load of the location scene), cash displays, links and quit.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"
#include "state/current_level.h"

class mainmenu : public engine::Component {
public:
    // Screens by index: 0 home, 1 level grid, 2 (not switched), 3 location, 4 quit confirmation,
    // 5 weapon, 6 settings.
    std::vector<engine::Handle<engine::GameObject>> main_;
    bool isplay = false;
    bool isback = false;
    engine::Handle<engine::GameObject> gunselection;
    engine::Handle<engine::AudioSource> audio;
    engine::AudioClip clip;
    engine::Handle<engine::GameObject> lvls;
    engine::Handle<engine::GameObject> loading;
    engine::Handle<engine::Text> levettoptext;
    engine::Handle<engine::Text> totalscores;
    engine::Handle<engine::Text> totalscores1;
    bool onetii = true;

    // Launch values read by the mission; they live for the whole process. The level is kept in the
    // game state, where the ad manager's reward payout reads it too.
    static inline int& currentlevel = state::currentLevel;
    static inline int totalEnemy_ = 1;

    void awake() override;
    void start() override;
    void update() override;

    void play();
    void back();
    void backtomain();
    void backfromGunSelection();
    void weaponz();
    void city();
    void desertlevels();
    void jungle();
    void water();
    void gunpanel();
    void setting();
    void settingback();
    void quit();
    void no();
    void yes();
    void levelselection(int levelnum);

    void rateus();
    void moreus();
    void ads1();
    void ads2();
    void ads3();
    void shareus();

    engine::Routine adsIniadmob();
    engine::Routine citylvl();
    engine::Routine desertlvl();
    engine::Routine junglelvl();
    engine::Routine waterlvl();

    // The level grid: opens levels 1..progress+1 of the stored location; closes all first when the reset
    // flag is set. Runs at scene start and every frame.
    void refreshLevelGrid();

private:
    void screens(std::initializer_list<int> shown, std::initializer_list<int> hidden);
    bool screenOpen(int index) const;
    void pickLocation(int code);
    void menuClick();
    engine::Routine loadLocation(int code);
};
