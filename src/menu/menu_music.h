// The menu theme: a loop on the music bus for as long as the menu scene runs.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"

class MenuMusic : public engine::Component {
public:
    static constexpr uint64_t kSourceId = 0x4d454e55;  // one theme at a time, the same id on every run
    float volume = 0.5f;

    void start() override;
    void onDestroy() override;

private:
    bool playing_ = false;
};
