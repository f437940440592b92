// The graphics quality button.
#include "scenes/graphics_toggle.h"

#include "platform/engine/engine.h"
#include "state/keys.h"

namespace scenes {

namespace {
// Holds no copy of the quality: update() reads the stored preference whenever it runs, and
// toggle() stores a new one and calls update() so the label follows at once. A value other than 1
// or 2 shows as AUTO.
constexpr int kLow = 1, kHigh = 2;
}

void GraphicsToggle::update() {
    engine::Text* t = label.get();
    if (!t) return;
    int q = engine().prefs().getInt(state::keys::graphicsQuality);
    t->text = q == kLow ? "Graphics: LOW" : q == kHigh ? "Graphics: HIGH" : "Graphics: AUTO";
}

void GraphicsToggle::toggle() {
    int q = engine().prefs().getInt(state::keys::graphicsQuality);
    engine().prefs().setInt(state::keys::graphicsQuality, q == kLow ? kHigh : kLow);
    update();
}

}  // namespace scenes
