// The saved progress store: an in-memory map that is the truth, mirrored into progress.db by one
// transaction per commit; foreign or damaged files are moved aside, never overwritten.
#include "platform/engine/prefs_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/portability.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Makes a rename in `dir` durable.
void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindString = "string";
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// Whether anything (even a dangling link) sits at `p`.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::string hex32(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Runs one constant statement (pragmas, schema) to completion; returns the SQLite result code.
int runConstant(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    }
    sqlite3_finalize(raw);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads the first column of the first row of a constant query as text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(raw);
    return rc;
}

std::string sqliteMessage(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Looks at the 100-byte database header without handing the file to SQLite, so a foreign file
// (and its hot journal) is never touched by us.
// `readable` turns false when the file cannot be read at all, which is not a sign of a bad store.
std::string peekHeader(const fs::path& path, bool& readable) {
    std::array<unsigned char, 100> header{};
    std::ifstream in(path, std::ios::binary);
    readable = in.is_open();
    if (!readable) return {};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    if (in.gcount() < static_cast<std::streamsize>(header.size())) return "it is not an SQLite database";
    static constexpr char kMagic[] = "SQLite format 3";
    if (!std::equal(std::begin(kMagic), std::end(kMagic), header.begin())) {
        return "it is not an SQLite database";
    }
    auto be32 = [&](size_t at) {
        return static_cast<uint32_t>(header[at]) << 24 | static_cast<uint32_t>(header[at + 1]) << 16 |
               static_cast<uint32_t>(header[at + 2]) << 8 | static_cast<uint32_t>(header[at + 3]);
    };
    const uint32_t appId = be32(68);
    if (appId != static_cast<uint32_t>(PrefsStore::kApplicationId)) {
        return "it is another program's database, application_id " + hex32(appId);
    }
    const auto version = static_cast<int32_t>(be32(60));
    if (version > PrefsStore::kSchemaVersion) {
        return "it was written by a newer version of the game, user_version " + std::to_string(version);
    }
    return {};
}

// The value under `key` when it holds a T; `def` when absent or of another kind.
template <typename T, typename Map>
T lookup(const Map& values, std::string_view key, const T& def) {
    auto it = values.find(key);
    if (it == values.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A name for the moved-aside file that is free for the file and every companion.
fs::path freeBadName(const fs::path& path) {
    const std::string base = path.string() + ".bad-" + timestamp();
    for (int n = 0;; ++n) {
        fs::path candidate = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        bool taken = present(candidate);
        for (const char* suffix : kCompanions) taken = taken || present(withSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
}

}  // namespace

void PrefsStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void PrefsStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
    commit();
}

fs::path PrefsStore::defaultDirectory() {
    if (const char* own = std::getenv("IRON_VIPER_RAID_DATA"); own && *own) return fs::path(own);
    // Relative XDG paths are invalid by the XDG rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return fs::path(xdg) / "iron-viper-raid";
    }
    fs::path home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return home / ".local" / "share" / "iron-viper-raid";
}

bool PrefsStore::open(const fs::path& dir) {
    if (db_) {
        commit();
        detach();
    }
    // Values that only came from the previous file do not belong to the new one; pending sets do.
    for (auto it = values_.begin(); it != values_.end();) {
        it = dirty_.count(it->first) ? std::next(it) : values_.erase(it);
    }
    dir_ = dir;
    path_ = dir / kFileName;
    opened_ = true;
    failuresLogged_.clear();
    return attach();
}

int32_t PrefsStore::getInt(std::string_view key, int32_t def) const {
    return lookup(values_, key, def);
}
float PrefsStore::getFloat(std::string_view key, float def) const {
    return lookup(values_, key, def);
}
std::string PrefsStore::getString(std::string_view key, const std::string& def) const {
    return lookup(values_, key, def);
}

bool PrefsStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefsStore::setInt(std::string_view key, int32_t value) {
    set(key, value);
}
void PrefsStore::setFloat(std::string_view key, float value) {
    set(key, value);
}
void PrefsStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void PrefsStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        const Value& old = it->second;
        // Bitwise for floats, so NaN and -0 count as the values they are.
        const bool same =
            old.index() == value.index() &&
            (std::holds_alternative<float>(old) ? bitCast<uint32_t>(std::get<float>(old)) ==
                                                      bitCast<uint32_t>(std::get<float>(value))
                                                : old == value);
        if (same) return;
        it->second = std::move(value);
    } else {
        it = values_.emplace(std::string(key), std::move(value)).first;
    }
    if (!dirty_.count(key)) dirty_.emplace(it->first);
}

