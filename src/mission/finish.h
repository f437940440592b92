// The kit's finish panel after the player's death: shown on GameFinished, hidden on replay or home; its
// buttons ask the kit's game manager to replay or to go home.
#pragma once

#include "mission/replay_home_panel.h"

class Finish : public ReplayHomePanel {
protected:
    void OnStartShowing() override;

private:
    void follow(bool on) override;
};
