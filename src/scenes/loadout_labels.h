// Scene glue of a mission: weapon-slot buttons show the gun the player carries in their slot, and
// slots the player has no gun for are hidden.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

namespace scenes {

class LoadoutLabels : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> slotButtons;  // slot i is slotButtons[i]
    void start() override;
};

}  // namespace scenes
