// The settings rows: stepping a setting, saving it at once and showing its value.
#include "menu/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "menu/bgsoundscript.h"
#include "menu/setting_steps.h"
#include "platform/engine/engine.h"
#include "platform/kit/control_mapper.h"
#include "state/keys.h"
#include "state/options.h"

namespace {

using setting_steps::percent;
using setting_steps::stepped;

// Turns a press on a settings row into a saved value and redraws the rows. change() reads the
// stored options, alters one of them through a table or the switch, writes them back and calls
// show(), which asks valueText() for each row's text. The panel keeps no copy of the values: the
// preferences are the shared state, so they must be written before the rows are redrawn. Most
// settings are fields of state::Options, while the two touch look speeds and auto shot go to keys
// of their own.
std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

using Setting = SettingsPanel::Setting;

// The options a step moves on their grid, within their bounds.
struct SteppedOption {
    Setting setting;
    // A pointer to member, so one loop can step whichever float field the row names.
    float state::Options::*value;
    float step, lo, hi;
};
// Steps land on multiples of the step even from an uneven value: a volume of 0.33 stepped up is
// round(3.3 + 1) * 0.1 = 0.4. A field of view of 90 stepped up gives 95 and is clamped back to 90.
constexpr SteppedOption kSteppedOptions[] = {
    {Setting::Master, &state::Options::masterVolume, 0.1f, 0, 1},
    {Setting::Music, &state::Options::musicVolume, 0.1f, 0, 1},
    {Setting::Effects, &state::Options::effectsVolume, 0.1f, 0, 1},
    {Setting::Look, &state::Options::lookSensitivity, 0.25f, 0.25f, 3},
    {Setting::FieldOfView, &state::Options::fieldOfView, 5, 45, 90},
    {Setting::TouchSize, &state::Options::touchButtonSize, 0.25f, 0.75f, 1.5f},
};

// The options a press turns over.
constexpr std::pair<Setting, bool state::Options::*> kFlippedOptions[] = {
    {Setting::InvertLook, &state::Options::invertLook},
    {Setting::AimHold, &state::Options::aimHold},
    {Setting::AimAssist, &state::Options::aimAssist},
    {Setting::Haptics, &state::Options::haptics},
};

// The kit's touch sensitivities: the look, and the look while aiming.
constexpr float kTouchLookStep = 5, kTouchLookMin = 5, kTouchLookMax = 90;
// The bounds of both touch ranges are multiples of their step, so a value held at a bound still
// steps evenly: 60 stepped down gives 58.
constexpr float kTouchAimStep = 2, kTouchAimMin = 2, kTouchAimMax = 60;

}  // namespace

void SettingsPanel::onEnable() {
    show();
}

// The direction matters only to stepped values; the on/off rows and the quality row change the
// same way for either sign.
void SettingsPanel::change(Setting setting, int direction) {
    engine::PrefsStore& prefs = engine().prefs();
    state::Options o = state::Options::read(prefs);
    const kit::ControlSettings kitSettings = kit::readControlSettings(prefs);
    // A setting found in neither table passes both loops unchanged and is handled by the switch.
    for (const SteppedOption& s : kSteppedOptions)
        if (s.setting == setting) o.*s.value = stepped(o.*s.value, s.step, direction, s.lo, s.hi);
    for (auto [flipped, flag] : kFlippedOptions)
        if (flipped == setting) o.*flag = !(o.*flag);
    switch (setting) {
        case Setting::Quality:
            // From AUTO the first press gives LOW, and later presses alternate HIGH and LOW; this
            // row never returns to AUTO.
            o.quality = o.quality == state::Options::kQualityLow ? state::Options::kQualityHigh
                                                                 : state::Options::kQualityLow;
            break;
        case Setting::TouchLook:
            // Goes straight to the preferences, because this value comes from the kit's settings
            // and not from the options written below.
            prefs.setFloat(state::keys::TouchS, stepped(kitSettings.touchS, kTouchLookStep, direction,
                                                        kTouchLookMin, kTouchLookMax));
            break;
        case Setting::TouchAimLook:
            prefs.setFloat(state::keys::TouchAS, stepped(kitSettings.touchAS, kTouchAimStep, direction,
                                                         kTouchAimMin, kTouchAimMax));
            break;
        case Setting::AutoShot:
            prefs.setInt(state::keys::AutoShot, kitSettings.autoShot ? 0 : 1);
            break;
        case Setting::Count:
            // Count is not a row, so nothing is written, clicked or redrawn.
            return;
        default:  // stepped or turned over above
            break;
    }
    // Writes the full set read above, so the other options keep their values. It must come before
    // show(), which reads the preferences again.
    o.write(engine().prefs());
    Bgsoundscript::click();
    show();
}

std::string SettingsPanel::valueText(Setting setting) const {
    const state::Options o = state::Options::read(engine().prefs());
    const kit::ControlSettings kitSettings = kit::readControlSettings(engine().prefs());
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
            // Any value other than AUTO or LOW reads as HIGH.
            return o.quality == state::Options::kQualityAuto  ? "AUTO"
                   : o.quality == state::Options::kQualityLow ? "LOW"
                                                              : "HIGH";
        case Setting::TouchSize:
            return percent(o.touchButtonSize);
        case Setting::TouchLook:
            return std::to_string(int(std::lround(kitSettings.touchS)));
        case Setting::TouchAimLook:
            return std::to_string(int(std::lround(kitSettings.touchAS)));
        case Setting::AimHold:
            return o.aimHold ? "HOLD" : "TOGGLE";
        case Setting::AimAssist:
            return onOff(o.aimAssist);
        case Setting::AutoShot:
            return onOff(kitSettings.autoShot);
        case Setting::Haptics:
            return onOff(o.haptics);
        case Setting::Count:
            break;
    }
    return {};
}

// Slot i of values shows the Setting whose number is i, so the labels must be in the enum's order;
// an empty slot is skipped.
void SettingsPanel::show() {
    for (size_t i = 0; i < kSettings; ++i)
        if (engine::Text* t = values[i].get()) t->text = valueText(static_cast<Setting>(i));
}
