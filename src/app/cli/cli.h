// Command-line options of iron-viper-raid and their parsing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/time.h"

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    uint32_t seed = 1;
    std::string dataDir;  // empty: $IRON_VIPER_RAID_DATA or the XDG data directory
    std::string scriptPath;
    bool fullscreen = false;
    std::string screenshotPath;
    std::string recordPath;
    std::string replayPath;
    std::string injectPath;        // desktop only: input steps pushed as SDL events
    bool realTime = false;         // desktop only: fixed frames kept at real time (recording the sound)
    std::string frameDigestsPath;  // a fingerprint of every frame's output, one line a frame
    std::optional<bool> fewDraws;  // desktop only: low drawn as the browser draws it (or not)
    bool autoplay = false;
    bool human = false;                    // with --autoplay: the bot plays with a person's limits
    bool thumb = false;                    // with --human: the fight on a phone's touch controls
    std::optional<bool> aimAssist;         // with --thumb: the aim assist setting for the run
    std::string autoplayLocation = "all";  // city, desert, jungle, beach, all
    int levelFrom = 1, levelTo = 160;
    std::optional<int64_t> monkeyFrames;
    bool quiet = false;
    bool verbose = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty on success
};

// Parses the arguments after the program's name. Unknown options, malformed values, files that are
// not there and options that cannot go together are errors, with a one-line message.
ParseResult parseArgs(const std::vector<std::string>& args);
// The help text: every option with its value and meaning.
std::string usage();
constexpr double kHeadlessFrameSeconds = engine::kFrameSeconds;
// The number of fixed frames `seconds` make, rounded; none when it is negative, not a number, or more
// than a frame counter holds.
std::optional<int64_t> framesForSeconds(double seconds);

}  // namespace app
