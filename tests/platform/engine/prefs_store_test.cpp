// Tests of the saved progress store: value kinds, persistence and commit points, crash survival,
// bad files moved aside, and the in-memory fallback.
#include "platform/engine/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <set>

#include "platform/engine/log.h"
#include "support/fault_vfs.h"
#include "support/store_file.h"
#include "support/temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Opens in binary mode so the bytes come back exactly as they lie on disk. A file that cannot be
// opened yields an empty string rather than an error, so callers that care whether it exists check
// that separately.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever stood at the path, because of trunc. The stream closes when the function
// returns, so a store opened on the next line sees the complete bytes.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Counts lines, not occurrences: the comparison gives 0 or 1 per line, so a line that holds the
// text twice still adds one. Tests rely on this to prove that a message was logged once and not
// once per frame.
int countLinesWith(std::string_view part) {
    int n = 0;
    for (const std::string& line : Log::lines()) n += line.find(part) != std::string::npos;
    return n;
}

// A connection behind the store's back, to inspect the file or prepare odd ones.
using testing_support::StoreFile;

// Each test gets its own fixture object and so its own directory. The log is shared static state,
// so it has to be emptied before each test or the counts would include lines of an earlier one.
// Stores declared inside a test body are destroyed before dir_, so their last commit still finds
// the directory.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override { Log::setEcho(true); }
    fs::path db() const { return dir_ / "progress.db"; }
    // A store closed with one good value, into whose file `insertRows` then writes behind its back, as a
    // hand edit would; the log starts empty for the store that opens it next.
    void storeWithRowsAddedByHand(const char* key, int value, const char* insertRows) {
        {
            // The inner block closes the store, and its destructor commits the good value, before
            // a second connection edits the file. A failed ASSERT here leaves just this helper,
            // not the calling test, which then goes on.
            PrefsStore store;
            ASSERT_TRUE(store.open(dir_));
            store.setInt(key, value);
        }
        // The StoreFile is a temporary, destroyed at the end of this statement, so the edit is
        // over before the caller opens its own store.
        StoreFile(db(), SQLITE_OPEN_READWRITE).exec(insertRows);
        Log::clear();
    }

    const testing_support::TempDir dir_{"prefs-store"};
};

// Pins the rule that a read never converts between kinds: a key holding another kind answers with
// the caller's default, or 0 for getInt without one.
TEST_F(PrefsStoreTest, KindsAndAbsentValues) {
    PrefsStore store;  // never opened: memory only
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(store.getInt("totalpoints"), 0);
    EXPECT_EQ(store.getInt("TouchS", 7), 7);
    EXPECT_EQ(store.getFloat("TouchS", 30.f), 30.f);
    EXPECT_EQ(store.getString("Weapon", "none"), "none");
    EXPECT_FALSE(store.hasKey("soundd"));

    // One key goes through all three kinds. While it holds "x", hasKey is true and yet getInt
    // gives 0, or 5 when 5 is the default, so presence and readability as a kind are separate
    // questions.
    store.setString("mixed", "x");
    EXPECT_TRUE(store.hasKey("mixed"));
    EXPECT_EQ(store.getInt("mixed"), 0);
    EXPECT_EQ(store.getInt("mixed", 5), 5);
    EXPECT_EQ(store.getFloat("mixed", 1.5f), 1.5f);
    // A set replaces kind and value together. After this the old string is out of reach, and
    // getString falls back to "gone".
    store.setInt("mixed", 3);
    EXPECT_EQ(store.getInt("mixed"), 3);
    EXPECT_EQ(store.getString("mixed", "gone"), "gone");
    store.setFloat("mixed", 2.5f);
    EXPECT_EQ(store.getInt("mixed", -1), -1);
    EXPECT_EQ(store.getFloat("mixed", 0), 2.5f);
    EXPECT_FALSE(store.hasKey("Mixed")) << "keys are case-sensitive";
}

TEST_F(PrefsStoreTest, ValuesSurviveReopenWithTheirKinds) {
    const std::string utf8 = "Ünïcødé ✓ 火";
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(dir_));
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.filePath(), db());
        // The string is committed first so that the later setInt has to change an existing row,
        // its kind as well as its value. Without the save both sets would merge in memory and the
        // file would see just the int.
        store.setString("kindChange", "first");
        store.save();
        store.setInt("kindChange", 9);  // committed as a string, replaced by an int
        store.setInt("min", std::numeric_limits<int32_t>::min());
        store.setInt("max", std::numeric_limits<int32_t>::max());
        // 0.1 has no exact binary form, which makes it a good probe: the float is widened to a
        // double for the REAL column and narrowed again on load. That round trip is lossless, so
        // the test can compare with EXPECT_EQ instead of a tolerance.
        store.setFloat("TouchS", 0.1f);
        store.setString("text", utf8);
        store.setString("empty", "");
        // no save: the destructor commits
    }
    PrefsStore store;
    ASSERT_TRUE(store.open(dir_));
    EXPECT_EQ(store.getInt("kindChange"), 9);
    // Reading the int as a string returns the default and also writes the single log line that the
    // last check of this test counts.
    EXPECT_EQ(store.getString("kindChange", "d"), "d");
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.getFloat("TouchS", 0), 0.1f);
    EXPECT_EQ(store.getString("text", ""), utf8);
    // An empty string is a stored value, not an absent one: hasKey must be true, and getString
    // must return the empty text rather than the default "d".
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getString("empty", "d"), "");

    // A player can read the file with the sqlite3 tool.
    StoreFile raw(db(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.text("PRAGMA application_id"), std::to_string(PrefsStore::kApplicationId));
    EXPECT_EQ(raw.text("PRAGMA user_version"), "1");
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.text("SELECT kind || ':' || value FROM prefs WHERE key = 'kindChange'"), "int:9");
    EXPECT_EQ(raw.text("SELECT kind || ':' || typeof(value) FROM prefs WHERE key = 'TouchS'"), "float:real");
    EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'text'"), utf8);
    // The one line: kindChange, an int in the file, was read as a string above.
    EXPECT_EQ(Log::lines().size(), 1u);
}

