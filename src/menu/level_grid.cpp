// Level grid buttons: which of the 160 can be pressed.
#include "menu/level_grid.h"

#include <algorithm>

#include "platform/engine/ui.h"

namespace level_grid {

namespace {
// A scene with fewer children than buttons only loses the missing levels; nothing past them is touched.
void setInteractable(engine::GameObject* container, int count, bool on) {
    if (!container) return;
    const auto& kids = container->transform().children();
    int n = std::min({count, kButtons, static_cast<int>(kids.size())});
    for (int i = 0; i < n; ++i)
        if (auto* b = kids[static_cast<size_t>(i)]->getComponent<engine::Button>()) b->interactable = on;
}
}  // namespace

void closeAll(engine::GameObject* container) {
    setInteractable(container, kButtons, false);
}

void openThrough(engine::GameObject* container, int progress) {
    if (progress < 0) return;
    // Clamped before the +1 so that any stored value, however large, opens exactly the whole grid.
    setInteractable(container, std::min(progress, kButtons - 1) + 1, true);
}

}  // namespace level_grid
