// The kit's pause panel: shown on GamePaused, hidden on resume, replay or home; its buttons ask the
// kit's game manager to resume, replay or go home.
#pragma once

#include "platform/kit/canvas_element.h"

class Pause : public kit::CanvasElement {
public:
    void Subscribe() override {
        CanvasElement::Subscribe();
        follow(true);
    }
    void Unsubscribe() override {
        CanvasElement::Unsubscribe();
        follow(false);
    }

    void OnResume();
    void OnReplay();
    void OnLoadHome();

private:
    // Subscribes (on) or unsubscribes (off) every event it follows: one list for both.
    void follow(bool on);
};