// Follows the dirty flag from set to commit. A set changes memory and marks the store,
// commitIfDirty writes and clears the mark, and a call without a mark must leave the disk alone.
TEST_F(PrefsStoreTest, CommitsOnlyWhenDirty) {
    PrefsStore store;
    ASSERT_TRUE(store.open(dir_));
    // This second connection sees committed data alone, so it can tell a value waiting in memory
    // from one that reached the file, even while the store stays open.
    StoreFile raw(db(), SQLITE_OPEN_READONLY);
    const char* countA = "SELECT count(*) FROM prefs WHERE key = 'a'";

    store.setInt("a", 1);
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(raw.text(countA), "0") << "a set must wait for the commit";
    store.commitIfDirty();
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'a'"), "1");

    const fs::path wal = dir_ / "progress.db-wal";
    // Taken right after a real commit. In WAL mode a commit appends frames to this file, so an
    // unchanged size after the idle calls below shows that none of them wrote a transaction.
    const auto walSize = fs::file_size(wal);
    store.commitIfDirty();
    store.setInt("a", 1);  // same value: nothing to write
    EXPECT_FALSE(store.hasPendingChanges());
    store.commitIfDirty();
    store.save();
    EXPECT_EQ(fs::file_size(wal), walSize) << "a store with no changes must not write";

    store.setInt("a", 2);
    store.setString("b", "x");
    store.commitIfDirty();
    // The inner query sorts by key so that the joined text has a fixed order: a holds 2 and b
    // holds x, giving "2,x". It also shows that two sets of different kinds go out in one commit.
    EXPECT_EQ(raw.text("SELECT group_concat(value, ',') FROM (SELECT value FROM prefs ORDER BY key)"), "2,x");
}

