// The output options against the saved progress store's files: refused wherever the path leads
// through links or `..`, and left alone for every other file.
#include "app/cli/store_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

// Runs app::outputOverStore on a real temporary tree: one folder holds store files, the other
// holds symbolic and hard links into it. SetUp builds the tree for each test, and the table test
// then fills an Options per row and compares whether a message came back with the row's
// expectation. The working folder and IRON_VIPER_RAID_DATA belong to the whole process, so they
// are reset after each row and again in TearDown. A second test checks that a cycle of links still
// gets an answer.
struct StoreGuardTest : ::testing::Test {
    const testing_support::TempDir top{"store-guard"};
    // Members are initialised in declaration order, so `top` has to stay above the two paths built
    // from it.
    fs::path data = top / "data";    // the store, as the game made it
    fs::path other = top / "other";  // a folder of the player's own, with links into the store
    // Read while the fixture is constructed, before a row can change folder, so it is the place to
    // return to.
    fs::path cwd = fs::current_path();

    void SetUp() override {
        fs::create_directories(data);
        fs::create_directories(other / "sub");
        std::ofstream(data / "progress.db") << "store";
        std::ofstream(data / "settings.ini") << "";
        fs::create_directory_symlink(data, other / "data-link");
        fs::create_symlink(data / "progress.db", other / "store-link");
        fs::create_symlink(data / "progress.db-wal", other / "dangling");  // the log is not there yet
        // A relative target is resolved from the link's own folder, so this takes two hops:
        // store-link, then progress.db.
        fs::create_symlink("store-link", other / "link-to-link");
        // A hard link has no target path to follow. It is the same file under another name, so
        // comparing resolved paths alone would miss it.
        fs::create_hard_link(data / "progress.db", other / "hard");
    }
    void TearDown() override {
        fs::current_path(cwd);
        ::unsetenv("IRON_VIPER_RAID_DATA");
    }
};

TEST_F(StoreGuardTest, OutputsThatLandOnAStoreFileAreRefusedAndOthersPass) {
    struct Case {
        const char* what;
        std::function<void(app::Options&)> set;
        bool refused;
    };
    // The rows' lambdas capture these strings by reference, so they must live as long as the
    // table.
    const std::string d = data.string(), o = other.string();
    const Case cases[] = {
        {"the store", [&](app::Options& x) { x.frameDigestsPath = d + "/progress.db"; }, true},
        {"its log, not there yet", [&](app::Options& x) { x.recordPath = d + "/progress.db-wal"; }, true},
        {"its log index", [&](app::Options& x) { x.frameDigestsPath = d + "/progress.db-shm"; }, true},
        {"its journal", [&](app::Options& x) { x.screenshotPath = d + "/progress.db-journal"; }, true},
        {"the lock", [&](app::Options& x) { x.recordPath = d + "/iron-viper-raid.lock"; }, true},
        {"the settings", [&](app::Options& x) { x.screenshotPath = d + "/settings.ini"; }, true},
        {"through ..", [&](app::Options& x) { x.frameDigestsPath = o + "/sub/../../data/progress.db"; },
         true},
        {"through .. of a missing folder",
         [&](app::Options& x) { x.frameDigestsPath = d + "/none/../progress.db"; }, true},
        {"through a linked folder",
         [&](app::Options& x) { x.frameDigestsPath = o + "/data-link/progress.db"; }, true},
        {"a link to the store", [&](app::Options& x) { x.recordPath = o + "/store-link"; }, true},
        {"a link to a link", [&](app::Options& x) { x.recordPath = o + "/link-to-link"; }, true},
        {"a dangling link to the log", [&](app::Options& x) { x.frameDigestsPath = o + "/dangling"; }, true},
        {"a second name of the store", [&](app::Options& x) { x.screenshotPath = o + "/hard"; }, true},
        {"the data folder named through a link",
         [&](app::Options& x) {
             x.dataDir = o + "/data-link";
             x.frameDigestsPath = d + "/progress.db";
         },
         true},
        {"relative to the working folder",
         [&](app::Options& x) {
             // Happens when the row runs, not when the table is built, so the other rows keep the
             // original working folder.
             fs::current_path(data);
             x.frameDigestsPath = "progress.db";
         },
         true},
        {"the default data folder",
         [&](app::Options& x) {
             ::setenv("IRON_VIPER_RAID_DATA", d.c_str(), 1);
             // Undoes the dataDir the loop filled in, which leaves the environment variable as the
             // only pointer to this folder.
             x.dataDir.clear();
             x.recordPath = d + "/settings.ini";
         },
         true},
        {"another file in the data folder", [&](app::Options& x) { x.frameDigestsPath = d + "/digests.txt"; },
         false},
        {"a moved-aside copy's name", [&](app::Options& x) { x.recordPath = d + "/progress.db.rec"; }, false},
        {"a store's name elsewhere", [&](app::Options& x) { x.screenshotPath = o + "/progress.db"; }, false},
        {"no output at all", [](app::Options&) {}, false},
    };
    for (const Case& c : cases) {
        app::Options options;
        options.dataDir = d;
        c.set(options);
        const std::string error = app::outputOverStore(options);
        EXPECT_EQ(!error.empty(), c.refused) << c.what << ": " << error;
        if (c.refused) {
            EXPECT_NE(error.find("saved progress"), std::string::npos) << error;
        }
        fs::current_path(cwd);
        ::unsetenv("IRON_VIPER_RAID_DATA");
    }
}

TEST_F(StoreGuardTest, ALoopOfLinksEndsTheWalk) {
    // A symbolic link may be made before its target exists, so the first half of the loop can name
    // loop-b already.
    fs::create_symlink(other / "loop-b", other / "loop-a");
    fs::create_symlink(other / "loop-a", other / "loop-b");
    app::Options options;
    options.dataDir = data.string();
    options.frameDigestsPath = (other / "loop-a").string();
    // Neither link reaches a file, so the path counts as no store file. Following links without a
    // limit would hang here.
    EXPECT_EQ(app::outputOverStore(options), "");
}

}  // namespace
