// The rewarded level skip on the fail and death panels, offered only for a level not yet passed: once
// the level is completed or skipped, another video would pay nothing.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

class SkipOffer : public engine::Component {
public:
    engine::Handle<engine::GameObject> skipButton;

    void update() override;
};