// SIGKILL cannot be caught, so no destructor and no closing checkpoint runs in the child. What the
// parent then reads can come only from what save() had committed before the report was sent.
TEST_F(PrefsStoreTest, CommittedValuesSurviveSigkill) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each side closes the pipe end it does not use. The parent must drop its write end in
        // particular: otherwise its read would block forever if the child died without reporting,
        // instead of returning 0 at end of file.
        close(pipeFds[0]);
        // The report is 'f' until open and save have both been passed, then 'c'. The parent kills
        // the child in either case and judges the letter afterwards.
        char report = 'f';
        {
            PrefsStore store;
            if (store.open(dir_)) {
                store.setInt("totalpoints", 1234);
                store.setString("GetReward", "true");
                store.save();
                report = 'c';
            }
            (void)!write(pipeFds[1], &report, 1);
            // Wait for the kill with the connection still open and nothing checkpointed.
            for (;;) pause();
        }
    }
    close(pipeFds[1]);
    char report = 0;
    // Blocks until the child has reported, which is what orders the kill after the save. Without
    // this wait the signal could arrive before anything was committed.
    ASSERT_EQ(read(pipeFds[0], &report, 1), 1);
    close(pipeFds[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Checked after the child has been reaped, so a store that failed to open fails the test
    // without leaving a process behind.
    ASSERT_EQ(report, 'c');

    PrefsStore store;
    ASSERT_TRUE(store.open(dir_));
    EXPECT_EQ(store.getInt("totalpoints"), 1234);
    EXPECT_EQ(store.getString("GetReward", ""), "true");
}

// Builds a real store with enough rows to span many pages, closed cleanly.
std::string realStoreBytes(const fs::path& dir) {
    {
        // The inner block matters: closing the last connection moves the write-ahead log into the
        // main file, so the bytes read afterwards hold all the rows without a companion file.
        PrefsStore store;
        // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
        // do not compile in a function that returns a string.
        EXPECT_TRUE(store.open(dir));
        // The values alone come to 300 × 100 = 30,000 bytes. The letter cycles through the
        // alphabet, so key0 holds a's, key25 z's and key26 a's again.
        for (int i = 0; i < 300; ++i)
            store.setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    return readFile(dir / "progress.db");
}

// A real store with rows, plus one schema object of someone else's.
void plantInStore(const fs::path& dir, const char* sql) {
    // The returned bytes are ignored; the call is made for the closed file it leaves behind. The
    // statement then runs on a store that is sound in all other respects, so the planted object is
    // the one reason to refuse it.
    realStoreBytes(dir);
    StoreFile(dir / "progress.db", SQLITE_OPEN_READWRITE).exec(sql);
}

// One way to spoil progress.db. The make function runs inside the test, not when the suite is
// registered, because the directory does not exist until then.
struct BadFileCase {
    // Also becomes part of the test's name, so it must be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    std::function<void(const fs::path& dir)> make;  // writes dir/progress.db (and maybe companions)
};

// Googletest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds WithParamInterface and not TestWithParam, since the latter would bring in a second
// ::testing::Test base beside the one that PrefsStoreTest has.
class PrefsStoreBadFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PrefsStoreBadFileTest, MovesTheFileAsideUnchangedAndStartsFresh) {
    GetParam().make(dir_);
    // Snapshots the main file and those companions that exist before the store touches them.
    // Companions the case did not make get no entry, so nothing is demanded of them later.
    std::map<std::string, std::string> original;  // suffix -> bytes
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path p = dir_ / (std::string("progress.db") + suffix);
        if (fs::exists(p)) original[suffix] = readFile(p);
    }
    ASSERT_TRUE(original.count(""));
    Log::clear();

    {
        PrefsStore store;
        ASSERT_TRUE(store.open(dir_));
        EXPECT_TRUE(store.isPersistent());
        // The cases built from a real store, and caseBlindKeys, do hold key1. Its absence shows
        // that no row of the refused file was loaded into the fresh store.
        EXPECT_FALSE(store.hasKey("key1"));
        store.setInt("totalpoints", 50);
    }

    std::optional<fs::path> aside;
    // regex_match needs the whole name to fit, so a companion such as the -wal copy is not taken
    // for a second main file.
    const std::regex dated(R"(progress\.db\.bad-\d{8}-\d{6})");
    for (const auto& entry : fs::directory_iterator(dir_)) {
        if (std::regex_match(entry.path().filename().string(), dated)) {
            EXPECT_FALSE(aside) << "more than one moved-aside file";
            aside = entry.path();
        }
    }
    ASSERT_TRUE(aside) << "no progress.db.bad-YYYYMMDD-HHMMSS";
    // Companions must share the main file's new name with their suffix kept at the end. SQLite
    // finds a log by that naming, so the moved set can still be opened together as a database.
    for (const auto& [suffix, bytes] : original) {
        EXPECT_EQ(readFile(aside->string() + suffix), bytes) << "progress.db" << suffix << " changed";
    }
    // First the bare phrase must occur once, then the full texts with both paths. Together they
    // prove a single report that names where the file was and where it went.
    ASSERT_EQ(countLinesWith("is not readable"), 1);
    EXPECT_EQ(countLinesWith("saved progress at " + db().string() + " is not readable ("), 1);
    EXPECT_EQ(countLinesWith("moved it to " + aside->string() + " and starting fresh"), 1);

    Log::clear();
    // The replacement has to be a proper store: opening it again finds the 50 committed by the
    // destructor and reports nothing.
    PrefsStore reopened;
    ASSERT_TRUE(reopened.open(dir_));
    EXPECT_EQ(reopened.getInt("totalpoints"), 50);
    EXPECT_EQ(countLinesWith("is not readable"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, PrefsStoreBadFileTest,
    ::testing::Values(
        BadFileCase{"empty", [](const fs::path& dir) { writeFile(dir / "progress.db", ""); }},
        BadFileCase{"randomBytes",
                    [](const fs::path& dir) {
                        // A fixed seed gives the same 4096 bytes on each run, so a failure can be
                        // repeated. The cast keeps the low eight bits of each 32-bit number.
                        std::mt19937 rng(7);
                        std::string bytes(4096, '\0');
                        for (char& c : bytes) c = static_cast<char>(rng());
                        writeFile(dir / "progress.db", bytes);
                    }},
        BadFileCase{"truncatedStore",
                    [](const fs::path& dir) {
                        // Half of a real store keeps a valid header at the front while later pages
                        // are missing, so a look at the first bytes alone would not find the
                        // damage.
                        const std::string bytes = realStoreBytes(dir);
                        writeFile(dir / "progress.db", bytes.substr(0, bytes.size() / 2));
                    }},
        // Another program's database with data still in its WAL: both files must stay as they were.
        BadFileCase{
            "otherProgramsDatabase",
            [](const fs::path& dir) {
                const fs::path src = dir / "other" / "scores.db";
                fs::create_directories(src.parent_path());
                {
                    StoreFile other(src, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                    other.exec("PRAGMA application_id = 42; CREATE TABLE scores(name TEXT, points INT)");
                }
                // The first connection is closed so that the application id and table are in the
                // main file. This second one adds the rows in WAL mode and stays open during both
                // copies, because closing it would move the log into the database and delete it.
                // The copied progress.db therefore lacks ann and bo, which exist in the -wal copy.
                StoreFile other(src, SQLITE_OPEN_READWRITE);
                other.exec("PRAGMA journal_mode = WAL; INSERT INTO scores VALUES('ann', 10), ('bo', 20)");
                fs::copy_file(src, dir / "progress.db");
                fs::copy_file(src.string() + "-wal", dir / "progress.db-wal");
            }},
        BadFileCase{"wrongTableShape",
                    [](const fs::path& dir) {
                        // The table has the right name but just two columns, without kind, so the
                        // store's queries could not run on it.
                        StoreFile raw(dir / "progress.db", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                        raw.exec(
                            "PRAGMA application_id = 1230393905; PRAGMA user_version = 1;"
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
                    }},
        BadFileCase{"newerUserVersion",
                    [](const fs::path& dir) {
                        // Starts from a sound store and raises the version from the 1 that the
                        // store writes to 2, so the version number alone must be enough for the
                        // refusal.
                        realStoreBytes(dir);
                        StoreFile(dir / "progress.db", SQLITE_OPEN_READWRITE).exec("PRAGMA user_version = 2");
                    }},
        // Schema objects that are not ours: each would run or change what the store's statements do.
        BadFileCase{"trigger",
                    [](const fs::path& dir) {
                        // Any UPDATE of a row in prefs would fire this and empty the table, so one
                        // saved change could cost all progress.
                        plantInStore(
                            dir, "CREATE TRIGGER wipe AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END");
                    }},
        BadFileCase{"view",
                    [](const fs::path& dir) { plantInStore(dir, "CREATE VIEW v AS SELECT * FROM prefs"); }},
        BadFileCase{"index",
                    [](const fs::path& dir) { plantInStore(dir, "CREATE INDEX byKind ON prefs(kind)"); }},
        BadFileCase{"table", [](const fs::path& dir) { plantInStore(dir, "CREATE TABLE extra(a)"); }},
        BadFileCase{
            "caseBlindKeys",
            [](const fs::path& dir) {
                // The three columns are there, but NOCASE makes "key1" and "Key1" the same primary
                // key. The store treats keys as case-sensitive, so writing one would collide with
                // the other's row.
                StoreFile raw(dir / "progress.db", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                raw.exec(
                    "PRAGMA application_id = 1230393905; PRAGMA user_version = 1;"
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE, kind TEXT NOT NULL, value);"
                    "INSERT INTO prefs VALUES ('key1', 'int', 1)");
            }}),
    [](const ::testing::TestParamInfo<BadFileCase>& param) { return std::string(param.param.name); });

TEST_F(PrefsStoreTest, ASecondBadFileDoesNotOverwriteTheFirst) {
    writeFile(db(), "first junk");
    PrefsStore().open(dir_);
    // Overwrites the fresh store that the first open created, so the second open meets junk again.
    // The companions are removed next so that no log of that fresh store lies beside the new junk.
    writeFile(db(), "second junk");
    fs::remove(dir_ / "progress.db-wal");
    fs::remove(dir_ / "progress.db-shm");
    PrefsStore().open(dir_);

    // A multiset keeps duplicates, so the comparison demands exactly two copies. Matching on the
    // prefix alone accepts both outcomes of timing: two different seconds, or one second with a
    // count added to the name.
    std::multiset<std::string> asideContents;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        if (entry.path().filename().string().starts_with("progress.db.bad-")) {
            asideContents.insert(readFile(entry.path()));
        }
    }
    EXPECT_EQ(asideContents, (std::multiset<std::string>{"first junk", "second junk"}));
}

TEST_F(PrefsStoreTest, KeepsOnlyTheNewestMovedAsideCopies) {
    // Oldest first; a copy is a date, a count for a second one in the same second, and companions.
    const std::vector<std::string> old = {"20200101-000000",    "20200101-000001", "20200101-000005-2",
                                          "20200101-000005-10", "20210101-000000", "20220101-000000",
                                          "20220101-000000-1"};
    // Each copy holds its own stamp as content. With the new one there are eight copies against a
    // limit of five, so the three oldest must go: 20200101-000000, 20200101-000001 and
    // 20200101-000005-2. The count is compared as a number, since as text "-10" would sort before
    // "-2" and the wrong copy would be dropped.
    for (const std::string& stamp : old) writeFile(dir_ / ("progress.db.bad-" + stamp), stamp);
    for (const char* suffix : {"-wal", "-shm"})
        writeFile(dir_ / ("progress.db.bad-20200101-000000" + std::string(suffix)), "log");
    // Shares the prefix but carries no date, so it must neither be deleted nor take one of the
    // five places.
    writeFile(dir_ / "progress.db.bad-notes.txt", "the player's own");
    writeFile(db(), "junk");
    PrefsStore().open(dir_);

    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("progress.db.bad-")) continue;
        // The new copy's name depends on the clock, so it is recognised by its content and entered
        // under a fixed label.
        left.insert(readFile(entry.path()) == "junk" ? "the new copy" : name);
    }
    // The expected set below is worked out for a limit of five; a changed limit stops the build
    // here instead of giving a puzzling mismatch.
    static_assert(PrefsStore::kMaxAsideCopies == 5);
    EXPECT_EQ(left,
              (std::set<std::string>{"progress.db.bad-notes.txt", "progress.db.bad-20200101-000005-10",
                                     "progress.db.bad-20210101-000000", "progress.db.bad-20220101-000000",
                                     "progress.db.bad-20220101-000000-1", "the new copy"}));
    // Five files for three copies: the oldest one takes its -wal and -shm with it, and each
    // removed file gets a line.
    EXPECT_EQ(countLinesWith("removed the old moved-aside file"), 5);
}

TEST_F(PrefsStoreTest, TheDataFolderAndTheStoreArePrivate) {
    // With this mask default modes would give folders 0755 and files 0644, readable by others, so
    // the test passes just when the store restricts them itself. The mask belongs to the whole
    // process and is put back at the end for later tests.
    const mode_t before = ::umask(022);
    {
        PrefsStore store;
        // Both levels are missing, so the mode must hold for the intermediate folder as well as
        // for the last one.
        ASSERT_TRUE(store.open(dir_ / "made" / "here"));
        store.setInt("citylvl", 3);
        store.save();
        for (const fs::path& folder : {dir_ / "made", dir_ / "made" / "here"})
            EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
        // Checked while the store is open, because SQLite normally deletes the -wal and -shm files
        // when the last connection closes.
        for (const char* name : {"progress.db", "progress.db-wal", "progress.db-shm"}) {
            const fs::path file = dir_ / "made" / "here" / name;
            ASSERT_TRUE(fs::exists(file)) << file;
            EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
        }
    }
    ::umask(before);
}

TEST_F(PrefsStoreTest, SkipsRowsWhoseValueDoesNotMatchTheirKind) {
    // Each added row has a kind and a value that do not fit together. For intTooWide the type is
    // right but the number is 2^40, far above the int32 limit of 2,147,483,647, so cutting it to
    // 32 bits would load a wrong value.
    storeWithRowsAddedByHand(
        "good", 3,
        "INSERT INTO prefs VALUES ('intAsText', 'int', 'seven'), ('floatAsInt', 'float', 5),"
        "('stringAsReal', 'string', 3.5), ('intTooWide', 'int', 1099511627776),"
        "('unknownKind', 'bool', 1), ('nullValue', 'int', NULL)");

    PrefsStore store;
    ASSERT_TRUE(store.open(dir_));
    EXPECT_EQ(store.getInt("good"), 3);
    for (const char* key :
         {"intAsText", "floatAsInt", "stringAsReal", "intTooWide", "unknownKind", "nullValue"}) {
        EXPECT_FALSE(store.hasKey(key)) << key;
        EXPECT_EQ(countLinesWith(std::string("skipped key \"") + key + "\""), 1) << key;
    }
    // Odd rows are skipped one by one and the good row still loads; they must not condemn the
    // whole file.
    EXPECT_EQ(countLinesWith("is not readable"), 0);
}

TEST_F(PrefsStoreTest, KeepsValuesInMemoryWhenTheDirectoryCannotBeCreatedAndRetries) {
    // A regular file in the path blocks the directory even for root.
    const fs::path blocker = dir_ / "file";
    writeFile(blocker, "not a directory");
    const fs::path storeDir = blocker / "sub";

    PrefsStore store;
    EXPECT_FALSE(store.open(storeDir));
    EXPECT_FALSE(store.isPersistent());
    store.setInt("totalpoints", 90);
    EXPECT_EQ(store.getInt("totalpoints"), 90);
    // Each pass leaves a change pending while the directory cannot be made, so the store has cause
    // to try and complain in each frame. The values must stay readable and the error line must not
    // repeat.
    for (int frame = 0; frame < 3; ++frame) {
        store.setInt("frame", frame);
        store.commitIfDirty();
    }
    EXPECT_EQ(store.getInt("frame"), 2);
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(countLinesWith(storeDir.string()), 1) << "one error line, not one per frame";

    fs::remove(blocker);
    store.save();  // a save point tries at once, without waiting out the retry pause
    EXPECT_TRUE(store.isPersistent());
    EXPECT_FALSE(store.hasPendingChanges());
    PrefsStore reopened;
    ASSERT_TRUE(reopened.open(storeDir));
    // Both the value set before the failing frames and the last frame's value reach the file, so
    // what was gathered in memory is written in full once the directory can be created.
    EXPECT_EQ(reopened.getInt("totalpoints"), 90);
    EXPECT_EQ(reopened.getInt("frame"), 2);
}

// On a full disk the store tries again after a pause that doubles from 0.25 s up to 8 s and then stays
// at 8 s, however many frames write in between; once the disk has room the next try saves everything.
TEST_F(PrefsStoreTest, RetriesOnAFullDiskBackOffFromAQuarterSecondToEightSeconds) {
    // Declared before the store, so it is destroyed after it and the store's closing writes still
    // have their file system.
    testing_support::FaultVfs vfs;
    PrefsStore store;
    // Time moves just when the test advances this variable, so a minute of retries runs without
    // waiting and the pauses come out the same on each machine.
    std::chrono::steady_clock::time_point now{};
    store.setClock([&now] { return now; });
    ASSERT_TRUE(store.open(dir_));
    store.setInt("totalpoints", 100);
    store.save();
    ASSERT_EQ(store.saveProblem(), "");

    vfs.writeFailure = SQLITE_FULL;
    // A minute of frames at 60 a second, each of them writing, as the game's frames do.
    const auto frame = std::chrono::microseconds(16667);
    std::vector<double> tries;  // seconds into the failure at which the file was tried
    for (int i = 0; i < 60 * 60; ++i) {
        const int before = vfs.failedWrites;
        store.setInt("frame", i);
        store.commitIfDirty();
        // A single try may fail more than one write, so the count before and after is compared and
        // the frame noted once. Dividing by 60 turns the frame number into seconds.
        if (vfs.failedWrites > before) tries.push_back(double(i) / 60);
        now += frame;
    }
    // Starting at 0 s the tries fall at 0.25, 0.75, 1.75, 3.75 and 7.75 s, then every 8 s up to
    // 55.75 s. The next would be at 63.75 s, past the minute, which leaves 11 pauses between 12
    // tries.
    const std::vector<double> pauses = {0.25, 0.5, 1, 2, 4, 8, 8, 8, 8, 8, 8};
    ASSERT_EQ(tries.size(), pauses.size() + 1) << "the file was not tried on the doubling pauses";
    // A try can happen only on a frame, so each pause may be off by about one frame; 1.5 frames is
    // 25 ms.
    for (size_t k = 0; k < pauses.size(); ++k)
        EXPECT_NEAR(tries[k + 1] - tries[k], pauses[k], 1.5 / 60) << "pause " << k;
    EXPECT_EQ(store.saveProblem(), "Progress is not being saved: disk full");

    vfs.writeFailure = SQLITE_OK;
    // Nine seconds of frames exceed the longest pause of 8 s, so one try must fall inside the
    // loop. No new value is set here: the pending ones alone must trigger it.
    for (int i = 0; i < 9 * 60 && store.hasPendingChanges(); ++i) {
        store.commitIfDirty();
        now += frame;
    }
    EXPECT_FALSE(store.hasPendingChanges()) << "no try within 8 s once the disk had room";
    EXPECT_EQ(store.saveProblem(), "");
    PrefsStore reopened;
    ASSERT_TRUE(reopened.open(dir_));
    // The last frame wrote 3599, so the newest value was saved and not the one that first failed.
    EXPECT_EQ(reopened.getInt("frame"), 60 * 60 - 1);
    EXPECT_EQ(reopened.getInt("totalpoints"), 100);
}

TEST_F(PrefsStoreTest, PendingSetsWinOverTheFilesRows) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(dir_));
        store.setInt("citylvl", 50);
        store.setInt("totalpoints", 1234);
    }
    PrefsStore store;
    // A value set before open is newer than the file's row, so loading must fill in missing keys
    // without overwriting this one. Here 99 stays over 1234, while citylvl, not set in this run,
    // comes from the file.
    store.setInt("totalpoints", 99);  // set before the file is open
    ASSERT_TRUE(store.open(dir_));
    EXPECT_EQ(store.getInt("totalpoints"), 99);
    EXPECT_EQ(store.getInt("citylvl"), 50);
    store.save();
    // Memory alone would not prove the point: the older row must also be replaced on disk by the
    // next save.
    EXPECT_EQ(StoreFile(db(), SQLITE_OPEN_READONLY).text("SELECT value FROM prefs WHERE key = 'totalpoints'"),
              "99");
}

