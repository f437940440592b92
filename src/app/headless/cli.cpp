// Parses the command line strictly: unknown options and malformed values are errors.
#include "app/headless/cli.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

// Walks the arguments once, left to right, filling the options of a ParseResult and stopping at
// the first fault, whose message goes into error. Options read before the fault stay set, so a
// caller has to look at error before using them. Whole numbers go through parseNumber, which
// accepts a text only when from_chars uses up all of it: "12x", " 12" and "+12" all fail.
// Conflicts between options are checked after the loop, so the order they were given in does not
// matter.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Splits at the first dash. A lone "7" means 7 to 7, "-5" fails on its empty left half, and
// "3-4-5" fails because the right half "4-5" is not one number. from and to may already be
// overwritten when this returns false.
bool parseLevels(const std::string& s, int& from, int& to) {
    auto dash = s.find('-');
    if (dash == std::string::npos) {
        if (!parseNumber(s, from)) return false;
        to = from;
    } else if (!parseNumber(s.substr(0, dash), from) || !parseNumber(s.substr(dash + 1), to)) {
        return false;
    }
    // Together the three tests bound both ends: from cannot pass 160 because to cannot, and to
    // cannot fall below 1 because from cannot.
    return from >= 1 && to <= 160 && from <= to;
}

}  // namespace

std::string usage() {
    return "usage: iron-viper-raid [options]\n"
           "  --headless            run without a window (fixed 1/60 s frames)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after as many frames as S seconds make\n"
           "  --seed N              seed of the game's random source (default 1)\n"
           "  --data-dir DIR        where progress.db and settings.ini live\n"
           "  --script FILE         follow a scripted run (see README); exit 1 on a failed step\n"
           "  --autoplay            let the bot play the campaign\n"
           "  --human               with --autoplay: play with a person's sight, reaction, aim and cash\n"
           "  --location L          with --autoplay: city, desert, jungle, beach or all\n"
           "  --levels A-B          with --autoplay: the level range (1-160)\n"
           "  --monkey N            press random buttons and controls for N frames, checking invariants\n"
           "  --fullscreen          start in full screen (F11 toggles)\n"
           "  --screenshot FILE     write a PNG of the last frame\n"
           "  --record FILE         record every input event with its frame\n"
           "  --replay FILE         play recorded input back into the same frames\n"
           "  --inject FILE         drive the window through SDL events from input steps (tests)\n"
           "  --frame-digests FILE  write a fingerprint of every frame's output (tests)\n"
           "  --quiet               keep the log off standard error\n"
           "  --help                show this help\n"
           "  --version             show the version\n";
}

// The program's own name must not be in args, since args[0] is already read as an option. When an
// option is repeated, the last value wins.
ParseResult parseArgs(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It is taken whatever it looks like: "--script --quiet" makes
        // "--quiet" the script path. a is bound to the option's own element, so it still names the
        // option after i has moved.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--human") {
            o.human = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--frames") {
            // Parsed into a local first, so o.frames stays unset unless the value is good. Zero is
            // accepted and counts as given, which is different from leaving the option out.
            int64_t n = 0;
            if (!value(v)) break;
            if (!parseNumber(v, n) || n < 0) {
                r.error = "--frames takes a whole number of frames, not \"" + v + "\"";
                break;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            if (!value(v)) break;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // An empty text needs its own test, because strtod then leaves end on the terminating
            // zero as if all had been read. "1.5x" stops at the x, while "inf", "nan" and an
            // overflowing "1e999" parse to the end and are caught by isfinite.
            if (v.empty() || *end != '\0' || !std::isfinite(s) || s < 0) {
                r.error = "--seconds takes a number of seconds, not \"" + v + "\"";
                break;
            }
            o.seconds = s;
        } else if (a == "--seed") {
            if (!value(v)) break;
            // A number too big for the seed's type makes from_chars fail instead of wrapping
            // round, so no range test follows.
            if (!parseNumber(v, o.seed)) {
                r.error = "--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"";
                break;
            }
        } else if (a == "--monkey") {
            int64_t n = 0;
            if (!value(v)) break;
            if (!parseNumber(v, n) || n < 0) {
                r.error = "--monkey takes a whole number of frames, not \"" + v + "\"";
                break;
            }
            o.monkeyFrames = n;
        } else if (a == "--location") {
            if (!value(v)) break;
            if (v != "city" && v != "desert" && v != "jungle" && v != "beach" && v != "all") {
                r.error = "--location takes city, desert, jungle, beach or all, not \"" + v + "\"";
                break;
            }
            o.autoplayLocation = v;
        } else if (a == "--levels") {
            if (!value(v)) break;
            if (!parseLevels(v, o.levelFrom, o.levelTo)) {
                r.error = "--levels takes A-B with 1 <= A <= B <= 160, not \"" + v + "\"";
                break;
            }
        } else if (a == "--data-dir" || a == "--script" || a == "--screenshot" || a == "--record" ||
                   a == "--replay" || a == "--inject" || a == "--frame-digests") {
            if (!value(v)) break;
            // Elsewhere an empty path means the option was not given, so an empty script path,
            // say, would quietly start another kind of run.
            if (v.empty()) {
                r.error = "option " + a + " needs a non-empty value";
                break;
            }
            if (a == "--data-dir") o.dataDir = v;
            if (a == "--script") o.scriptPath = v;
            if (a == "--screenshot") o.screenshotPath = v;
            if (a == "--record") o.recordPath = v;
            if (a == "--replay") o.replayPath = v;
            if (a == "--inject") o.injectPath = v;
            if (a == "--frame-digests") o.frameDigestsPath = v;
        } else {
            // Bare words without dashes end up here too, as there are no positional arguments.
            r.error = "unknown option \"" + a + "\"";
            break;
        }
    }
    // Testing error first keeps the message of an earlier fault from being replaced by one about a
    // conflict. Without this check frameBudget would use the frames and ignore the seconds.
    if (r.error.empty() && o.frames && o.seconds) r.error = "use --frames or --seconds, not both";
    if (r.error.empty() && !o.injectPath.empty() &&
        (o.headless || !o.scriptPath.empty() || !o.replayPath.empty() || o.autoplay || o.monkeyFrames))
        r.error = "--inject drives the window by itself: not with --headless, --script, --replay, --autoplay or --monkey";
    return r;
}

}  // namespace app
