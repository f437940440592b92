// The game binary end to end: its command line, and scripted runs through the real scenes.
#include "support/game_binary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "app/cli/cli.h"
#include "platform/engine/prefs_store.h"
#include "support/store_file.h"

using testing_support::runGame;
using testing_support::TempDir;

namespace {

// The path hangs off IVR_SOURCE_DIR and not the working directory, so a test finds its step file
// wherever it is started from.
std::string script(const char* name) {
    return std::string(IVR_SOURCE_DIR) + "/tests/scripted_runs/" + name;
}

// Every case must end with status 2 and exactly one line on the output, so a refusal with the
// right status but a second line of explanation fails too.
TEST(GameBinary, BadCommandLinesGetOneLineAndStatusTwo) {
    const TempDir dir("badargs");
    // The first step is valid and only the second overflows. Status 2, not the 1 of a failed step,
    // shows that the script is refused as bad input.
    std::ofstream(dir / "overflow.txt") << "wait 1\nwait 1e18s\n";
    const std::string d = dir.string();
    // The cases cover an unknown option, a missing value, a count past 64 bits (twenty nines), a
    // reversed range, a directory given as a script, a file that does not exist, and options that
    // do not go together.
    for (const std::string& args : std::vector<std::string>{
             "--bogus", "--frames", "--frames 99999999999999999999", "--seconds 1e18", "--levels 5-2",
             "--headless --script " + d, "--headless --script " + d + "/overflow.txt",
             "--replay " + d + "/missing.rec", "--headless --screenshot " + d + "/shot.png",
             "--location city --headless"}) {
        // The data directory goes last, so in the bare "--frames" case the word that follows is
        // "--data-dir", which must not pass for a number.
        auto r = runGame(args + " --data-dir " + d);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.output.rfind("iron-viper-raid: ", 0), 0u) << r.output;
        // The first newline must also be the last character. For empty output both sides wrap to
        // the same value, so it is the prefix check above that catches a silent exit.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << args << ": " << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
    auto help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: iron-viper-raid"), std::string::npos);
    EXPECT_NE(runGame("--version").output.find("iron-viper-raid "), std::string::npos);
    // The same options joined with an equals sign must parse too, and the frame count is still
    // printed under --quiet.
    auto equals = runGame("--headless --quiet --frames=10 --data-dir=" + d);
    EXPECT_EQ(equals.status, 0) << equals.output;
    EXPECT_NE(equals.output.find("ran 10 frames"), std::string::npos) << equals.output;
}

// Each case aims an output option at one of the data directory's own files. The run must be
// refused before it opens its output, since opening for writing could already truncate the store.
TEST(GameBinary, OutputOptionsNeverWriteTheStoreAndEndWithStatusTwo) {
    const TempDir dir("guard");
    // A first run creates a real store, so the comparison at the end has contents to protect.
    ASSERT_EQ(runGame("--headless --quiet --frames 60 --data-dir " + dir.string()).status, 0);
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string store = bytes(dir / "progress.db");
    // Without this check, two failed reads would compare equal as empty strings and the test would
    // pass on nothing.
    ASSERT_FALSE(store.empty());
    // The folder has to exist for "shots/../progress.db-wal" to resolve to the store's log; this
    // spelling defeats a plain comparison of path text.
    std::filesystem::create_directories(dir / "shots");
    const std::string d = dir.string();
    for (const std::string& args :
         std::vector<std::string>{"--headless --frames 5 --frame-digests " + d + "/progress.db",
                                  "--headless --frames 5 --frame-digests " + d + "/shots/../progress.db-wal",
                                  "--frames 5 --record " + d + "/iron-viper-raid.lock",
                                  "--frames 5 --screenshot " + d + "/settings.ini"}) {
        auto r = runGame(args + " --data-dir " + d);
        EXPECT_EQ(r.status, 2) << args << ": " << r.output;
        EXPECT_EQ(r.output.rfind("iron-viper-raid: ", 0), 0u) << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << args << ": " << r.output;
    }
    EXPECT_EQ(bytes(dir / "progress.db"), store);
    // This file was never there, so the refusal has to go by the name and not by finding an
    // existing file.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.ini"));
}

TEST(GameBinary, TheDataFolderItMakesAndItsFilesArePrivate) {
    const TempDir top("private");
    const auto dir = top / "made" / "data";
    // Under umask 022 default modes come out as 755 for folders and 644 for files, so owner-only
    // modes can only come from the game asking for them.
    auto r = testing_support::runCommand("umask 022; exec " + testing_support::gameBinary() +
                                         " --headless --quiet --frames 60 --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    using std::filesystem::perms;
    // Both levels are checked because the game has to make the parent "made" as well as the data
    // folder itself.
    for (const auto& folder : {top / "made", dir})
        EXPECT_EQ(std::filesystem::status(folder).permissions(), perms::owner_all) << folder;
    for (const char* name : {"progress.db", "iron-viper-raid.lock"})
        EXPECT_EQ(std::filesystem::status(dir / name).permissions(), perms::owner_read | perms::owner_write)
            << name;
}

TEST(GameBinary, SettingsFileIsReadOnceAndItsFaultsAreReportedOnce) {
    const TempDir dir("settings");
    // Three faults, one a line: a bad address behind a byte-order mark, a key with no equals sign,
    // and a value of 20 + 100000 = 100020 bytes.
    std::ofstream(dir / "settings.ini")
        << "\xEF\xBB\xBFthis_game = not an address\nbanner_id\n"
        << "maker_page = https://example.org/" << std::string(100000, 'x') << "\n";
    auto r = runGame("--headless --frames 1 --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    // Counts matches that do not overlap, so 1 means both reported and not repeated. The part must
    // not be empty, or the search would never move on.
    auto count = [&](const std::string& part) {
        int n = 0;
        for (size_t at = 0; (at = r.output.find(part, at)) != std::string::npos; at += part.size()) ++n;
        return n;
    };
    // The first line's key is read through the byte-order mark, so its bad address is named.
    EXPECT_EQ(count("settings.ini:1: this_game kept its default"), 1) << r.output;
    EXPECT_EQ(count("settings.ini:2: ignored, expected key = value"), 1) << r.output;
    EXPECT_EQ(count("settings.ini:3: maker_page ignored: its value is 100020 bytes long"), 1) << r.output;
}

TEST(GameBinary, DefaultOutputIsWhatAPersonNeedsAndVerboseAddsTheDetails) {
    const TempDir dir("output");
    const std::string bot = "--headless --autoplay --location city --levels 1-2 --data-dir " + dir.string();
    auto plain = runGame(bot);
    ASSERT_EQ(plain.status, 0) << plain.output;
    // A line for each level and the summary; the ad network's messages stay in the log.
    std::istringstream lines(plain.output);
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);) seen.push_back(line);
    // Two level lines and one summary make three; a stray message from any other source breaks the
    // count.
    ASSERT_EQ(seen.size(), 3u) << plain.output;
    EXPECT_EQ(seen[0].rfind("City   level   1", 0), 0u) << plain.output;
    EXPECT_EQ(seen[2].rfind("won 2 levels", 0), 0u) << plain.output;
    dir.clear();
    auto verbose = runGame(bot + " --verbose");
    EXPECT_EQ(verbose.status, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("test ads: video network started"), std::string::npos) << verbose.output;
    EXPECT_NE(verbose.output.find("interstitial closed."), std::string::npos) << verbose.output;
}

TEST(GameBinary, HeadlessRunReachesTheMainMenuAndKeepsItsStore) {
    const TempDir dir("menu");
    auto r = runGame("--headless --seconds 6 --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("in scene MainMenu"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "progress.db"));
}

TEST(GameBinary, HeadlessRunLeavesAStoreThatOtherProgramsCanRead) {
    const TempDir dir("store");
    auto r = runGame("--headless --frames 600 --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;

    // The store is opened from the test's own process after the game has exited, as another
    // program would open it.
    testing_support::StoreFile db = testing_support::StoreFile::of(dir);
    ASSERT_TRUE(db.isOpen());
    // SQLite keeps WAL mode and the application id in the file itself, so a new connection reports
    // what the game set.
    EXPECT_EQ(db.text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.text("PRAGMA application_id"), std::to_string(engine::PrefsStore::kApplicationId));
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
    // The frames of the run wrote progress (the splash and the menu set keys), and it reached the file.
    const auto rows = db.text("SELECT count(*) FROM prefs");
    ASSERT_TRUE(rows) << db.error();
    EXPECT_NE(*rows, "0");
    EXPECT_EQ(db.text("SELECT count(*) FROM prefs WHERE kind NOT IN ('int', 'float', 'string')"), "0");
}

// A passing run says so in one line: the script, its steps and the frames it took.
TEST(GameBinary, ScriptedFirstLevelIsWonAndOpensTheNext) {
    const TempDir dir("level1");
    const std::string path = script("city_level_1.txt");
    auto r = runGame("--headless --quiet --script " + path + " --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    // The pattern has to match the whole output, so one extra line before or after the result
    // fails the test.
    EXPECT_TRUE(std::regex_match(r.output, std::regex("script " + path +
                                                      " passed: [0-9]+ steps in [0-9]+ frames "
                                                      "\\([0-9.]+ s\\)\n")))
        << r.output;
}

TEST(GameBinary, FailedScriptStepReportsItsLineAndExitsOne) {
    const TempDir dir("fail");
    auto path = dir / "bad.txt";
    std::ofstream(path) << "wait 2\n# a comment\nexpect-key totalpoints 5\n";
    auto r = runGame("--headless --quiet --script " + path.string() + " --data-dir " + dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("bad.txt:3: expect-key totalpoints 5: the key holds absent"), std::string::npos)
        << r.output;
}

}  // namespace