// Rows a hand-edited file may hold under a key the game cannot ask for. Each sits after the real
// "totalpoints" row, so a key cut at its NUL would replace the real value.
TEST_F(PrefsStoreTest, KeysThatAreNotPlainTextNeverShadowTheRealKey) {
    // The first and third keys are text containing a 00 byte; the second is a blob, which SQLite
    // never treats as equal to text. All three can therefore stand beside the real key without
    // breaking the primary key.
    storeWithRowsAddedByHand("totalpoints", 5000,
                             "INSERT INTO prefs VALUES (CAST(X'746F74616C706F696E747300' AS TEXT), 'int', 0),"
                             "(X'746F74616C706F696E7473', 'int', 1), (CAST(X'00' AS TEXT), 'int', 2)");

    PrefsStore store;
    ASSERT_TRUE(store.open(dir_));
    EXPECT_EQ(store.getInt("totalpoints"), 5000);
    EXPECT_EQ(countLinesWith("skipped 3 row(s) whose key is not plain text"), 1);
    EXPECT_EQ(Log::lines().size(), 1u);
    store.setInt("totalpoints", 5010);
    store.save();
    StoreFile raw(db(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'totalpoints'"), "5010");
    // Four is the real row plus the three odd ones: saving must neither delete them nor add a
    // second row for the key.
    EXPECT_EQ(raw.text("SELECT count(*) FROM prefs"), "4") << "the odd rows stay as they were";
}

TEST_F(PrefsStoreTest, ARowReadAsAnotherKindIsReportedOnceWithItsKind) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(dir_));
        store.setInt("Weapon", 3);
        store.setString("soundd", "loud");
    }
    Log::clear();
    PrefsStore store;
    ASSERT_TRUE(store.open(dir_));
    // Two reads of Weapon as a wrong kind follow each other, first as string and then as float.
    // Just the first is reported, and the read as int between the others stays silent.
    EXPECT_EQ(store.getString("Weapon", "none"), "none");
    EXPECT_EQ(store.getFloat("Weapon", 1.f), 1.f);
    EXPECT_EQ(store.getInt("Weapon"), 3);
    EXPECT_EQ(store.getInt("soundd", 10), 10);
    EXPECT_EQ(countLinesWith("key \"Weapon\" holds kind \"int\" but is read as \"string\""), 1);
    EXPECT_EQ(countLinesWith("key \"soundd\" holds kind \"string\" but is read as \"int\""), 1);
    EXPECT_EQ(Log::lines().size(), 2u) << "one line a key, at its first read of another kind";

    // The game's own sets are no surprise to it.
    store.setString("Weapon", "ak47");
    EXPECT_EQ(store.getInt("Weapon", -1), -1);
    EXPECT_EQ(Log::lines().size(), 2u);
}

