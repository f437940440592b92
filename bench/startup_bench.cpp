// Cost of starting the headless game on a fresh data directory up to the end of its first frame, as a
// player's very first start: every iteration runs in a new process, so no start-up state is left over.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/game_setup.h"
#include "bench_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TempRoot {
public:
    TempRoot() {
        std::string pattern = (fs::temp_directory_path() / "ivr_startup_XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempRoot() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs "$@" with standard error to /dev/null and returns its exit status, with its standard output in
// `out`; -1 when it could not run.
int spawnAndRead(std::vector<std::string> args, std::string& out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, args[0].c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buf[256];
    ssize_t n;
    while (spawned && (n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    if (!spawned || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// This very binary.
std::string selfBinary() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

// Each start in a new process of this binary (a player's very first start: nothing set up before it):
// Engine construction, app::setupGame (store file created in a data directory that does not exist
// yet, settings, ad networks, build list, first scene built) and one runFrame, which commits the first
// writes. The child times itself; exec, dynamic loading, process exit and teardown are not in the
// figure. The log is kept off stderr, as with --quiet.
void BM_StartupToFirstFrameInProcess(benchmark::State& state) {
    TempRoot root;
    if (root.path().empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string self = selfBinary();
    int iteration = 0;
    for (auto _ : state) {
        const fs::path dataDir = root.path() / ("run" + std::to_string(iteration++));
        std::string out;
        const int status = spawnAndRead({self, bench_support::kStartupChildFlag, dataDir.string()}, out);
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        const double seconds = status == 0 ? std::strtod(out.c_str(), nullptr) : -1;
        if (seconds <= 0) {
            state.SkipWithError("the game did not start with a file-backed store");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartupToFirstFrameInProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

// The game binary next to this one (or $IVR_BINARY).
std::string gameBinary() {
    if (const char* b = std::getenv("IVR_BINARY"); b && *b) return b;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "iron-viper-raid").string();
}

// The whole command a player runs: spawning `iron-viper-raid --headless --quiet --frames 1
// --data-dir <fresh>` until it has exited, i.e. exec and dynamic loading, the same start as above,
// one frame, the final save and the teardown.
void BM_StartupBinaryOneFrame(benchmark::State& state) {
    const std::string binary = gameBinary();
    if (access(binary.c_str(), X_OK) != 0) {
        state.SkipWithError(("no game binary at " + binary + "; set IVR_BINARY").c_str());
        return;
    }
    TempRoot root;
    if (root.path().empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int iteration = 0;
    for (auto _ : state) {
        const std::string dataDir = (root.path() / ("run" + std::to_string(iteration++))).string();
        std::vector<std::string> args = {binary, "--headless", "--quiet", "--frames",
                                         "1",    "--data-dir", dataDir};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        const Clock::time_point start = Clock::now();
        pid_t child = 0;
        int status = 0;
        const bool ran = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
                         waitpid(child, &status, 0) == child;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const bool stored = fs::exists(fs::path(dataDir) / "progress.db");
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !stored) {
            state.SkipWithError("the game binary failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_StartupBinaryOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int bench_support::runStartupChild(const char* dataDir) {
    engine::Log::setEcho(false);
    const Clock::time_point start = Clock::now();
    double seconds = -1;
    engine::Engine engine(1);
    app::Options options;
    options.headless = true;
    options.dataDir = dataDir;
    if (app::setupGame(engine, options, true)) {
        engine.runFrame(static_cast<float>(app::kHeadlessFrameSeconds));
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (engine.prefs().isPersistent() && !engine.prefs().hasPendingChanges()) seconds = elapsed;
    }
    std::printf("%.9f\n", seconds);
    std::fflush(stdout);
    // The teardown is not part of a start.
    _exit(0);
}
