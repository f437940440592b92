// The settings beyond the sound switch: each row steps one setting down or up (or switches it), saves
// it at once and shows its value; the game applies it from the store (see state::Options, and the kit's
// own "TouchS", "TouchAS" and "AutoShot" for the touch look, the touch aiming look and automatic fire).
#pragma once

#include <array>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

class SettingsPanel : public engine::Component {
public:
    enum class Setting {
        Master,
        Music,
        Effects,
        Look,
        InvertLook,
        FieldOfView,
        Quality,
        TouchSize,
        TouchLook,
        TouchAimLook,
        AimHold,
        AimAssist,
        AutoShot,
        Haptics,
        Count
    };
    static constexpr size_t kSettings = static_cast<size_t>(Setting::Count);

    std::array<engine::Handle<engine::Text>, kSettings> values;

    void onEnable() override;
    // One step down (-1) or up (+1); a switch flips whichever way.
    void change(Setting setting, int direction);
    std::string valueText(Setting setting) const;

private:
    void show();
};
