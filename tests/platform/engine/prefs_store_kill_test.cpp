// The saved progress store under repeated SIGKILL: a child commits frame after frame and is killed at
// random moments; every kill must leave a sound file that holds each frame whose commit had returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>

#include "platform/engine/log.h"
#include "platform/engine/prefs_store.h"
#include "support/store_file.h"
#include "support/temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// What one frame writes. Keys "k0".."k7" take turns, so older commits must survive alongside the
// latest one; "blob" changes size and spans several pages, so a torn commit cannot pass for a whole one.
constexpr int kSlots = 8;

std::string slotKey(int32_t frame) {
    return "k" + std::to_string(frame % kSlots);
}
int32_t scoreOf(int32_t frame) {
    return frame * 7 + 3;
}
float aimOf(int32_t frame) {
    return static_cast<float>(frame) * 0.25f;
}
std::string blobOf(int32_t frame) {
    return std::string(200 + static_cast<size_t>(frame % 5) * 1500, static_cast<char>('a' + frame % 26));
}

void writeFrame(PrefsStore& store, int32_t frame) {
    store.setInt("frame", frame);
    store.setInt("score", scoreOf(frame));
    store.setInt(slotKey(frame), frame);
    store.setFloat("aim", aimOf(frame));
    store.setString("blob", blobOf(frame));
    store.commitIfDirty();
}

// The child's side: open, report the counter it carries on from, then commit and report frame after
// frame until killed. Exits with a code of its own on any failure (a kill is the only good end).
[[noreturn]] void runChild(const fs::path& dir, int reportFd) {
    PrefsStore store;
    if (!store.open(dir)) _exit(10);
    int32_t frame = store.getInt("frame");
    if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(11);
    for (;;) {
        ++frame;
        writeFrame(store, frame);
        if (store.hasPendingChanges()) _exit(12);  // the commit did not reach the file
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(11);
    }
}

using Value = std::variant<int64_t, double, std::string>;
using Rows = std::map<std::string, std::pair<std::string, Value>>;  // key -> (kind, value)

// Reads the file behind the store's back, read-only; fails the test when it is not sound.
void readFileRows(const fs::path& file, Rows& rows) {
    testing_support::StoreFile store(file);
    ASSERT_TRUE(store.isOpen());
    // A sound file answers with the one row "ok"; a damaged one with what is wrong, row by row.
    ASSERT_EQ(store.text("PRAGMA integrity_check"), "ok") << store.error();

    sqlite3* db = store.raw();
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    int step;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        Value value;
        switch (sqlite3_column_type(stmt, 2)) {
            case SQLITE_INTEGER:
                value = static_cast<int64_t>(sqlite3_column_int64(stmt, 2));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(stmt, 2);
                break;
            default:
                value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                                    static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
        }
        rows.emplace(key, std::make_pair(kind, std::move(value)));
    }
    sqlite3_finalize(stmt);
    ASSERT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(db);
}

// The stored counter, after checking that every other key is exactly what frames 1..counter wrote.
void checkConsistent(const Rows& rows, int32_t& counter) {
    counter = 0;
    if (rows.empty()) return;  // killed before the first commit
    auto intOf = [&](const std::string& key) -> std::optional<int64_t> {
        auto it = rows.find(key);
        if (it == rows.end()) return std::nullopt;
        EXPECT_EQ(it->second.first, "int") << key;
        const auto* v = std::get_if<int64_t>(&it->second.second);
        EXPECT_NE(v, nullptr) << key;
        return v ? std::optional<int64_t>(*v) : std::nullopt;
    };
    const auto stored = intOf("frame");
    ASSERT_TRUE(stored) << "rows without a frame counter";
    ASSERT_GE(*stored, 1);
    counter = static_cast<int32_t>(*stored);

    EXPECT_EQ(intOf("score"), scoreOf(counter));
    ASSERT_TRUE(rows.count("aim"));
    EXPECT_EQ(rows.at("aim"),
              std::make_pair(std::string("float"), Value(static_cast<double>(aimOf(counter)))));
    ASSERT_TRUE(rows.count("blob"));
    EXPECT_EQ(rows.at("blob"), std::make_pair(std::string("string"), Value(blobOf(counter))));
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        // The latest frame <= counter that wrote this slot; none when the counter has not reached it.
        const int32_t expected = counter - ((counter - slot) % kSlots + kSlots) % kSlots;
        const auto got = intOf("k" + std::to_string(slot));
        if (expected >= 1) {
            EXPECT_EQ(got, expected) << "slot " << slot << " at counter " << counter;
        } else {
            EXPECT_FALSE(got) << "slot " << slot << " at counter " << counter;
        }
    }
    EXPECT_EQ(rows.size(), 4u + static_cast<size_t>(std::min(counter, kSlots))) << "unexpected keys";
}

// Waits `micros`; spins below the scheduler's resolution so the shortest delays stay short.
void pauseFor(double micros) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double, std::micro>(micros);
    if (micros > 200) {
        const auto nanos = static_cast<long>((micros - 100) * 1000);
        const timespec ts{nanos / 1'000'000'000, nanos % 1'000'000'000};
        nanosleep(&ts, nullptr);
    }
    while (Clock::now() < until) {
    }
}

class PrefsStoreKillTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setEcho(false); }
    void TearDown() override { Log::setEcho(true); }
    const testing_support::TempDir dir_{"prefs-kill"};
};

