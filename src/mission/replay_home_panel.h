// What the kit's pause and finish panels share: their replay and home buttons, which ask the kit's game
// manager, and going away once a replay or the way home has begun.
#pragma once

#include "platform/kit/canvas_element.h"

class ReplayHomePanel : public kit::CanvasElement {
public:
    void OnReplay();
    void OnLoadHome();

protected:
    // Hides the panel on GameReplay and GameLoadHomeScene; a panel follows its own events before these.
    void follow(bool on) override;
};
