// Enemy health bar: fill from the enemy's health, facing the player upright, and the kill bookkeeping.
#include "mission/enemy_health_bar.h"

#include <algorithm>

#include "menu/bgsoundscript.h"
#include "mission/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/kit/player_controller.h"
#include "state/reward.h"

void EnemyHealthBar::start() {
    count = 0;
    kit::PlayerController* p = kit::PlayerController::of(engine());
    player = p ? &p->gameObject() : nullptr;
    enemy = gameObject().getComponent<kit::EnemyController>();
    if (kit::EnemyController* e = enemy.get()) {
        // The enemy may outlive this bar, so its callbacks reach the bar only while it exists.
        engine::Handle<EnemyHealthBar> self(this);
        e->addHealthChangedListener([self] {
            if (EnemyHealthBar* bar = self.get()) bar->OnHpChanged();
        });
        e->addDiedListener([self] {
            if (EnemyHealthBar* bar = self.get()) bar->OnDied();
        });
    }
    UpdateHP();
}

void EnemyHealthBar::update() {
    engine::GameObject* h = holder.get();
    engine::GameObject* target = player.get();
    if (!h || !target) return;
    engine::Transform& t = h->transform();
    t.lookAt(target->transform().position());
    t.setRotation(engine::Quat::euler(0, t.rotation().yawDegrees(), 0));
}

void EnemyHealthBar::UpdateHP() {
    engine::Image* fill = fillImage.get();
    kit::EnemyController* e = enemy.get();
    if (!fill || !e) return;
    // A fill amount lies in 0..1, so health above 100 shows a full bar.
    fill->fillAmount = std::clamp(e->health() / 100.0f, 0.0f, 1.0f);
}

void EnemyHealthBar::OnHpChanged() {
    UpdateHP();
}

void EnemyHealthBar::OnDied() {
    if (engine::GameObject* h = holder.get()) h->setActive(false);
    count += state::kKillCash;
    gameController::maakiAnkh -= 1;
    if (gameController::maakiAnkh <= 0) invoke("win", 3.0f, &EnemyHealthBar::win);
}

void EnemyHealthBar::win() {
    if (gameController* controller = gameController::instance.get()) controller->iswin = true;
    Bgsoundscript::with([](Bgsoundscript& s) { s.completedsoundplayed(); });
}
