// The command line: what it takes, and the values and modes it turns away.
#include "app/cli/cli.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace {

// Splits on white space only and knows no quoting, so an argument in these tests cannot contain a
// space.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

struct CommandLineTest : ::testing::Test {
    // Must be declared before file, whose initializer uses it; members are initialized in the
    // order of declaration.
    const testing_support::TempDir dir{"cli"};
    std::string file = (dir / "steps.txt").string();
    // The file has to exist before a line is parsed, since a missing path is an error of its own.
    void SetUp() override { std::ofstream(file) << "wait 1\n"; }
    // The line with FILE and DIR standing for a file and a directory that exist.
    app::ParseResult parse(std::string line) {
        for (auto [token, path] : {std::pair{"FILE", file}, std::pair{"DIR", dir.string()}})
            for (size_t at; (at = line.find(token)) != std::string::npos;) line.replace(at, 4, path);
        // The words go in without a program name in front.
        return app::parseArgs(words(line));
    }
};

// Each line must fail with an error containing the given part. A line that is accepted leaves the
// error empty, so it fails the search too.
TEST_F(CommandLineTest, RejectsValuesAndModesThatCannotMeanAnything) {
    struct Case {
        const char* args;
        const char* message;  // a part of the one-line error
    };
    // The numbers sit at or beyond a limit: 4294967296 is one more than 32 unsigned bits hold, and
    // 0.001 seconds is 0.06 of a frame at 60 a second, less than one. The rest covers malformed
    // values, options that need or exclude another, and paths of the wrong kind.
    const Case cases[] = {
        {"--bogus", "not expected: --bogus"},
        {"--frames", "--frames"},
        {"--frames x", "not \"x\""},
        {"--frames 0", "--frames takes a whole number of frames from 1"},
        {"--frames 99999999999999999999", "not \"99999999999999999999\""},
        {"--frames=-3", "not \"-3\""},
        {"--seconds 1e18", "--seconds takes a number of seconds"},
        {"--seconds 0.001", "not \"0.001\""},
        {"--seconds nan", "not \"nan\""},
        {"--seconds inf", "not \"inf\""},
        {"--seed -1", "--seed takes a whole number"},
        {"--seed 4294967296", "not \"4294967296\""},
        {"--monkey 1e3 --headless", "--monkey takes a whole number"},
        {"--monkey 100", "--monkey requires --headless"},
        {"--seconds 1 --frames 2", "excludes"},
        {"--frames 1 --frames 2", "--frames"},
        {"--headless --script FILE --autoplay", "--script excludes --autoplay"},
        {"--headless --script FILE --monkey 10", "--script excludes --monkey"},
        {"--headless --monkey 10 --autoplay", "--autoplay excludes --monkey"},
        {"--headless --script DIR", "directory"},
        {"--headless --script DIR/missing.txt", "does not exist"},
        {"--replay DIR/missing.rec", "--replay: File does not exist"},
        {"--inject DIR", "--inject: File is actually a directory"},
        {"--headless --location city", "--location requires --autoplay"},
        {"--headless --levels 1-5", "--levels requires --autoplay"},
        {"--autoplay --location mars", "not \"mars\""},
        {"--autoplay --levels 5-2", "not \"5-2\""},
        {"--autoplay --levels 0-3", "not \"0-3\""},
        {"--headless --autoplay --thumb", "--thumb requires --human"},
        {"--headless --autoplay --human --aim-assist on", "--aim-assist requires --thumb"},
        {"--headless --autoplay --human --thumb --aim-assist 1", "--aim-assist takes on or off, not \"1\""},
        {"--headless --screenshot out.png", "--headless excludes --screenshot"},
        {"--headless --record out.rec", "--headless excludes --record"},
        {"--headless --fullscreen", "--headless excludes --fullscreen"},
        {"--inject FILE --script FILE", "--script excludes --inject"},
        {"--data-dir=", "--data-dir"},
        {"--headless=no", "headless"},
        {"--quiet --verbose", "--quiet excludes --verbose"},
        {"extra", "not expected: extra"},
    };
    for (const auto& c : cases) {
        app::ParseResult r = parse(c.args);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.args << " gave \"" << r.error << "\"";
        // The error is meant to be printed as a single line, so a message with a line break fails
        // even if its text matches.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.args;
    }
}

TEST_F(CommandLineTest, TakesValuesAfterAnEqualsSignOrAsTheNextWord) {
    // Both spellings must give the same options, so one set of checks serves the two lines.
    for (const char* line : {"--headless --frames=10 --seed=7 --data-dir=DIR",
                             "--headless --frames 10 --seed 7 --data-dir DIR"}) {
        app::ParseResult r = parse(line);
        ASSERT_EQ(r.error, "") << line;
        EXPECT_TRUE(r.options.headless);
        EXPECT_EQ(r.options.frames, 10);
        EXPECT_EQ(r.options.seed, 7u);
        EXPECT_EQ(r.options.dataDir, dir.string());
    }
    // The range is split into its two ends, 3 and 9.
    app::ParseResult bot = parse("--headless --autoplay --location desert --levels 3-9 --verbose");
    ASSERT_EQ(bot.error, "");
    EXPECT_EQ(bot.options.autoplayLocation, "desert");
    EXPECT_EQ(bot.options.levelFrom, 3);
    EXPECT_EQ(bot.options.levelTo, 9);
    EXPECT_TRUE(bot.options.verbose);
    // Runs without --headless, because that option excludes --screenshot.
    app::ParseResult script = parse("--script FILE --screenshot out.png --seconds 2.5");
    ASSERT_EQ(script.error, "");
    EXPECT_EQ(script.options.scriptPath, file);
    // Exact comparison works here, as 2.5 has an exact binary form.
    EXPECT_EQ(script.options.seconds, 2.5);
    // Help is recognized among other options and after them, not just alone.
    EXPECT_TRUE(parse("--headless --frames 5 --help").options.help);
}

// Seconds are counted at 60 frames each, so 2.5 gives 150. A result the counter cannot hold comes
// back as nullopt instead of a wrapped number, and so do negative and NaN input.
TEST(CommandLine, SecondsBecomeFramesOnlyWhileACounterHoldsThem) {
    EXPECT_EQ(app::framesForSeconds(2.5), 150);
    EXPECT_EQ(app::framesForSeconds(0), 0);
    // 1.5e17 times 60 is 9e18, just under the signed 64-bit limit of about 9.22e18. The next case,
    // 1e18, would need 6e19.
    EXPECT_EQ(app::framesForSeconds(1.5e17), 9'000'000'000'000'000'000);
    EXPECT_EQ(app::framesForSeconds(1e18), std::nullopt);
    EXPECT_EQ(app::framesForSeconds(-1), std::nullopt);
    EXPECT_EQ(app::framesForSeconds(std::nan("")), std::nullopt);
}

// The list is written out by hand, so a new option has to be added here to be checked.
TEST(CommandLine, HelpNamesEveryOption) {
    const std::string help = app::usage();
    for (const char* option :
         {"--headless", "--frames N", "--seconds S", "--seed N", "--data-dir DIR", "--script FILE",
          "--autoplay", "--location L", "--levels A-B", "--monkey N", "--fullscreen", "--screenshot FILE",
          "--record FILE", "--replay FILE", "--inject FILE", "--quiet", "--verbose", "--help", "--version"})
        EXPECT_NE(help.find("  " + std::string(option) + " "), std::string::npos) << option << " in\n"
                                                                                  << help;
}

}  // namespace
