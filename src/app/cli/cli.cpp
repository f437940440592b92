// The command line, parsed by CLI11: the options, their values, and which of them go together.
#include "app/cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

// Succeeds only when the whole text is one number. from_chars stops at the first character it
// can't use, so "12x" yields 12 with `p` short of `end` and is refused. It also skips no spaces,
// takes no leading plus sign and reports a value too large for T. `out` may already be written
// when this returns false, as with "12x".
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Splits at the first dash: "3-10" gives 3 and 10, and a lone "7" gives 7 to 7. "-5" has its dash
// at position 0, so the empty left part fails. `from` and `to` can be changed even when the result
// is false.
bool parseLevels(const std::string& s, int& from, int& to) {
    auto dash = s.find('-');
    if (dash == std::string::npos) {
        if (!parseNumber(s, from)) return false;
        to = from;
    } else if (!parseNumber(s.substr(0, dash), from) || !parseNumber(s.substr(dash + 1), to)) {
        return false;
    }
    // The three tests together keep both ends within 1 to 160: "0-5" fails the first, "150-161"
    // the second and "9-3" the third.
    return from >= 1 && to <= 160 && from <= to;
}

// The fixed frame of a headless run, as the help and the errors write it: "1/60 s".
std::string frameTimeText() {
    return "1/" + std::to_string(engine::kFramesPerSecond) + " s";
}

// ValidationError is a kind of CLI::ParseError, so a rejection inside an option's callback leaves
// the parse and ends up as the error text in parseArgs.
[[noreturn]] void reject(const std::string& message) {
    throw CLI::ValidationError(message);
}

// A count of frames: a whole number from 1 up that fits the frame counter.
int64_t frameCount(const std::string& option, const std::string& v) {
    int64_t n = 0;
    // A value past INT64_MAX fails in parseNumber instead of wrapping, and 0 or a negative count
    // fails the second test.
    if (!parseNumber(v, n) || n < 1)
        reject(option + " takes a whole number of frames from 1 to " + std::to_string(INT64_MAX) +
               ", not \"" + v + "\"");
    return n;
}

