// The health bar above an enemy: shows its health, counts its death into the kill tally and the kills
// still needed, and raises the mission's win flag 3 seconds after the last needed kill.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"
#include "platform/kit/enemy_controller.h"

class EnemyHealthBar : public engine::Component {
public:
    engine::Handle<engine::GameObject> holder;
    engine::Handle<engine::Image> fillImage;
    // Kill tally: 10 per enemy death since the last health bar started.
    static inline int count = 0;
    engine::Handle<kit::EnemyController> enemy;
    engine::Handle<engine::GameObject> player;

    void start() override;
    void update() override;

    void UpdateHP();
    void OnHpChanged();
    void OnDied();
    void win();
};
