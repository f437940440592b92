// The player's own places of the on-screen touch buttons, saved as one string under "touchLayout": each
// control by its label with its centre (in shares of the screen's width and height), a factor on its
// designed size and its opacity. A control the string leaves out keeps its designed place.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace kit {

struct TouchPlacement {
    engine::Vec2 share{0.5f, 0.5f};  // the centre over the screen's width and height, 0..1
    float size = 1;                  // a factor on the designed radius
    float opacity = 1;               // a factor on the drawn control's alpha

    static constexpr float kMinSize = 0.6f, kMaxSize = 1.8f;
    static constexpr float kMinOpacity = 0.2f, kMaxOpacity = 1;
    bool operator==(const TouchPlacement&) const = default;
};

struct TouchLayout {
    std::map<std::string, TouchPlacement> placed;  // by the control's label

    // "FIRE:0.9063,0.6319,1,0.85;AIM:..." (label, share x, share y, size, opacity). Entries that cannot be
    // read are left out; values outside their range read as the nearest allowed one.
    static TouchLayout parse(std::string_view text);
    std::string format() const;
    bool operator==(const TouchLayout&) const = default;
};

}  // namespace kit
