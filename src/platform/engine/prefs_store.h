// The saved progress store: typed key-value pairs kept in memory and mirrored into an SQLite file
// (progress.db), committed once per frame that wrote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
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

    PrefsStore();   // starts as an in-memory store (no file) until open()
    ~PrefsStore();  // commits pending changes
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens <dir>/progress.db (creating dir and file when absent). Returns true when backed by the file;
    // false when it fell back to memory (error logged). A file that is not our store is moved aside first.
    bool open(const std::filesystem::path& dir);
    // $IRON_VIPER_RAID_DATA, else $XDG_DATA_HOME/iron-viper-raid, else ~/.local/share/iron-viper-raid.
    static std::filesystem::path defaultDirectory();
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

    void save() { commit(); }           // commit every pending change now
    void commitIfDirty() { commit(); }  // end of each frame that wrote; also on pause and quit
    bool hasPendingChanges() const { return !dirty_.empty(); }

private:
    using Value = std::variant<int32_t, float, std::string>;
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

    void set(std::string_view key, Value value);
    void commit();
    bool attach();
    bool attachExisting();
    bool createFresh();
    bool prepareWriting();
    Verdict validate(sqlite3* db, std::map<std::string, Value, std::less<>>& rows);
    bool moveAside(const std::string& reason);
    void detach();
    void reportFailure(const std::string& kind, const std::string& line);

    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    std::filesystem::path dir_;
    std::filesystem::path path_;
    bool opened_ = false;                   // open() was called: commits may (re)try the file
    std::set<std::string> failuresLogged_;  // failure kinds already reported since the last good commit
    // Declared before the statements so they are finalized before the connection closes.
    DbPtr db_;
    StmtPtr begin_;
    StmtPtr upsert_;
    StmtPtr commit_;
    StmtPtr rollback_;
};

}  // namespace engine
