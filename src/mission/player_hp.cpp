// Player health bar subscriptions and fill.
#include "mission/player_hp.h"

#include "events/events.h"
#include "platform/kit/player_controller.h"

// Showing the bar does not refill it: the fill changes only when PlayerChangedHP arrives.
void PlayerHP::Subscribe() {
    Events::SceneLoaded.subscribe(this, &PlayerHP::show);
    Events::GamePaused.subscribe(this, &PlayerHP::hide);
    Events::GameResumed.subscribe(this, &PlayerHP::show);
    Events::PlayerDied.subscribe(this, &PlayerHP::hide);
    Events::PlayerChangedHP.subscribe(this, &PlayerHP::OnPlayerChangedHP);
}

void PlayerHP::Unsubscribe() {
    Events::SceneLoaded.unsubscribe(this, &PlayerHP::show);
    Events::GamePaused.unsubscribe(this, &PlayerHP::hide);
    Events::GameResumed.unsubscribe(this, &PlayerHP::show);
    Events::PlayerDied.unsubscribe(this, &PlayerHP::hide);
    Events::PlayerChangedHP.unsubscribe(this, &PlayerHP::OnPlayerChangedHP);
}

void PlayerHP::OnPlayerChangedHP() {
    const kit::PlayerController* p = kit::PlayerController::of(engine());
    engine::Image* bar = healthBar.get();
    // The maxHealth test also keeps the division below from dividing by zero. On an early return
    // the bar keeps its last fill.
    if (!p || !bar || p->maxHealth() <= 0) return;
    // The fill is a share of the maximum, so health equal to maxHealth gives 1.
    bar->fillAmount = p->health() / p->maxHealth();
}
