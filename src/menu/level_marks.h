// Marks on the level grid: a padlock on every closed level, a tick on every completed one and a ring
// round the next one to play, following the buttons and the chosen location's progress every frame;
// a grid that scrolls opens on the next level to play.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

class LevelMarks : public engine::Component {
public:
    // The grid container whose child i is the button of level i + 1, each with children "lock", "tick"
    // and "next".
    engine::Handle<engine::GameObject> lvls;

    void start() override;
    void onEnable() override { scrolled_ = false; }
    void update() override;

private:
    struct Marks {
        engine::Handle<engine::Button> button;
        engine::Handle<engine::GameObject> lock, tick, next;
    };
    std::vector<Marks> marks_;
    bool scrolled_ = false;  // the grid was scrolled to the next level since it showed
};
