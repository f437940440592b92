// The game binary and its saved progress file, as a player's machine meets them: a second copy on
// the same data directory, a kill in the middle of a run, a full disk, special files at start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <thread>

#include "support/game_binary.h"
#include "support/store_file.h"

namespace {
namespace fs = std::filesystem;
using testing_support::gameBinary;
using testing_support::runGame;
using testing_support::storedInt;
using testing_support::TempDir;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game started in the background with its output going to a file.
class BackgroundGame {
public:
    BackgroundGame(const std::vector<std::string>& args, const fs::path& output) {
        pid_ = fork();
        if (pid_ != 0) return;
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        const std::string bin = gameBinary();
        std::vector<char*> argv{const_cast<char*>(bin.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    ~BackgroundGame() {
        if (pid_ > 0) kill();
    }
    pid_t pid() const { return pid_; }
    // Kills with SIGKILL; true when the game was still running to be killed.
    bool kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
};

// Polls `done` every 5 ms for up to `limit`.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(ProgressFile, ASecondCopyOnTheSameDirectoryRefusesToRunUntilTheFirstIsGone) {
    const TempDir dir("second-copy");
    BackgroundGame first({"--headless", "--quiet", "--frames", "100000000", "--data-dir", dir.string()},
                         dir / "first.out");
    // The first copy writes its process id into the lock once it holds it.
    ASSERT_TRUE(waitFor(
        [&] { return readText(dir / "iron-viper-raid.lock") == std::to_string(first.pid()) + "\n"; }));

    const auto second = runGame("--headless --quiet --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(second.status, 3) << second.output;
    EXPECT_EQ(second.output, "iron-viper-raid: already running on " + fs::absolute(dir).string() +
                                 " (process " + std::to_string(first.pid()) +
                                 "); quit that copy first, or give this one another --data-dir\n");

    // The kernel drops the lock with the killed process: the next start runs.
    ASSERT_TRUE(first.kill());
    const auto third = runGame("--headless --quiet --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(third.status, 0) << third.output;
}

// Every level line the bot prints was committed at the end of its frame: a kill straight after
// the line (no destructor, no save at exit) finds it in the file.
TEST(ProgressFile, AKillMidRunFindsEveryReportedWinInTheFile) {
    const TempDir dir("kill-mid-run");
    const fs::path out = dir / "game.out";
    BackgroundGame bot({"--headless", "--quiet", "--autoplay", "--location", "city", "--levels", "1-160",
                        "--seed", "3", "--data-dir", dir.string()},
                       out);
    const std::regex line(R"(City +level +(\d+) .* cash (\d+)\n)");
    ASSERT_TRUE(waitFor([&] {
        const std::string text = readText(out);
        return std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator()) >=
               3;
    }));
    ASSERT_TRUE(bot.kill()) << "the run ended before the kill";

    const std::string text = readText(out);
    std::smatch last;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        last = *it;
    const long long level = std::stoll(last[1]), cash = std::stoll(last[2]);
    const long long storedLevel = storedInt(dir, "citylvl"), storedCash = storedInt(dir, "totalpoints");
    // The kill may land between the next win's commit and its line, one level on.
    EXPECT_TRUE((storedLevel == level && storedCash == cash) ||
                (storedLevel == level + 1 && storedCash > cash))
        << "the bot reported level " << level << " with cash " << cash << "; the file holds level "
        << storedLevel << " and cash " << storedCash << "\n"
        << text;
}

// The values the menu sets when it first shows reach the file while the game runs on: no ad, no
// save point and no exit commits them, only the end of the frame that set them.
TEST(ProgressFile, AKillAtTheMenuFindsWhatTheMenuSetInTheFile) {
    const TempDir dir("kill-at-menu");
    const fs::path out = dir / "game.out";
    BackgroundGame game({"--headless", "--quiet", "--frames", "100000000", "--data-dir", dir.string()}, out);
    EXPECT_TRUE(waitFor([&] { return storedInt(dir, "soundd") == 10; }, std::chrono::seconds(20)))
        << "the sound level the menu set never reached the file";
    ASSERT_TRUE(game.kill());
    EXPECT_EQ(storedInt(dir, "soundd"), 10);
}

// A FIFO under either name would block the open for good; the game says what it found and runs.
TEST(ProgressFile, FifosUnderTheStoreAndSettingsNamesDoNotHangTheStart) {
    const TempDir dir("fifos");
    ASSERT_EQ(mkfifo((dir / "progress.db").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((dir / "settings.ini").c_str(), 0644), 0);
    const auto r = runGame("--headless --frames 5 --data-dir " + dir.string() + " </dev/null");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(
        r.output.find((dir / "progress.db").string() + " is not readable (it is a FIFO, not a regular file)"),
        std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find((dir / "settings.ini").string() + " is not a regular file (a FIFO)"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::is_regular_file(dir / "progress.db"));
}

// A small file system that is nearly full: the driven runs report their work, but it is not in
// the file, so they must not end as if it were. Needs root for the mount.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0 || ::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=512k") != 0)
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        mounted_ = true;
        dir_ = mount_ / "data";
        const auto created = runGame("--headless --quiet --frames 1 --data-dir " + dir_.string());
        ASSERT_EQ(created.status, 0) << created.output;
    }
    // Leaves room for the shared-memory index and a log frame or two, not for a run's commits.
    void fill() {
        struct statvfs vfs {};
        ASSERT_EQ(statvfs(mount_.c_str(), &vfs), 0);
        const auto room = static_cast<long long>(vfs.f_bavail) * static_cast<long long>(vfs.f_frsize);
        std::ofstream filler(mount_ / ("filler" + std::to_string(fillers_++)), std::ios::binary);
        filler << std::string(static_cast<size_t>(std::max(0LL, room - 40 * 1024)), 'x');
    }
    void TearDown() override {
        if (mounted_) umount2(mount_.c_str(), MNT_DETACH);
    }

    const TempDir mount_{"full-disk"}, notes_{"full-disk-script"};
    fs::path dir_;
    bool mounted_ = false;
    int fillers_ = 0;
};

TEST_F(FullDisk, TheBotAndAScriptEndWithTheNotSavedStatus) {
    const fs::path script = notes_ / "steps.txt";
    std::ofstream(script) << "wait 5s\npress play\npress city\nwait 1s\n";
    const std::string runs[] = {"--autoplay --location city --levels 1-20", "--script " + script.string()};
    for (const std::string& run : runs) {
        fill();  // the last run's log, checkpointed away at its exit, gave back room
        const auto r = runGame("--headless --quiet " + run + " --data-dir " + dir_.string());
        EXPECT_EQ(r.status, 4) << run << "\n" << r.output;
        EXPECT_NE(
            r.output.find(
                "iron-viper-raid: Progress is not being saved: disk full; what this run did is not in " +
                (dir_ / "progress.db").string()),
            std::string::npos)
            << run << "\n"
            << r.output;
    }
    EXPECT_LT(storedInt(dir_, "citylvl"), 20) << "the bot's last wins cannot be in the file";
}

}  // namespace
