// The kit's pause panel: shown on GamePaused, hidden on resume, replay or home; its buttons ask the
// kit's game manager to resume, replay or go home.
#pragma once

#include "mission/replay_home_panel.h"

class Pause : public ReplayHomePanel {
public:
    void OnResume();

private:
    void follow(bool on) override;
};
