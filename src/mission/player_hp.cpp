// Player health bar subscriptions and fill.
#include "mission/player_hp.h"

#include "events/events.h"
#include "platform/kit/player_controller.h"

// Ties the bar's visibility and fill to five game events, passing `on` to each, so one list serves
// both ways.
void PlayerHP::follow(bool on) {
    Events::SceneLoaded.follow(on, this, &PlayerHP::show);
    Events::GamePaused.follow(on, this, &PlayerHP::hide);
    Events::GameResumed.follow(on, this, &PlayerHP::show);
    Events::PlayerDied.follow(on, this, &PlayerHP::hide);
    Events::PlayerChangedHP.follow(on, this, &PlayerHP::OnPlayerChangedHP);
}

void PlayerHP::OnPlayerChangedHP() {
    const kit::PlayerController* p = kit::PlayerController::of(engine());
    engine::Image* bar = healthBar.get();
    // A maximum of 0 cannot be divided by; in that case, or without a player, the bar keeps its
    // last fill.
    if (!p || !bar || p->maxHealth() <= 0) return;
    bar->fillAmount = p->health() / p->maxHealth();
}