TEST_F(PrefsStoreTest, AForeignWriteAheadLogIsMovedAsideAndTheStoreKept) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(dir_));
        store.setInt("totalpoints", 1234);
    }
    // Another database of the same page size, with a transaction still in its log.
    const fs::path other = dir_ / "other.db";
    StoreFile(other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
        .exec("CREATE TABLE t(a); INSERT INTO t VALUES (1)");
    // Stays open through the copy, and automatic checkpoints are off, so the inserted row remains
    // in the log instead of being moved into other.db.
    StoreFile writer(other, SQLITE_OPEN_READWRITE);
    writer.exec(
        "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; INSERT INTO t VALUES (zeroblob(3000))");
    fs::copy_file(other.string() + "-wal", dir_ / "progress.db-wal");
    // Read before the store opens, as the reference for showing that the log was moved away byte
    // for byte.
    const std::string foreignLog = readFile(dir_ / "progress.db-wal");
    Log::clear();

    PrefsStore store;
    ASSERT_TRUE(store.open(dir_));
    EXPECT_EQ(store.getInt("totalpoints"), 1234);
    EXPECT_EQ(countLinesWith("saved progress log " + db().string() + "-wal does not belong to its store"), 1);
    EXPECT_EQ(countLinesWith("is not readable"), 0) << "the store itself is sound";
    std::optional<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        // Both ends of the name are tested: the suffix rules out a moved main file, the prefix
        // rules out the store's new log and that of other.db.
        if (entry.path().string().ends_with("-wal") &&
            entry.path().filename().string().starts_with("progress.db.bad-"))
            aside = entry.path();
    }
    ASSERT_TRUE(aside);
    EXPECT_EQ(readFile(*aside), foreignLog);
}

