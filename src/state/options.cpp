// Reading and writing the player's settings.
#include "state/options.h"

#include <algorithm>

#include "platform/engine/prefs_store.h"
#include "state/keys.h"

namespace state {

namespace {
// Reading and writing share these constants, so a setting loads from the key it was saved under.
// Respelling one would leave a player's stored value unread and bring back the default.
constexpr const char* kMaster = keys::volumeMaster;
constexpr const char* kMusic = keys::volumeMusic;
constexpr const char* kEffects = keys::volumeEffects;
constexpr const char* kLook = "lookSensitivity";
constexpr const char* kInvert = "invertLook";
constexpr const char* kFov = "fieldOfView";
constexpr const char* kQuality = "graphicsQuality";
constexpr const char* kTouch = "touchButtonSize";
constexpr const char* kAimAssist = keys::aimAssist;
constexpr const char* kAimHold = keys::aimHold;
constexpr const char* kHaptics = keys::haptics;
}  // namespace

// The struct's own defaults serve as the fallbacks for absent float keys, and clamping follows the
// lookup: a stored field of view of 120 reads as 90.
Options Options::read(const engine::PrefsStore& prefs) {
    Options o;
    o.masterVolume = std::clamp(prefs.getFloat(kMaster, o.masterVolume), 0.0f, 1.0f);
    o.musicVolume = std::clamp(prefs.getFloat(kMusic, o.musicVolume), 0.0f, 1.0f);
    o.effectsVolume = std::clamp(prefs.getFloat(kEffects, o.effectsVolume), 0.0f, 1.0f);
    o.lookSensitivity = std::clamp(prefs.getFloat(kLook, o.lookSensitivity), 0.25f, 3.0f);
    // Off by default, so only an exact 1 turns it on; a stored 5 reads as off.
    o.invertLook = prefs.getInt(kInvert, 0) == 1;
    o.fieldOfView = std::clamp(prefs.getFloat(kFov, o.fieldOfView), 45.0f, 90.0f);
    // An absent key gives 0, which is kQualityAuto, so "not chosen yet" needs no stored value. A
    // stored 7 reads as 2, high.
    o.quality = std::clamp(prefs.getInt(kQuality, 0), 0, 2);
    o.touchButtonSize = std::clamp(prefs.getFloat(kTouch, o.touchButtonSize), 0.75f, 1.5f);
    // On by default, so only a stored 0 turns it off.
    o.aimAssist = prefs.getInt(kAimAssist, 1) != 0;
    o.aimHold = prefs.getInt(kAimHold, 0) == 1;
    o.haptics = prefs.getInt(kHaptics, 1) != 0;
    return o;
}

// Members are stored as they stand, without clamping; the ranges are applied in read.
void Options::write(engine::PrefsStore& prefs) const {
    prefs.setFloat(kMaster, masterVolume);
    prefs.setFloat(kMusic, musicVolume);
    prefs.setFloat(kEffects, effectsVolume);
    prefs.setFloat(kLook, lookSensitivity);
    prefs.setInt(kInvert, invertLook ? 1 : 0);
    prefs.setFloat(kFov, fieldOfView);
    // Until the player chooses, the game picks from its frame times.
    if (quality != kQualityAuto) prefs.setInt(kQuality, quality);
    prefs.setFloat(kTouch, touchButtonSize);
    prefs.setInt(kAimAssist, aimAssist ? 1 : 0);
    prefs.setInt(kAimHold, aimHold ? 1 : 0);
    prefs.setInt(kHaptics, haptics ? 1 : 0);
}

}  // namespace state
