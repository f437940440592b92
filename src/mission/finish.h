// The kit's finish panel after the player's death: shown on GameFinished, hidden on replay or home; its
// buttons ask the kit's game manager to replay or to go home.
#pragma once

#include "platform/kit/canvas_element.h"

class Finish : public kit::CanvasElement {
public:
    void Subscribe() override;
    void Unsubscribe() override;

    void OnReplay();
    void OnLoadHome();

protected:
    void OnStartShowing() override;
};
