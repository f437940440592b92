// A mine in a mission scene: logs each contact, and removes itself once its sound has played out. The
// player's first touch sets it off for the eye only: a blast and smoke, and the mine's shape is gone;
// nobody is hurt and the mine's object stays.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

class landmines : public engine::Component {
public:
    engine::Handle<engine::GameObject> myTransform;  // the object that is removed
    bool audioPlayed = false;
    engine::Handle<engine::GameObject> explosionEffect;
    // Unscaled time of the blast shown, -1 before it.
    double blastTime = -1;

    void onContact(const engine::Contact& contact) override;
    void fixedUpdate() override;
};
