// The saved progress store: typed key-value pairs kept in memory and mirrored into an SQLite file
// (progress.db), committed once per frame that wrote.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    // Marks the file as ours: "IVR1".
    static constexpr int32_t kApplicationId = 0x49565231;
    static constexpr int32_t kSchemaVersion = 1;
    static constexpr const char* kFileName = "progress.db";
    // SQLite's files beside it (the write-ahead log, its index, the rollback journal).
    static constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};
    // Files that were not a sound store are moved aside as progress.db.bad-<date>; the newest this
    // many are kept, so a store that keeps going bad cannot fill the disk.
    static constexpr int kMaxAsideCopies = 5;

    PrefsStore();   // starts as an in-memory store (no file) until open()
    ~PrefsStore();  // commits pending changes
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens <dir>/progress.db (creating dir and file when absent). Returns true when backed by the file;
    // false when it fell back to memory (error logged). A file that is not our store is moved aside first.
    // An existing store that cannot be read is never written in this run: its values stay as committed.
    bool open(const std::filesystem::path& dir);
    // $IRON_VIPER_RAID_DATA, else $XDG_DATA_HOME/iron-viper-raid, else ~/.local/share/iron-viper-raid.
    static std::filesystem::path defaultDirectory();
    // Creates `dir` and its missing parents as private folders (0700), as the XDG base directory
    // rules ask of a program's data; a folder that is already there is left as it is.
    static std::error_code createPrivateDirectories(const std::filesystem::path& dir);
    const std::filesystem::path& filePath() const { return path_; }
    bool isPersistent() const { return db_ != nullptr; }

    int32_t getInt(std::string_view key) const { return getInt(key, 0); }
    int32_t getInt(std::string_view key, int32_t def) const;
    void setInt(std::string_view key, int32_t value);
    float getFloat(std::string_view key, float def) const;
    void setFloat(std::string_view key, float value);
    std::string getString(std::string_view key, const std::string& def) const;
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;  // a value of any kind

    void save() { commit(true); }            // a save point: commit now, also while a retry is backing off
    void commitIfDirty() { commit(false); }  // end of each frame that wrote
    bool hasPendingChanges() const { return !dirty_.empty(); }
    // Why progress is not reaching the file, in words for the player ("Progress is not being saved:
    // disk full"); empty while it is saved (and for a store that was never opened).
    const std::string& saveProblem() const { return problem_; }

    // The first wait before the file is tried again after a failure; it doubles up to kMaxRetryDelay.
    static constexpr std::chrono::milliseconds kFirstRetryDelay{250};
    static constexpr std::chrono::milliseconds kMaxRetryDelay{8000};
    // The clock the pause before a retry is measured on: the steady clock, or one a test steps by hand.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void setClock(Clock now) { now_ = std::move(now); }

private:
    using Value = std::variant<int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool fromFile = false;            // as loaded, not set in this run
        mutable bool kindWarned = false;  // a read of another kind has been reported
    };
    using Entries = std::map<std::string, Entry, std::less<>>;
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
    using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
    enum class Check { Ok, Bad, Unavailable };
    struct Verdict {
        Check check = Check::Ok;
        std::string reason;
    };

    template <typename T>
    T get(std::string_view key, const T& def, const char* kind) const;
    void set(std::string_view key, Value value);
    void commit(bool force);
    bool writeDirty();
    bool attach();
    bool attachExisting(bool walChecked = false);
    bool createFresh();
    bool prepareWriting();
    Verdict validate(sqlite3* db, Entries& rows);
    Verdict checkSchema(sqlite3* db);
    bool soundWithoutWal();
    bool moveAside(const std::string& reason);
    bool moveWalAside(const std::string& reason);
    // Removes the moved-aside copies of the store at `store` beyond the newest kMaxAsideCopies.
    void pruneAsideCopies(const std::filesystem::path& store);
    void detach();
    void reportFailure(const std::string& kind, const std::string& line, const std::string& problem);
    void retryLater();
    void succeeded();

    Entries values_;
    std::set<std::string, std::less<>> dirty_;
    std::filesystem::path dir_;
    std::filesystem::path path_;
    bool opened_ = false;      // open() was called: commits may (re)try the file
    bool neverWrite_ = false;  // this run could not read the existing file, so it must never write it
    bool loaded_ = false;      // the file was read (or found absent) in this run
    std::set<std::string> failuresLogged_;  // failure kinds already reported since the last good commit
    std::string problem_;
    Clock now_ = [] { return std::chrono::steady_clock::now(); };
    std::chrono::steady_clock::time_point nextAttempt_{};
    std::chrono::milliseconds retryDelay_{0};
    // Declared before the statements so they are finalized before the connection closes.
    DbPtr db_;
    StmtPtr begin_;
    StmtPtr upsert_;
    StmtPtr commit_;
    StmtPtr rollback_;
};

}  // namespace engine
