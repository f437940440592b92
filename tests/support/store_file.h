// The saved progress file read (or prepared) behind the game's back, as another program would: a plain
// SQLite connection to progress.db, for tests that check what reached the file or make odd files.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

class StoreFile {
public:
    // A connection with sqlite3's open `flags`. A failure to open is the test's, unless `mayBeMissing`
    // (for a file the game may not have made yet): then the connection is simply not open.
    explicit StoreFile(const std::filesystem::path& file, int flags = SQLITE_OPEN_READONLY,
                       bool mayBeMissing = false) {
        const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
        open_ = rc == SQLITE_OK;
        if (!open_ && !mayBeMissing) ADD_FAILURE() << file << ": " << sqlite3_errstr(rc);
    }
    // The store of a data directory, read-only.
    static StoreFile of(const std::filesystem::path& dataDir, bool mayBeMissing = false) {
        return StoreFile(dataDir / "progress.db", SQLITE_OPEN_READONLY, mayBeMissing);
    }
    StoreFile(StoreFile&& other) noexcept : db_(other.db_), open_(other.open_) { other.db_ = nullptr; }
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;
    ~StoreFile() { sqlite3_close_v2(db_); }

    bool isOpen() const { return open_; }
    std::string error() const { return db_ ? sqlite3_errmsg(db_) : "not open"; }

    // Runs statements; a failure is the test's.
    bool exec(const char* sql) {
        const bool ok = open_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) ADD_FAILURE() << sql << ": " << error();
        return ok;
    }
    // The first column of the first row, as text; nothing when the query fails (error() says why), yields
    // no row or a NULL.
    std::optional<std::string> text(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (!open_ || sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) return std::nullopt;
        std::optional<std::string> out;
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    }
    // A whole-number value the game stored under `key`; nothing when there is none (or no file yet).
    std::optional<long long> storedInt(const char* key) {
        sqlite3_stmt* stmt = nullptr;
        if (!open_ || sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1 AND kind = 'int'", -1,
                                         &stmt, nullptr) != SQLITE_OK)
            return std::nullopt;
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        std::optional<long long> value;
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }
    sqlite3* raw() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    bool open_ = false;
};

// One whole-number value of a data directory's store, read while the game may still be writing it; -1
// when it is absent (or the file is not there yet).
inline long long storedInt(const std::filesystem::path& dataDir, const char* key) {
    return StoreFile::of(dataDir, true).storedInt(key).value_or(-1);
}

}  // namespace testing_support
