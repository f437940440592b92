// Weapon-slot labels from the player's loadout.
#include "scenes/loadout_labels.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/kit/player_controller.h"

namespace scenes {

// Matches button i with loadout entry i when it starts. A button without a gun is switched off and
// its text left alone; otherwise its children's texts become the slot number, counted from 1, and
// the gun's tag. Without a player nothing changes.
void LoadoutLabels::start() {
    auto* player = kit::PlayerController::of(engine());
    if (!player) return;
    const auto& loadout = player->loadout();
    for (size_t i = 0; i < slotButtons.size(); ++i) {
        engine::GameObject* b = slotButtons[i].get();
        if (!b) continue;
        const kit::WeaponStats* gun = i < loadout.size() ? loadout[i] : nullptr;
        b->setActive(gun != nullptr);
        if (!gun) continue;
        for (auto* child : b->transform().children())
            if (auto* t = child->getComponent<engine::Text>())
                t->text = std::to_string(i + 1) + " " + std::string(gun->tag);
    }
}

}  // namespace scenes