void PrefsStore::commit() {
    if (dirty_.empty()) return;
    if (!db_ && (!opened_ || !attach())) return;

    sqlite3* db = db_.get();
    auto fail = [&](int rc) {
        const std::string message = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_step(rollback_.get());
            sqlite3_reset(rollback_.get());
        }
        reportFailure("commit:" + std::to_string(rc & 0xff), "saved progress at " + path_.string() +
                                                                 " could not be written (" + message +
                                                                 "); keeping changes in memory and retrying");
    };

    int rc = sqlite3_step(begin_.get());
    sqlite3_reset(begin_.get());
    if (rc != SQLITE_DONE) return fail(rc);

    sqlite3_stmt* up = upsert_.get();
    for (const std::string& key : dirty_) {
        const Value& value = values_.at(key);
        sqlite3_bind_text(up, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_text(up, 2, kKindInt, -1, SQLITE_STATIC);
            sqlite3_bind_int(up, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_text(up, 2, kKindFloat, -1, SQLITE_STATIC);
            sqlite3_bind_double(up, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(up, 2, kKindString, -1, SQLITE_STATIC);
            sqlite3_bind_text(up, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        rc = sqlite3_step(up);
        sqlite3_reset(up);
        sqlite3_clear_bindings(up);
        if (rc != SQLITE_DONE) return fail(rc);
    }

    rc = sqlite3_step(commit_.get());
    sqlite3_reset(commit_.get());
    if (rc != SQLITE_DONE) return fail(rc);
    dirty_.clear();
    failuresLogged_.clear();
}

bool PrefsStore::attach() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        reportFailure("directory", "saved progress directory " + dir_.string() + " cannot be created (" +
                                       ec.message() + "); keeping progress in memory only");
        return false;
    }
    const fs::file_status status = fs::status(path_, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        reportFailure("stat", "saved progress at " + path_.string() + " cannot be opened (" + ec.message() +
                                  "); keeping progress in memory only");
        return false;
    }
    if (fs::exists(status)) return attachExisting();

    // A journal left without its database would be replayed into the fresh file.
    for (const char* suffix : kCompanions) {
        const fs::path orphan = withSuffix(path_, suffix);
        if (!present(orphan)) continue;
        const fs::path aside = withSuffix(freeBadName(path_), suffix);
        fs::rename(orphan, aside, ec);
        if (ec) {
            reportFailure("orphan", "saved progress companion " + orphan.string() +
                                        " cannot be moved aside (" + ec.message() +
                                        "); keeping progress in memory only");
            return false;
        }
        Log::warning("saved progress companion " + orphan.string() + " had no database; moved it to " +
                     aside.string());
    }
    return createFresh();
}

bool PrefsStore::attachExisting() {
    std::error_code ec;
    bool readable = true;
    std::string badReason = peekHeader(path_, readable);
    if (!readable) {
        reportFailure("unreadable", "saved progress at " + path_.string() +
                                        " cannot be read; keeping progress in memory only");
        return false;
    }
    if (fs::file_size(path_, ec) == 0 && !ec) badReason = "the file is empty";
    if (!badReason.empty()) return moveAside(badReason) && createFresh();

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        reportFailure("open:" + std::to_string(rc & 0xff),
                      "saved progress at " + path_.string() + " cannot be opened (" + sqliteMessage(raw, rc) +
                          "); keeping progress in memory only");
        return false;
    }
    // Until the file is known to be ours, closing must not fold its journal into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::map<std::string, Value, std::less<>> rows;
    const Verdict verdict = validate(raw, rows);
    if (verdict.check != Check::Ok) {
        db.reset();
        if (verdict.check == Check::Bad) return moveAside(verdict.reason) && createFresh();
        reportFailure("read", "saved progress at " + path_.string() + " cannot be read (" + verdict.reason +
                                  "); keeping progress in memory only");
        return false;
    }
    for (auto& [key, value] : rows) {
        if (!dirty_.count(key)) values_.insert_or_assign(key, std::move(value));
    }
    if (sqlite3_db_readonly(raw, "main") == 1) {
        reportFailure("readonly", "saved progress at " + path_.string() +
                                      " is read-only; keeping changes in memory only");
        return false;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db_ = std::move(db);
    return prepareWriting();
}

bool PrefsStore::createFresh() {
    // The new store is built under a temporary name and renamed into place once complete, so a kill
    // during creation never leaves a half-made progress.db that the next start would take for a bad file.
    std::error_code ec;
    const fs::path staging = fs::path(path_.string() + ".new");
    for (const char* suffix : {"", "-journal"}) fs::remove(fs::path(staging.string() + suffix), ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(staging.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc == SQLITE_OK) rc = runConstant(raw, "PRAGMA synchronous = FULL");
    if (rc == SQLITE_OK) rc = runConstant(raw, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        rc = runConstant(raw, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
    }
    static_assert(kApplicationId == 1230393905 && kSchemaVersion == 1, "keep the pragmas below in step");
    if (rc == SQLITE_OK) rc = runConstant(raw, "PRAGMA application_id = 1230393905");
    if (rc == SQLITE_OK) rc = runConstant(raw, "PRAGMA user_version = 1");
    if (rc == SQLITE_OK) rc = runConstant(raw, "COMMIT");
    std::string message = rc == SQLITE_OK ? std::string() : sqliteMessage(raw, rc);
    db.reset();
    if (rc == SQLITE_OK) {
        fs::rename(staging, path_, ec);
        if (ec) message = ec.message();
    }
    if (rc != SQLITE_OK || ec) {
        fs::remove(staging, ec);
        reportFailure("create:" + std::to_string(rc & 0xff), "saved progress at " + path_.string() +
                                                                 " cannot be created (" + message +
                                                                 "); keeping progress in memory only");
        return false;
    }
    syncDirectory(path_.parent_path());
    rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) {
        reportFailure("open:" + std::to_string(rc & 0xff), "saved progress at " + path_.string() +
                                                               " cannot be opened (" + sqliteMessage(raw, rc) +
                                                               "); keeping progress in memory only");
        return false;
    }
    db_ = std::move(db);
    return prepareWriting();
}

bool PrefsStore::prepareWriting() {
    sqlite3* db = db_.get();
    std::string mode;
    if (queryText(db, "PRAGMA journal_mode = WAL", mode) != SQLITE_OK || mode != "wal") {
        Log::warning("saved progress at " + path_.string() + " could not switch to WAL mode (" +
                     sqlite3_errmsg(db) + "); using journal mode " + mode);
    }
    int rc = runConstant(db, "PRAGMA synchronous = FULL");
    auto prepare = [&](StmtPtr& out, const char* sql) {
        if (rc != SQLITE_OK) return;
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
    };
    prepare(begin_, "BEGIN IMMEDIATE");
    prepare(upsert_,
            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    prepare(commit_, "COMMIT");
    prepare(rollback_, "ROLLBACK");
    if (rc != SQLITE_OK) {
        reportFailure("prepare:" + std::to_string(rc & 0xff), "saved progress at " + path_.string() +
                                                                  " cannot be used (" + sqlite3_errmsg(db) +
                                                                  "); keeping progress in memory only");
        detach();
        return false;
    }
    return true;
}

PrefsStore::Verdict PrefsStore::validate(sqlite3* db, std::map<std::string, Value, std::less<>>& rows) {
    auto fromCode = [&](int rc) {
        return Verdict{isDamage(rc) ? Check::Bad : Check::Unavailable,
                       "it is damaged: " + sqliteMessage(db, rc)};
    };
    std::string text;
    if (int rc = queryText(db, "PRAGMA application_id", text); rc != SQLITE_OK) return fromCode(rc);
    if (std::atoll(text.c_str()) != kApplicationId) {
        return {Check::Bad, "it is another program's database, application_id " +
                                hex32(static_cast<uint32_t>(std::atoll(text.c_str())))};
    }
    if (int rc = queryText(db, "PRAGMA user_version", text); rc != SQLITE_OK) return fromCode(rc);
    if (std::atoll(text.c_str()) > kSchemaVersion) {
        return {Check::Bad, "it was written by a newer version of the game, user_version " + text};
    }

    // The exact columns we create: key TEXT PRIMARY KEY, kind TEXT NOT NULL, value (no type).
    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int pk;
    };
    static constexpr Column kColumns[] = {{"key", "TEXT", 0, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 0, 0}};
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(
        db,
        "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') "
        "WHERE (SELECT type FROM sqlite_schema WHERE name = 'prefs') = 'table' ORDER BY cid",
        -1, &raw, nullptr);
    if (rc != SQLITE_OK) return fromCode(rc);
    StmtPtr columns(raw);
    size_t n = 0;
    bool shapeOk = true;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (n >= std::size(kColumns)) {
            shapeOk = false;
            break;
        }
        const Column& want = kColumns[n++];
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        shapeOk = shapeOk && name && type && sqlite3_stricmp(name, want.name) == 0 &&
                  sqlite3_stricmp(type, want.type) == 0 && sqlite3_column_int(raw, 2) == want.notNull &&
                  sqlite3_column_int(raw, 3) == want.pk;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fromCode(rc);
    if (!shapeOk || n != std::size(kColumns))
        return {Check::Bad, "its prefs table is missing or has the wrong shape"};
    columns.reset();

    if (rc = queryText(db, "PRAGMA quick_check", text); rc != SQLITE_OK) return fromCode(rc);
    if (text != "ok") return {Check::Bad, "it is damaged: " + text};

    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &raw, nullptr);
    if (rc != SQLITE_OK) return fromCode(rc);
    StmtPtr select(raw);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        const std::string key = keyText ? keyText : "";
        const std::string kind = kindText ? kindText : "";
        const int type = sqlite3_column_type(raw, 2);
        bool ok = keyText && sqlite3_column_type(raw, 0) == SQLITE_TEXT;
        if (ok && kind == kKindInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(raw, 2);
            ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
            if (ok) rows.insert_or_assign(key, static_cast<int32_t>(v));
        } else if (ok && kind == kKindFloat && type == SQLITE_FLOAT) {
            rows.insert_or_assign(key, static_cast<float>(sqlite3_column_double(raw, 2)));
        } else if (ok && kind == kKindString && type == SQLITE_TEXT) {
            const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
            rows.insert_or_assign(key, std::string(s, static_cast<size_t>(sqlite3_column_bytes(raw, 2))));
        } else {
            ok = false;
        }
        if (!ok) {
            Log::warning("saved progress at " + path_.string() + ": skipped key \"" + key + "\" of kind \"" +
                         kind + "\" whose value does not match its kind");
        }
    }
    if (rc != SQLITE_DONE) return fromCode(rc);
    return {};
}

bool PrefsStore::moveAside(const std::string& reason) {
    const fs::path aside = freeBadName(path_);
    std::error_code ec;
    // Companions go first: a journal left next to a fresh file would be replayed into it.
    for (const char* suffix : kCompanions) {
        const fs::path from = withSuffix(path_, suffix);
        if (present(from)) fs::rename(from, withSuffix(aside, suffix), ec);
        if (ec) break;
    }
    if (!ec) fs::rename(path_, aside, ec);
    if (ec) {
        reportFailure("move", "saved progress at " + path_.string() + " is not readable (" + reason +
                                  ") and could not be moved to " + aside.string() + " (" + ec.message() +
                                  "); keeping progress in memory only");
        return false;
    }
    Log::error("saved progress at " + path_.string() + " is not readable (" + reason + "); moved it to " +
               aside.string() + " and starting fresh");
    return true;
}

void PrefsStore::detach() {
    rollback_.reset();
    commit_.reset();
    upsert_.reset();
    begin_.reset();
    db_.reset();
}

void PrefsStore::reportFailure(const std::string& kind, const std::string& line) {
    if (failuresLogged_.insert(kind).second) Log::error(line);
}

}  // namespace engine