// The program's options, bound to `o`. Parsing and the help text both come from this one list.
void defineOptions(CLI::App& cli, Options& o) {
    // Options copy these defaults when they are added, so this must come before the first flag.
    // With it, a contrary value such as --headless=false is an error.
    cli.option_defaults()->disable_flag_override();
    auto* headless =
        cli.add_flag("--headless", o.headless, "run without a window (fixed " + frameTimeText() + " frames)");
    // The callbacks write through a reference to `o`, so `o` must live until parsing is done.
    auto* frames = cli.add_option_function<std::string>(
                          "--frames", [&o](const std::string& v) { o.frames = frameCount("--frames", v); },
                          "stop after N frames")
                       ->type_name("N");
    auto* seconds = cli.add_option_function<std::string>(
                           "--seconds",
                           [&o](const std::string& v) {
                               char* end = nullptr;
                               double s = std::strtod(v.c_str(), &end);
                               std::optional<int64_t> n;
                               // For an empty value strtod leaves `end` on the terminating zero,
                               // just as after a full parse, so emptiness needs its own test.
                               // strtod also reads "nan" and "inf"; framesForSeconds gives no
                               // count for those.
                               if (!v.empty() && *end == '\0') n = framesForSeconds(s);
                               // A positive time can still make no frame: 0.001 s is 0.06 of a
                               // frame, which rounds to 0 and is refused.
                               if (!n || *n < 1)
                                   reject("--seconds takes a number of seconds that makes from 1 to " +
                                          std::to_string(INT64_MAX) + " frames of " + frameTimeText() +
                                          ", not \"" + v + "\"");
                               // The count above only checks the value; what is stored is the
                               // seconds, so a user of the option has to convert them again.
                               o.seconds = s;
                           },
                           "stop after as many frames as S seconds make")
                        ->type_name("S");
    cli.add_option_function<std::string>(
           "--seed",
           [&o](const std::string& v) {
               // The seed is unsigned and 32 bits wide, so parseNumber itself refuses "-1" and
               // 4294967296.
               if (!parseNumber(v, o.seed))
                   reject("--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"");
           },
           "seed of the game's random source (default 1)")
        ->type_name("N");
    // A validator answers with an error text, or an empty string to accept. Empty paths are
    // refused because Options uses an empty string for "not given": an empty --data-dir would
    // quietly select the default directory.
    auto nonEmpty = CLI::Validator(
        [](std::string& v) { return v.empty() ? std::string("needs a non-empty value") : std::string(); },
        "");
    // The help text names the value itself; the checks need no words of their own there.
    CLI::Validator existingFile = CLI::ExistingFile;
    existingFile.description("");
    // A FILE the run reads, which must be there, and one it writes.
    auto fileToRead = [&](const char* name, std::string& path, const char* help) {
        // ExistingFile refuses a directory as well as a missing path.
        return cli.add_option(name, path, help)->check(existingFile)->type_name("FILE");
    };
    auto fileToWrite = [&](const char* name, std::string& path, const char* help) {
        return cli.add_option(name, path, help)->type_name("FILE")->check(nonEmpty);
    };
    // A switch for the run, on or off; left unset it keeps the saved or built-in choice.
    auto onOff = [&](const std::string& name, std::optional<bool>& value, const char* help) {
        // The callback runs during the parse, after this helper has returned, so it holds its own
        // copy of `name`. `value` is a field of `o` and can be held by reference.
        return cli
            .add_option_function<std::string>(
                name,
                [name, &value](const std::string& v) {
                    if (v != "on" && v != "off") reject(name + " takes on or off, not \"" + v + "\"");
                    value = v == "on";
                },
                help)
            ->type_name("on|off");
    };
    cli.add_option("--data-dir", o.dataDir, "where progress.db and settings.ini live")
        ->type_name("DIR")
        ->check(nonEmpty);
    auto* script =
        fileToRead("--script", o.scriptPath, "follow a scripted run (see README); exit 1 on a failed step");
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay, "let the bot play the campaign");
    auto* human = cli.add_flag("--human", o.human,
                               "with --autoplay: play with a person's sight, reaction, aim and cash");
    auto* thumb = cli.add_flag("--thumb", o.thumb,
                               "with --human: fight on a phone's touch controls with a thumb's limits");
    auto* aimAssist = onOff("--aim-assist", o.aimAssist,
                            "with --thumb: aim assist on or off for the run (default: the saved setting)");
    auto* location =
        cli.add_option_function<std::string>(
               "--location",
               [&o](const std::string& v) {
                   if (v != "city" && v != "desert" && v != "jungle" && v != "beach" && v != "all")
                       reject("--location takes city, desert, jungle, beach or all, not \"" + v + "\"");
                   o.autoplayLocation = v;
               },
               "with --autoplay: city, desert, jungle, beach or all")
            ->type_name("L");
    auto* levels = cli.add_option_function<std::string>(
                          "--levels",
                          [&o](const std::string& v) {
                              if (!parseLevels(v, o.levelFrom, o.levelTo))
                                  reject("--levels takes A-B with 1 <= A <= B <= 160, not \"" + v + "\"");
                          },
                          "with --autoplay: the level range (1-160)")
                       ->type_name("A-B");
    auto* monkey =
        cli.add_option_function<std::string>(
               "--monkey", [&o](const std::string& v) { o.monkeyFrames = frameCount("--monkey", v); },
               "headless: press random buttons and controls for N frames, checking invariants")
            ->type_name("N");
    auto* fullscreen = cli.add_flag("--fullscreen", o.fullscreen, "start in full screen (F11 toggles)");
    auto* screenshot =
        fileToWrite("--screenshot", o.screenshotPath, "in the window: write a PNG of the last frame");
    auto* record =
        fileToWrite("--record", o.recordPath, "in the window: record every input event with its frame");
    auto* replay =
        fileToRead("--replay", o.replayPath, "in the window: play recorded input back into the same frames");
    auto* inject =
        fileToRead("--inject", o.injectPath, "drive the window through SDL events from input steps (tests)");
    auto* realTime =
        cli.add_flag("--real-time", o.realTime,
                     "in the window: keep a script's fixed frames at real time (to record the sound)");
    // No rule below mentions this option, so its pointer is not kept; it works with and without a
    // window.
    fileToWrite("--frame-digests", o.frameDigestsPath, "write a fingerprint of every frame's output (tests)");
    auto* fewDraws = onOff("--few-draws", o.fewDraws,
                           "in the window: low quality in few draws as the browser draws it (still shapes "
                           "merged, no instancing), on or off");
    auto* quiet = cli.add_flag("--quiet", o.quiet, "keep the log off standard error");
    auto* verbose =
        cli.add_flag("--verbose", o.verbose, "also show the log's details (ad network, window, sound)");
    // Replaces the help flag CLI11 adds by itself. Given on the command line, it makes the parse
    // throw CallForHelp, which parseArgs turns into `help`.
    cli.set_help_flag("-h,--help", "show this help");
    cli.add_flag("--version", o.version, "show the version");

    // Modes that cannot run together: each names what the other one would silently drop.
    frames->excludes(seconds);
    // excludes() returns the option it was called on, so both exclusions belong to --script. With
    // the next line, no two of script, autoplay and monkey can be combined.
    script->excludes(autoplay)->excludes(monkey);
    autoplay->excludes(monkey);
    // needs() works one way: --autoplay runs without --location, but not the reverse. The rules
    // below form a chain, so --aim-assist requires --thumb, --human and --autoplay too.
    location->needs(autoplay);
    levels->needs(autoplay);
    human->needs(autoplay);
    thumb->needs(human);
    aimAssist->needs(thumb);
    // Since --monkey requires --headless, it also cannot be combined with the window-only options
    // listed below.
    monkey->needs(headless);
    fewDraws->excludes(headless);
    quiet->excludes(verbose);
    for (CLI::Option* windowOnly : {screenshot, record, replay, fullscreen, inject, realTime})
        windowOnly->excludes(headless);
    // --record is not in this list, so injected input can be recorded.
    for (CLI::Option* driver : {script, replay, autoplay, monkey}) inject->excludes(driver);
}

}  // namespace

