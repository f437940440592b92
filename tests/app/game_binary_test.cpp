// The game binary end to end: its command line, and scripted runs through the real scenes.
#include <gtest/gtest.h>

#include <fstream>

#include "app/headless/cli.h"
#include "app/game_binary.h"

using testing_support::freshDataDir;
using testing_support::runGame;

namespace {

std::string script(const char* name) { return std::string(IVR_SOURCE_DIR) + "/tests/scripts/" + name; }

TEST(GameBinary, BadArgumentsGetOneLineAndTheUsageWithStatusTwo) {
    for (const char* args : {"--bogus", "--frames", "--frames x", "--seed -1", "--seconds 1 --frames 2", "--levels 5-2"}) {
        auto r = runGame(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.output.rfind("iron-viper-raid: ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find("usage: iron-viper-raid"), std::string::npos) << args;
    }
    EXPECT_EQ(runGame("--help").status, 0);
    EXPECT_NE(runGame("--version").output.find("iron-viper-raid "), std::string::npos);
}

TEST(GameBinary, HeadlessRunReachesTheMainMenuAndKeepsItsStore) {
    auto dir = freshDataDir("menu");
    auto r = runGame("--headless --seconds 6 --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("in scene MainMenu"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "progress.db"));
}

TEST(GameBinary, ScriptedFirstLevelIsWonAndOpensTheNext) {
    auto dir = freshDataDir("level1");
    auto r = runGame("--headless --quiet --script " + script("city_level_1.txt") + " --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(GameBinary, FailedScriptStepReportsItsLineAndExitsOne) {
    auto dir = freshDataDir("fail");
    auto path = dir / "bad.txt";
    std::ofstream(path) << "wait 2\n# a comment\nexpect-key totalpoints 5\n";
    auto r = runGame("--headless --quiet --script " + path.string() + " --data-dir " + dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("bad.txt:3: expect-key totalpoints 5: the key holds absent"), std::string::npos) << r.output;
}

}  // namespace
