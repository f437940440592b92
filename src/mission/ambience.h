// The sound of a mission's place: its ambience bed looping on the ambience bus (which ducks under
// gunfire), and the player's footsteps on its ground.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"

class Ambience : public engine::Component {
public:
    static constexpr uint64_t kSourceId = 0x414d4249;
    int location = 1;  // 1 City, 2 Desert, 3 Jungle, 4 Beach; its bed and steps come from the catalog
    float volume = 0.5f;

    void start() override;
    void onDestroy() override;

private:
    bool playing_ = false;
};
