// The kit's finish panel after the player's death: shown on GameFinished, hidden on replay or home; its
// buttons ask the kit's game manager to replay or to go home.
#pragma once

#include "platform/kit/canvas_element.h"

class Finish : public kit::CanvasElement {
public:
    void Subscribe() override {
        CanvasElement::Subscribe();
        follow(true);
    }
    void Unsubscribe() override {
        CanvasElement::Unsubscribe();
        follow(false);
    }

    void OnReplay();
    void OnLoadHome();

protected:
    void OnStartShowing() override;

private:
    // Subscribes (on) or unsubscribes (off) every event it follows: one list for both.
    void follow(bool on);
};
