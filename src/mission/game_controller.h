// The mission controller of a location scene: spawns the player, activates the level's enemies, keeps
// the HUD texts current, opens the win or fail panel once, records the level and runs the mission's ads.
#pragma once

#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"

class gameController : public engine::Component {
public:
    engine::Handle<engine::GameObject> player;
    engine::Handle<engine::GameObject> levelposnew;  // children 0, 1, 2 are the spawn points
    engine::Handle<engine::GameObject> maincanvasoff;
    engine::Handle<engine::GameObject> helpbtnz;
    std::vector<engine::Handle<engine::GameObject>> enemies;
    // Panels by index: 0 win, 1 fail, 2 pause.
    std::vector<engine::Handle<engine::GameObject>> main_menu;
    static inline int total_ = 0;
    bool iswin = false;
    static inline engine::Handle<gameController> instance;
    engine::Handle<engine::AudioSource> audio;
    engine::AudioClip clip1;
    engine::Handle<engine::Text> score;
    engine::Handle<engine::Text> score1;
    engine::Handle<engine::Text> score2;
    static inline int maakiAnkh = 0;
    int startNumber = 0;
    int endNumber = 22;
    engine::Handle<engine::Text> enemiesLeft;
    bool onetime = true;
    std::vector<int> numberPot;

    void start() override;
    void update() override;

    void win();
    void level_complete();
    void fail();
    void pause();
    void resume();
    void restart();
    void nextlevel();
    void home();
    void skipwatch();
    void headsound();

    void BOLOOO();
    engine::Routine admobKorvoAdsCall();
    engine::Routine korvoadmobAdsCall();
    engine::Routine Mediumbanersss();

private:
    void placePlayer();
    void activateEnemies();
    void missionBannerLayout();
    void setPanel(size_t index, bool on);
    engine::Routine interstitialThenBanners();
};
