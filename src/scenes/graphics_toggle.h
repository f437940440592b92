// The settings screen's graphics button: shows the stored quality (or that the game picks it) and
// switches between low and high.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

namespace scenes {

class GraphicsToggle : public engine::Component {
public:
    engine::Handle<engine::Text> label;

    void update() override;
    // Low becomes high; high, or not chosen yet, becomes low.
    void toggle();
};

}  // namespace scenes
