// Keeps its object facing a target transform set in the scene.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

class lookatPlayer : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;

    void update() override;
};