std::optional<int64_t> framesForSeconds(double seconds) {
    // 2^63 frames is where the counter ends; anything at or past it (or not a number) has no frame count.
    double frames = std::nearbyint(seconds / kHeadlessFrameSeconds);
    // Written as a negated >= because every comparison with NaN is false, so NaN is turned away
    // here too. The limit is 2^63 itself, which a double holds exactly, unlike INT64_MAX. Casting
    // a value outside the range would be undefined behaviour, so this test must precede the cast.
    if (!(frames >= 0) || frames >= 9223372036854775808.0) return std::nullopt;
    return static_cast<int64_t>(frames);
}

std::string usage() {
    // Nothing is parsed here; the options only need something to bind to while their names and
    // descriptions are read.
    Options unused;
    CLI::App cli;
    defineOptions(cli, unused);
    std::string out = "usage: iron-viper-raid [options]\n";
    for (const CLI::Option* opt : cli.get_options()) {
        std::string name = opt->get_name() + (opt->get_type_name().empty() ? "" : " " + opt->get_type_name());
        // Pads the name to 22 columns, so "--seed N" with its 8 characters gets 14 spaces. A name
        // of 22 or more still gets one space before its description.
        name.resize(std::max<size_t>(name.size() + 1, 22), ' ');
        out += "  " + name + opt->get_description() + "\n";
    }
    return out;
}

ParseResult parseArgs(const std::vector<std::string>& args) {
    ParseResult r;
    CLI::App cli;
    defineOptions(cli, r.options);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CallForHelp and ExtrasError both derive from ParseError, so their handlers must stay ahead
    // of the general one.
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        r.options.help = true;
    } catch (const CLI::ExtrasError& e) {
        r.error = std::string(e.what()) + " (--help lists the options)";
    } catch (const CLI::ParseError& e) {
        r.error = e.what();
    }
    // After a failed parse `options` may hold some of the values already read, so look at `error`
    // before using them.
    return r;
}

}  // namespace app
