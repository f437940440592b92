// A mine in a mission scene: logs each contact, and removes itself once its sound has played out.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

class landmines : public engine::Component {
public:
    engine::Handle<engine::GameObject> myTransform;  // the object that is removed
    bool audioPlayed = false;
    engine::Handle<engine::GameObject> explosionEffect;

    void onContact(const engine::Contact& contact) override;
    void fixedUpdate() override;
};
