// The editor of the touch buttons' layout, reached from the settings: the buttons stand where a mission
// shows them; a finger (or the mouse) drags one to a new place, the size and opacity rows change the one
// chosen last, and reset brings back the designed layout. Every change is saved under "touchLayout".
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"
#include "platform/kit/touch_layout.h"

class TouchLayoutEditor : public engine::Component {
public:
    // One drawn button, by its label: a circle with the label on it.
    struct Shown {
        std::string label;
        engine::Handle<engine::Image> circle;
        engine::Handle<engine::Text> text;
    };
    std::vector<Shown> shown;
    engine::Handle<engine::Text> chosenText;  // the chosen button with its size and opacity

    static constexpr float kSizeStep = 0.1f, kOpacityStep = 0.1f;

    void onEnable() override;
    void update() override;
    // The size or the opacity of the chosen button, one step down (-1) or up (+1).
    void resize(int direction);
    void fade(int direction);
    void reset();
    void choose(const std::string& label);
    const std::string& chosen() const { return chosen_; }
    const kit::TouchLayout& layout() const { return layout_; }

private:
    kit::TouchPlacement& placementOf(const std::string& label);
    // Moves one value of the chosen button's placement a step on its grid, then clicks and saves.
    void stepChosen(float kit::TouchPlacement::*value, float step, float lo, float hi, int direction);
    void followPointers();
    void save();
    void place();

    kit::TouchLayout layout_;
    std::string chosen_ = "FIRE";
    engine::Vec2 placedFor_;  // the screen the buttons were last placed on
    int dragPointer_ = -1;
    engine::Vec2 grab_;
};
