// The player's settings beyond the sound switch, each under a key of its own in the saved progress
// store: volumes, the look, the field of view, the graphics quality, the touch buttons' size, aim help and
// vibration.
#pragma once

namespace engine {
class PrefsStore;
}

namespace state {

struct Options {
    float masterVolume = 1;     // "masterVolume", 0..1
    float musicVolume = 0.8f;   // "musicVolume", 0..1: the menu theme
    float effectsVolume = 1;    // "effectsVolume", 0..1: every other sound
    float lookSensitivity = 1;  // "lookSensitivity", a factor on every device's look, 0.25..3
    bool invertLook = false;    // "invertLook", 1: moving up looks down
    float fieldOfView = 60;     // "fieldOfView", degrees, 45..90
    // "graphicsQuality": not chosen yet (the game picks from its frame times), low or high.
    static constexpr int kQualityAuto = 0, kQualityLow = 1, kQualityHigh = 2;
    int quality = kQualityAuto;
    float touchButtonSize = 1;  // "touchButtonSize", a factor on the touch buttons, 0.75..1.5
    bool aimAssist = true;      // "aimAssist", 1: fingers and pads get aim help (the mouse never does)
    bool aimHold = false;       // "aimHold", 1: the touch AIM button aims while held; 0: a tap switches
    bool haptics = true;        // "haptics", 1: the phone or the pad vibrates on hits, kills, an empty gun

    // Values outside their range read as the nearest allowed one.
    static Options read(const engine::PrefsStore& prefs);
    void write(engine::PrefsStore& prefs) const;
};

}  // namespace state
