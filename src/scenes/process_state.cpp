// The game's reset of the process-wide values, layer by layer from the bottom up.
#include "scenes/process_state.h"

#include "ads/ad_initialize.h"
#include "events/process_state.h"
#include "menu/mainmenu.h"
#include "mission/enemy_health_bar.h"
#include "mission/game_controller.h"
#include "platform/kit/process_state.h"
#include "platform/share/share_plugin.h"
#include "state/process_state.h"

namespace scenes {

namespace {

// The scripts' class-wide values, which their classes give as public fields.
void resetScripts() {
    mainmenu::totalEnemy_ = 1;
    adInitialize::initializeOnce = true;
    EnemyHealthBar::count = 0;
    gameController::total_ = 0;
    gameController::maakiAnkh = 0;
    gameController::instance.reset();
}

}  // namespace

void resetProcessState() {
    events::resetProcessState();
    kit::resetProcessState();
    // The share layer's one value: null puts its logging plugin back.
    share::setPlugin(nullptr);
    state::resetProcessState();
    resetScripts();
}

}  // namespace scenes
