// Cash label: the balance as every screen writes it, kept current every frame.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

class autoscoreUpdates : public engine::Component {
public:
    engine::Handle<engine::Text> totalScore;

    void update() override;
};
