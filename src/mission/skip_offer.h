// The rewarded level skip on the fail and death panels, offered only for a level not yet passed: once
// the level is completed or skipped, another video would pay nothing. A skip paid while the panel is up
// turns the panel into its word of what happened.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

class SkipOffer : public engine::Component {
public:
    static constexpr const char* kSkippedTitle = "LEVEL SKIPPED";

    engine::Handle<engine::GameObject> skipButton;
    // The panel's title, and the line that says what the skip opened (hidden until then).
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> skippedLine;

    void update() override;

private:
    bool offered_ = false;
};
