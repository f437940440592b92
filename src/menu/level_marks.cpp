// Places the level grid's padlocks, ticks and the ring over the buttons, from the chosen location's progress.
#include "menu/level_marks.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "state/keys.h"
#include "state/progress.h"

// Collects each grid child's button and mark objects once, then switches the marks every frame
// from the button state and the saved progress.
void LevelMarks::start() {
    engine::GameObject* grid = lvls.get();
    if (!grid) return;
    for (engine::GameObject* child : grid->transform().children()) {
        engine::GameObject& b = *child;
        marks_.push_back({b.getComponent<engine::Button>(), b.findChild("lock"), b.findChild("tick"),
                          b.findChild("next")});
    }
}

void LevelMarks::update() {
    const char* key = state::progressKeyFor(engine().prefs().getInt(state::keys::alllevelSelection));
    const int progress = key ? engine().prefs().getInt(key) : 0;
    for (size_t i = 0; i < marks_.size(); ++i) {
        const Marks& m = marks_[i];
        const engine::Button* b = m.button.get();
        // A child without a button counts as closed and shows the padlock.
        const bool open = b && b->interactable;
        const int level = static_cast<int>(i) + 1;
        engine::setActive(m.lock, !open);
        // With progress 4 and levels 1 to 5 open, levels 1 to 4 get the tick, level 5 the ring and
        // the rest the padlock.
        engine::setActive(m.tick, open && level <= progress);
        engine::setActive(m.next, open && level == progress + 1);
    }
    if (scrolled_) return;
    // Set before the scroll is tried, so the grid is centred at most once per enabling and the
    // player's own scrolling is then left alone.
    scrolled_ = true;
    auto* scroll = lvls ? lvls->getComponent<engine::ScrollView>() : nullptr;
    const size_t next = static_cast<size_t>(std::clamp(progress, 0, static_cast<int>(marks_.size()) - 1));
    if (scroll && next < marks_.size())
        if (const engine::Button* b = marks_[next].button.get())
            scroll->centreOn(b->gameObject().getComponent<engine::RectTransform>()->screenRect());
}
