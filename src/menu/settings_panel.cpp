// The settings rows: stepping a setting, saving it at once and showing its value.
#include "menu/settings_panel.h"

#include <algorithm>
#include <cmath>

#include "menu/bgsoundscript.h"
#include "platform/engine/engine.h"
#include "state/options.h"

namespace {

std::string percent(float v) {
    return std::to_string(int(std::lround(v * 100))) + "%";
}

// Steps on a grid, so that repeated steps land on round values.
float stepped(float v, float step, int direction, float lo, float hi) {
    return std::clamp(std::round(v / step + float(direction)) * step, lo, hi);
}

}  // namespace

void SettingsPanel::onEnable() {
    show();
}

void SettingsPanel::change(Setting setting, int direction) {
    state::Options o = state::Options::read(engine().prefs());
    switch (setting) {
        case Setting::Master:
            o.masterVolume = stepped(o.masterVolume, 0.1f, direction, 0, 1);
            break;
        case Setting::Music:
            o.musicVolume = stepped(o.musicVolume, 0.1f, direction, 0, 1);
            break;
        case Setting::Effects:
            o.effectsVolume = stepped(o.effectsVolume, 0.1f, direction, 0, 1);
            break;
        case Setting::Look:
            o.lookSensitivity = stepped(o.lookSensitivity, 0.25f, direction, 0.25f, 3);
            break;
        case Setting::InvertLook:
            o.invertLook = !o.invertLook;
            break;
        case Setting::FieldOfView:
            o.fieldOfView = stepped(o.fieldOfView, 5, direction, 45, 90);
            break;
        case Setting::Quality:
            o.quality = o.quality == state::Options::kQualityLow ? state::Options::kQualityHigh
                                                                 : state::Options::kQualityLow;
            break;
        case Setting::TouchSize:
            o.touchButtonSize = stepped(o.touchButtonSize, 0.25f, direction, 0.75f, 1.5f);
            break;
        case Setting::Count:
            return;
    }
    o.write(engine().prefs());
    Bgsoundscript::click();
    show();
}

std::string SettingsPanel::valueText(Setting setting) const {
    const state::Options o = state::Options::read(engine().prefs());
    switch (setting) {
        case Setting::Master:
            return percent(o.masterVolume);
        case Setting::Music:
            return percent(o.musicVolume);
        case Setting::Effects:
            return percent(o.effectsVolume);
        case Setting::Look:
            return percent(o.lookSensitivity);
        case Setting::InvertLook:
            return o.invertLook ? "ON" : "OFF";
        case Setting::FieldOfView:
            return std::to_string(int(std::lround(o.fieldOfView))) + "\u00b0";
        case Setting::Quality:
            return o.quality == state::Options::kQualityAuto  ? "AUTO"
                   : o.quality == state::Options::kQualityLow ? "LOW"
                                                              : "HIGH";
        case Setting::TouchSize:
            return percent(o.touchButtonSize);
        case Setting::Count:
            break;
    }
    return {};
}

void SettingsPanel::show() {
    for (size_t i = 0; i < kSettings; ++i)
        if (engine::Text* t = values[i].get()) t->text = valueText(static_cast<Setting>(i));
}