// Things other than a regular file under the store's name: none may be opened, block the start or
// be replaced unseen. Each is moved aside as it is (a link as a link), with what was found named.
struct SpecialFileCase {
    const char* name;
    std::function<void(const fs::path& db)> make;
    // Follows "is not readable (" in the log line. For the dangling link it stops at the slash,
    // because the rest of the path changes with the temporary directory.
    const char* found;
    fs::file_type asideType;
};

void PrintTo(const SpecialFileCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsStoreSpecialFileTest : public PrefsStoreTest,
                                  public ::testing::WithParamInterface<SpecialFileCase> {};

TEST_P(PrefsStoreSpecialFileTest, IsMovedAsideAsItIsWithWhatWasFound) {
    const SpecialFileCase& c = GetParam();
    c.make(db());
    Log::clear();
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(dir_));
        store.setInt("totalpoints", 70);
    }
    EXPECT_EQ(countLinesWith(std::string("is not readable (") + c.found), 1) << Log::lines().front();
    // symlink_status does not follow links, so a link left in place would fail here even if its
    // target were a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(db())));
    int asides = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        if (!entry.path().filename().string().starts_with("progress.db.bad-")) continue;
        ++asides;
        // Again without following links: in the linkToFifo case the entry must be a symlink, not
        // the FIFO behind it.
        EXPECT_EQ(fs::symlink_status(entry.path()).type(), c.asideType);
    }
    EXPECT_EQ(asides, 1);
    EXPECT_FALSE(fs::exists(dir_ / "nowhere")) << "a dangling link's target is not created";
    PrefsStore reopened;
    ASSERT_TRUE(reopened.open(dir_));
    EXPECT_EQ(reopened.getInt("totalpoints"), 70);
}

