// Names of the saved progress keys, so that every screen reads and writes exactly the same key.
#pragma once

namespace state::keys {

// Location and progress.
inline constexpr const char* alllevelSelection = "alllevelSelection";
inline constexpr const char* citylvl = "citylvl";
inline constexpr const char* desertlvl = "desertlvl";
inline constexpr const char* junglelvl = "junglelvl";
inline constexpr const char* waterlvl = "waterlvl";
inline constexpr const char* nextlvl = "nextlvl";
inline constexpr const char* levelsmenu = "levelsmenu";
inline constexpr const char* resetnow = "resetnow";
inline constexpr const char* weaponz = "weaponz";

// Cash and scores.
inline constexpr const char* totalpoints = "totalpoints";
inline constexpr const char* Completedscore = "Completedscore";

// Graphics quality: 0 not chosen yet (the game picks from measured frame times), 1 low, 2 high.
inline constexpr const char* graphicsQuality = "graphicsQuality";

// Mission signals.
inline constexpr const char* playerdied = "playerdied";

// Weapon shop: bought markers and selection markers.
inline constexpr const char* shotgun = "shotgun";
inline constexpr const char* ak47 = "ak47";
inline constexpr const char* m4 = "m4";
inline constexpr const char* sniper = "sniper";
inline constexpr const char* Gun2 = "Gun2";
inline constexpr const char* Gun3 = "Gun3";
inline constexpr const char* Gun4 = "Gun4";
inline constexpr const char* Gun5 = "Gun5";

// Cash gun shop: the chooser position and the owned markers of guns 1..6.
inline constexpr const char* Gunz = "Gunz";
inline constexpr const char* purchazedfinal1 = "purchazedfinal1";
inline constexpr const char* purchazedfinal2 = "purchazedfinal2";
inline constexpr const char* purchazedfinal3 = "purchazedfinal3";
inline constexpr const char* purchazedfinal4 = "purchazedfinal4";
inline constexpr const char* purchazedfinal5 = "purchazedfinal5";
inline constexpr const char* purchazedfinal6 = "purchazedfinal6";
// The owned marker of gun n (1..6); nullptr for any other n.
constexpr const char* purchazedfinal(int n) {
    constexpr const char* names[] = {purchazedfinal1, purchazedfinal2, purchazedfinal3,
                                     purchazedfinal4, purchazedfinal5, purchazedfinal6};
    return n >= 1 && n <= 6 ? names[n - 1] : nullptr;
}

// Rewarded videos and ads.
inline constexpr const char* rewardCash = "rewardCash";
inline constexpr const char* GetReward = "GetReward";
inline constexpr const char* lvl = "lvl";
inline constexpr const char* lvlsnow = "lvlsnow";
inline constexpr const char* desertlevels = "desertlevels";
inline constexpr const char* snowlevels = "snowlevels";
inline constexpr const char* completNext = "completNext";

// Settings.
inline constexpr const char* soundd = "soundd";
// The player's sound levels, floats 0..1 (1 when absent), as the settings panel saves them.
inline constexpr const char* volumeMaster = "masterVolume";
inline constexpr const char* volumeMusic = "musicVolume";
inline constexpr const char* volumeEffects = "effectsVolume";
// Touch play: aim help for fingers and pads (int 0/1), the touch AIM button held or switched (int: 0
// switch, 1 hold), vibration (int 0/1) and the player's places of the touch buttons (a string, see
// kit::TouchLayout).
inline constexpr const char* aimAssist = "aimAssist";
inline constexpr const char* aimHold = "aimHold";
inline constexpr const char* haptics = "haptics";
inline constexpr const char* touchLayout = "touchLayout";

// The gameplay kit's own settings; never reuse them for anything else.
inline constexpr const char* Weapon = "Weapon";
inline constexpr const char* TouchS = "TouchS";
inline constexpr const char* TouchAS = "TouchAS";
inline constexpr const char* AutoShot = "AutoShot";

}  // namespace state::keys
