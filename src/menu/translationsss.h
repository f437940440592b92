// A carrier that flies along its local x axis and drops copies of a figure for its first four seconds.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

class translationsss : public engine::Cloneable<translationsss> {
public:
    engine::Handle<engine::GameObject> paratropers;  // template copied at each drop
    engine::Handle<engine::GameObject> pointzz;      // drop point: copies take its pose
    bool oneee = false;                              // dropping has stopped

    void start() override;
    void update() override;

    void paraaa();
    void paraaabool();
};
