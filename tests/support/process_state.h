// Resets the class-wide values that outlive scenes and engines, so each test starts as a new process.
#pragma once

#include "ads/ad_initialize.h"
#include "menu/mainmenu.h"
#include "mission/enemy_health_bar.h"
#include "mission/game_controller.h"
#include "state/notice.h"

inline void resetProcessState() {
    mainmenu::currentlevel = 1;
    mainmenu::totalEnemy_ = 1;
    adInitialize::initializeOnce = true;
    EnemyHealthBar::count = 0;
    gameController::total_ = 0;
    gameController::maakiAnkh = 0;
    gameController::instance.reset();
    state::clearNotice();
}
