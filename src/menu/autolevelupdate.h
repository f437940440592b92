// Label of the level being launched or played, e.g. "Desert Level 12", kept current every frame.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

class Autolevelupdate : public engine::Component {
public:
    engine::Handle<engine::Text> levelname;

    void update() override;
};