INSTANTIATE_TEST_SUITE_P(
    SpecialFiles, PrefsStoreSpecialFileTest,
    ::testing::Values(
        SpecialFileCase{"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
                        "it is a FIFO, not a regular file)", fs::file_type::fifo},
        SpecialFileCase{"directory", [](const fs::path& p) { fs::create_directory(p); },
                        "it is a directory, not a regular file)", fs::file_type::directory},
        SpecialFileCase{"danglingLink",
                        [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); },
                        "it is a symbolic link to /", fs::file_type::symlink},
        SpecialFileCase{"linkToFifo",
                        [](const fs::path& p) {
                            // The FIFO lies beside the link under a name without the moved-aside
                            // prefix, so the count of moved entries stays at one.
                            ASSERT_EQ(mkfifo((p.parent_path() / "pipe").c_str(), 0644), 0);
                            fs::create_symlink(p.parent_path() / "pipe", p);
                        },
                        "it is a FIFO, not a regular file)", fs::file_type::symlink}),
    [](const ::testing::TestParamInfo<SpecialFileCase>& param) { return std::string(param.param.name); });

TEST_F(PrefsStoreTest, ALinkToARegularStoreIsFollowed) {
    const fs::path elsewhere = dir_ / "synced";
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(elsewhere));
        store.setInt("totalpoints", 300);
    }
    // A player may keep the save elsewhere and link to it. Unlike the dangling link and the link
    // to a FIFO, this one leads to a regular file and must be used in place.
    fs::create_symlink(elsewhere / "progress.db", db());
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(dir_));
        EXPECT_EQ(store.getInt("totalpoints"), 300);
        store.setInt("totalpoints", 310);
    }
    // The link must survive the save; replacing it by a new file would leave the real store at
    // 300. Reading through the other directory then shows 310 in the target.
    EXPECT_TRUE(fs::is_symlink(db()));
    PrefsStore target;
    ASSERT_TRUE(target.open(elsewhere));
    EXPECT_EQ(target.getInt("totalpoints"), 310);
    EXPECT_EQ(countLinesWith("saved progress"), 0);
}

// A store on a file system that starts failing while the game runs. The failing writes must not
// lose anything once the disk recovers, nor fill the disk further while it fails.
struct WriteFaultCase {
    const char* name;
    int writeFailure;
    int syncFailure;
    const char* problem;
};

void PrintTo(const WriteFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsStoreWriteFaultTest : public PrefsStoreTest,
                                 public ::testing::WithParamInterface<WriteFaultCase> {};

// Runs a good save, 200 failing ones and a recovery on the same store object, so the pending
// values have to live in memory for the whole failure.
TEST_P(PrefsStoreWriteFaultTest, IsShownLoggedOnceRetriedAndKeepsTheLogBounded) {
    const WriteFaultCase& c = GetParam();
    testing_support::FaultVfs vfs;
    PrefsStore store;
    ASSERT_TRUE(store.open(dir_));
    store.setInt("totalpoints", 100);
    store.save();
    ASSERT_EQ(store.saveProblem(), "");

    vfs.writeFailure = c.writeFailure;
    vfs.syncFailure = c.syncFailure;
    const fs::path wal = dir_ / "progress.db-wal";
    uintmax_t walAfterFirstFailure = 0;
    for (int frame = 1; frame <= 200; ++frame) {
        store.setInt("totalpoints", 100 + frame);
        // The letter changes each frame, so the 20,000 bytes are new each time. If every retry
        // appended to the log, it would grow by about 4 MB over the loop, far beyond the 4096
        // bytes allowed below.
        store.setString("blob", std::string(20000, static_cast<char>('a' + frame % 26)));
        store.save();  // a save point retries at once, so every frame meets the failure
        if (frame == 1) walAfterFirstFailure = fs::file_size(wal);
    }
    EXPECT_GE(vfs.failedWrites, 200);
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(store.saveProblem(), c.problem);
    EXPECT_EQ(countLinesWith("could not be written"), 1) << "one line for the cause, not one a frame";
    EXPECT_LE(fs::file_size(wal), walAfterFirstFailure + 4096) << "the log grew with each retry";

    vfs.writeFailure = vfs.syncFailure = SQLITE_OK;
    store.save();
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(store.saveProblem(), "");
    PrefsStore reopened;
    ASSERT_TRUE(reopened.open(dir_));
    // 300 is 100 plus the last frame's 200: the newest value is written after the recovery.
    EXPECT_EQ(reopened.getInt("totalpoints"), 300);
}

INSTANTIATE_TEST_SUITE_P(
    WriteFaults, PrefsStoreWriteFaultTest,
    ::testing::Values(WriteFaultCase{"diskFull", SQLITE_FULL, SQLITE_OK,
                                     "Progress is not being saved: disk full"},
                      WriteFaultCase{"writeError", SQLITE_IOERR_WRITE, SQLITE_OK,
                                     "Progress is not being saved: the disk reports an error"},
                      // Frames reach the log but never count: retries must reuse them.
                      WriteFaultCase{"syncError", SQLITE_OK, SQLITE_IOERR_FSYNC,
                                     "Progress is not being saved: the disk reports an error"}),
    [](const ::testing::TestParamInfo<WriteFaultCase>& p) { return std::string(p.param.name); });

TEST_F(PrefsStoreTest, AReadOnlyStoreIsRetriedWithABackOffNotEveryFrame) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(dir_));
        for (int i = 0; i < 10000; ++i) store.setInt("key" + std::to_string(i), i);
    }
    testing_support::FaultVfs vfs;
    // Set before open, so this run never has a writable connection. open returns false because
    // nothing can be saved, although the rows do load.
    vfs.openReadOnly = true;
    PrefsStore store;
    EXPECT_FALSE(store.open(dir_));
    EXPECT_EQ(store.getInt("key9999"), 9999) << "a read-only store still loads";
    EXPECT_EQ(store.saveProblem(), "Progress is not being saved: the save file is read-only");
    // Counted from after the first open, so the limit applies to retries alone. No clock is
    // injected, so the pauses run in real time: 0.25 s, then 0.75, 1.75, 3.75 s and so on, while
    // 2000 frames without a back-off would mean 2000 opens.
    const int opensAtStart = vfs.mainOpens;
    for (int frame = 0; frame < 2000; ++frame) {
        store.setInt("frame", frame);
        store.commitIfDirty();
    }
    // Each try opens and reads the whole file; a pause that doubles from 0.25 s allows a handful.
    EXPECT_LE(vfs.mainOpens - opensAtStart, 6);
    EXPECT_EQ(countLinesWith("is read-only"), 1);

    vfs.openReadOnly = false;
    store.save();  // a save point tries at once
    EXPECT_TRUE(store.isPersistent());
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(store.saveProblem(), "");
}