TEST_F(PrefsStoreKillTest, EveryReturnedCommitSurvivesRepeatedSigkill) {
    constexpr uint32_t kSeed = 0x1D5EED;
    constexpr int kRounds = 60;
    std::mt19937 rng(kSeed);
    std::uniform_real_distribution<double> logDelay(std::log(1.0), std::log(4000.0));  // 1 us .. 4 ms
    std::uniform_int_distribution<int> framesFirst(0, 3);

    int32_t counter = 0;  // as read from the file after the previous kill
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round));
        // Some rounds are killed while the child is still opening (and recovering) the file; the rest
        // after it reported the counter it carries on from and a few frames.
        const bool duringOpen = round > 0 && round % 5 == 0;
        const int waitFrames = duringOpen ? -1 : framesFirst(rng);
        const double delayMicros = std::exp(logDelay(rng));

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runChild(dir_, fds[1]);
        }
        close(fds[1]);

        int32_t last = counter;
        auto readReport = [&](int32_t& out) { return read(fds[0], &out, sizeof out) == sizeof out; };
        if (waitFrames >= 0) {
            int32_t start = 0;
            if (readReport(start)) {
                EXPECT_EQ(start, counter) << "the store reopened at another counter than the file holds";
                for (int i = 0; i < waitFrames && readReport(last);) ++i;
            }
        }
        pauseFor(delayMicros);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        // Whatever the child managed to report before the kill (the first report is its start counter).
        int32_t report = 0;
        bool first = waitFrames < 0;
        while (readReport(report)) {
            if (first) {
                EXPECT_EQ(report, counter) << "the store reopened at another counter than the file holds";
                first = false;
            } else {
                last = report;
            }
        }
        close(fds[0]);

        Rows rows;
        int32_t stored = 0;
        if (fs::exists(dir_ / PrefsStore::kFileName)) {
            ASSERT_NO_FATAL_FAILURE(readFileRows(dir_ / PrefsStore::kFileName, rows));
        }
        ASSERT_NO_FATAL_FAILURE(checkConsistent(rows, stored));
        ASSERT_GE(stored, last) << "a frame whose commit had returned is gone";
        // At most the frame that was committed but not yet reported.
        ASSERT_LE(stored, last + 1) << "the file holds a frame that was never committed";
        ASSERT_GE(stored, counter) << "the counter went back";
        counter = stored;
    }
    // Nothing was taken for a bad file, and the store itself reads what the file holds.
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos) << entry.path();
    }
    PrefsStore store;
    ASSERT_TRUE(store.open(dir_));
    EXPECT_EQ(store.getInt("frame"), counter);
    EXPECT_EQ(store.getInt("score"), scoreOf(counter));
    EXPECT_EQ(store.getString("blob", ""), blobOf(counter));
}

}  // namespace
namespace {
// A child that creates a store in `dir` and says so on `reportFd` once the open has returned.
pid_t startCreating(const fs::path& dir, int reportFd) {
    const pid_t child = ::fork();
    if (child == 0) {
        PrefsStore store;
        const char opened = store.open(dir) ? 'y' : 'n';
        if (::write(reportFd, &opened, 1) != 1) ::_exit(11);
        ::_exit(0);
    }
    return child;
}

// A kill while the store file is first created leaves either no store or a complete one, never a
// half-made file that the next start would have to move aside as damaged. The kills land at random
// within the time a whole creation takes on this machine (measured first), and the test goes on until
// enough of them really cut a creation short: the child had begun (its folder is there) and was
// killed before its open returned.
TEST(PrefsStoreCreationKill, AKillDuringCreationNeverLeavesABadFile) {
    Log::setEcho(false);
    const testing_support::TempDir root("create-kill");
    using Clock = std::chrono::steady_clock;
    // A whole creation from the fork to the child's report, the slowest of a few.
    double creationMicros = 0;
    for (int i = 0; i < 5; ++i) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const auto t0 = Clock::now();
        const pid_t child = startCreating(root / ("measured" + std::to_string(i)), fds[1]);
        ASSERT_GE(child, 0);
        char opened = 0;
        ASSERT_EQ(::read(fds[0], &opened, 1), 1);
        ASSERT_EQ(opened, 'y');
        creationMicros =
            std::max(creationMicros, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        ::waitpid(child, nullptr, 0);
        ::close(fds[0]);
        ::close(fds[1]);
    }

    constexpr int kInterruptedWanted = 20, kMaxRounds = 400;
    std::mt19937 rng(0xC0FFEE);
    int interrupted = 0, round = 0;
    for (; round < kMaxRounds && interrupted < kInterruptedWanted; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto dir = root / std::to_string(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = startCreating(dir, fds[1]);
        ASSERT_GE(child, 0);
        ::close(fds[1]);
        pauseFor(std::uniform_real_distribution<double>(0, creationMicros)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        char opened = 0;
        const bool openReturned = ::read(fds[0], &opened, 1) == 1;
        ::close(fds[0]);
        const bool begun = fs::exists(dir);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && !openReturned && begun) ++interrupted;

        PrefsStore again;
        EXPECT_TRUE(again.open(dir));
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos) << entry.path();
    }
    EXPECT_GE(interrupted, kInterruptedWanted)
        << "too few kills landed inside a creation (" << round << " rounds, a creation takes about "
        << creationMicros << " us here)";
    std::printf("creation kill: %d of %d rounds cut a creation short (a creation takes up to %.0f us)\n",
                interrupted, round, creationMicros);
}
}  // namespace

}  // namespace engine
