// The kit's pause panel: shown on GamePaused, hidden on resume, replay or home; its buttons ask the
// kit's game manager to resume, replay or go home.
#pragma once

#include "platform/kit/canvas_element.h"

class Pause : public kit::CanvasElement {
public:
    void Subscribe() override;
    void Unsubscribe() override;

    void OnResume();
    void OnReplay();
    void OnLoadHome();
};