// A store this run could not read is left as the earlier runs committed it, even once it can be read:
// this run's values (begun from nothing) would take back their progress.
TEST_F(PrefsStoreTest, AStoreUnreadableAtStartIsNeverWrittenInThatRun) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(dir_));
        store.setInt("citylvl", 50);
        store.setInt("totalpoints", 1234);
    }
    {
        testing_support::FaultVfs vfs;
        vfs.openFailure = SQLITE_CANTOPEN;
        PrefsStore store;
        EXPECT_FALSE(store.open(dir_));
        EXPECT_EQ(store.saveProblem(), "Progress could not be loaded, so this play is not being saved");
        // Lower than the saved 50 and 1234, so a write from this run would show up as lost
        // progress in the checks at the end.
        store.setInt("citylvl", 1);
        store.setInt("totalpoints", 60);
        store.commitIfDirty();
        // From here a write could succeed. The store must still hold back: what it has in memory
        // was not built on the file's rows, so its changes stay pending and the message stays.
        vfs.openFailure = SQLITE_OK;  // readable again
        for (int frame = 0; frame < 3; ++frame) {
            store.setInt("frame", frame);
            store.save();
        }
        EXPECT_TRUE(store.hasPendingChanges());
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.saveProblem(), "Progress could not be loaded, so this play is not being saved");
        EXPECT_EQ(countLinesWith("this run leaves it as it is"), 1);
    }
    // Opened after the other store is gone, so its destructor, which normally commits, is covered
    // as well.
    PrefsStore store;
    ASSERT_TRUE(store.open(dir_));
    EXPECT_EQ(store.getInt("citylvl"), 50);
    EXPECT_EQ(store.getInt("totalpoints"), 1234);
    EXPECT_FALSE(store.hasKey("frame"));
}

// The same with the file's permissions, as an ordinary user meets it (root reads any file, so a
// child drops to nobody first).
TEST_F(PrefsStoreTest, AStoreWithoutReadPermissionIsNeverWrittenInThatRun) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(dir_));
        store.setInt("citylvl", 50);
        store.setInt("totalpoints", 1234);
    }
    const uid_t nobody = 65534;
    // The child must own the files and the folder after it drops its rights, or its own chmod
    // below would be refused.
    if (geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            ASSERT_EQ(chown(entry.path().c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown(dir_.c_str(), nobody, nobody), 0);
    }
    ASSERT_EQ(chmod(db().c_str(), 0), 0);
    // Dropping root cannot be undone, so it happens in a child and the test process keeps its
    // rights for the later cases.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. The exit
        // codes tell the steps apart: 20 for this one, 21 if the store opened, 22 if chmod failed
        // and 23 for a wrong message.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(20);
        PrefsStore store;
        if (store.open(dir_)) _exit(21);
        store.setInt("citylvl", 1);
        store.setInt("totalpoints", 60);
        store.commitIfDirty();
        if (chmod(db().c_str(), 0644) != 0) _exit(22);
        store.setInt("citylvl", 2);
        store.save();
        // _exit skips destructors and exit handlers, so the copied googletest state in the child
        // does not run on as a second test program.
        _exit(store.saveProblem() == "Progress could not be loaded, so this play is not being saved" ? 0
                                                                                                     : 23);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    chmod(db().c_str(), 0644);
    PrefsStore store;
    ASSERT_TRUE(store.open(dir_));
    EXPECT_EQ(store.getInt("citylvl"), 50);
    EXPECT_EQ(store.getInt("totalpoints"), 1234);
}

// Sets or unsets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // The old value is copied into a string because the pointer from getenv may become invalid
    // once the variable is changed.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        // A null value removes the variable, while an empty one sets it to nothing; the cases
        // below need both.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // The optional keeps "was not set" apart from "was set but empty", so the environment returns
    // to exactly what it was.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Just the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsStoreDirectoryTest, DefaultDirectoryPrecedence) {
    // A null member leaves that variable unset for the case. The rows show the order: the game's
    // own variable, then XDG_DATA_HOME, then HOME. An empty own variable counts as unset, and a
    // relative XDG path is passed over in favour of HOME.
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/ivr", "/xdg", "/home/p", "/data/ivr"},
        {nullptr, "/xdg", "/home/p", "/xdg/iron-viper-raid"},
        {"", "/xdg", "/home/p", "/xdg/iron-viper-raid"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/iron-viper-raid"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/iron-viper-raid"},
    };
    for (const Case& c : cases) {
        // The three guards end with each pass of the loop, so no case inherits a variable from the
        // one before.
        ScopedEnv own("IRON_VIPER_RAID_DATA", c.own);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PrefsStore::defaultDirectory(), fs::path(c.expected));
    }
}

}  // namespace
}  // namespace engine
