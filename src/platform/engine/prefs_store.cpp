// The saved progress store: an in-memory map that is the truth, mirrored into progress.db by one
// transaction per commit; foreign or damaged files are moved aside, never overwritten.
//
// Sections, in order: file helpers (syncing, names, headers, SQLite's messages); the default folder and
// opening; reading and setting values; committing (writing what changed, retrying later); attaching a
// file (an existing one, its WAL, a fresh one, the statements for writing); checking a file (schema,
// rows); moving a bad file aside, detaching and reporting failures.
#include "platform/engine/prefs_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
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

constexpr const char* kTableSql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";
constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindString = "string";
constexpr auto kCompanions = PrefsStore::kCompanionSuffixes;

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

const char* describe(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a directory";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::block:
            return "a block device";
        case fs::file_type::character:
            return "a character device";
        default:
            return "not a regular file";
    }
}

// Why the thing at `path` cannot be a store before anything opens it: a special file (a FIFO would
// block the open) or a symbolic link to nothing. Empty for a regular file, also through a link.
std::string notARegularFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status target = fs::status(path, ec);
    if (target.type() == fs::file_type::not_found) {
        std::error_code linkEc;
        return "it is a symbolic link to " + fs::read_symlink(path, linkEc).string() +
               ", which does not exist";
    }
    if (target.type() == fs::file_type::regular) return {};
    return std::string("it is ") + describe(target.type()) + ", not a regular file";
}

// Looks at the 100-byte database header without handing the file to SQLite, so a foreign file
// (and its hot journal) is never touched by us.
// `readable` turns false when the file cannot be read at all, which is not a sign of a bad store.
std::string peekHeader(const fs::path& path, bool& readable) {
    std::array<unsigned char, 100> header{};
    // Non-blocking, so that a FIFO put in place after the type check cannot hang the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    readable = fd >= 0;
    if (!readable) return {};
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ssize_t got = 0;
    while (regular && got < static_cast<ssize_t>(header.size())) {
        const ssize_t n = ::read(fd, header.data() + got, header.size() - static_cast<size_t>(got));
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    if (!regular) return "it is not a regular file";
    if (got < static_cast<ssize_t>(header.size())) return "it is not an SQLite database";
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

constexpr const char* kKinds[] = {kKindInt, kKindFloat, kKindString};  // in the order of the variant

// Words for the player about a failed write, by its SQLite result code.
std::string notSaved(int rc) {
    const char* why = "the save file cannot be written";
    switch (rc & 0xff) {
        case SQLITE_FULL:
            why = "disk full";
            break;
        case SQLITE_READONLY:
            why = "the save file is read-only";
            break;
        case SQLITE_IOERR:
            why = "the disk reports an error";
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            why = "the save file is in use";
            break;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            why = "the save file cannot be opened";
            break;
        default:
            break;
    }
    return std::string("Progress is not being saved: ") + why;
}
constexpr const char* kUnreadProblem = "Progress could not be loaded, so this play is not being saved";

// Closes the doors an SQLite file could open behind our back: code in its schema and writes to it.
void harden(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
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

// When a moved-aside copy was made, from the rest of its name ("20240131-235959", "-2" when a second
// one came in the same second, then a companion's suffix): the date and time, and that count.
using AsideStamp = std::pair<std::string, int>;
std::optional<AsideStamp> asideStamp(std::string_view rest) {
    for (const char* suffix : kCompanions) {
        if (rest.ends_with(suffix)) {
            rest.remove_suffix(std::strlen(suffix));
            break;
        }
    }
    constexpr size_t kStampLength = 15;  // YYYYmmdd-HHMMSS
    if (rest.size() < kStampLength || rest[8] != '-') return std::nullopt;
    for (size_t i = 0; i < kStampLength; ++i) {
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(rest[i]))) return std::nullopt;
    }
    int count = 0;
    if (rest.size() > kStampLength) {
        const char* first = rest.data() + kStampLength + 1;
        const char* last = rest.data() + rest.size();
        if (rest[kStampLength] != '-' || first == last) return std::nullopt;
        auto [p, err] = std::from_chars(first, last, count);
        if (err != std::errc() || p != last) return std::nullopt;
    }
    return AsideStamp{std::string(rest.substr(0, kStampLength)), count};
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
    commit(true);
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
        commit(true);
        detach();
    }
    // Values that only came from the previous file do not belong to the new one; pending sets do.
    for (auto it = values_.begin(); it != values_.end();) {
        it = dirty_.count(it->first) ? std::next(it) : values_.erase(it);
    }
    dir_ = dir;
    path_ = dir / kFileName;
    opened_ = true;
    neverWrite_ = false;
    loaded_ = false;
    failuresLogged_.clear();
    problem_.clear();
    retryDelay_ = {};
    if (attach()) return true;
    retryLater();
    return false;
}

template <typename T>
T PrefsStore::get(std::string_view key, const T& def, const char* kind) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const Entry& entry = it->second;
    if (const T* v = std::get_if<T>(&entry.value)) return *v;
    // A row of another kind reads as absent, and the next set replaces it: say so once.
    if (entry.fromFile && !entry.kindWarned) {
        entry.kindWarned = true;
        Log::warning("saved progress at " + path_.string() + ": key \"" + std::string(key) +
                     "\" holds kind \"" + kKinds[entry.value.index()] + "\" but is read as \"" + kind +
                     "\"; it reads as absent and the next write of it replaces it");
    }
    return def;
}

int32_t PrefsStore::getInt(std::string_view key, int32_t def) const {
    return get(key, def, kKindInt);
}
float PrefsStore::getFloat(std::string_view key, float def) const {
    return get(key, def, kKindFloat);
}
std::string PrefsStore::getString(std::string_view key, const std::string& def) const {
    return get(key, def, kKindString);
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
        const Value& old = it->second.value;
        // Bitwise for floats, so NaN and -0 count as the values they are.
        const bool same = old.index() == value.index() &&
                          (std::holds_alternative<float>(old) ? bitCast<uint32_t>(std::get<float>(old)) ==
                                                                    bitCast<uint32_t>(std::get<float>(value))
                                                              : old == value);
        if (same) return;
        it->second = Entry{std::move(value)};
    } else {
        it = values_.emplace(std::string(key), Entry{std::move(value)}).first;
    }
    if (!dirty_.count(key)) dirty_.emplace(it->first);
}

void PrefsStore::commit(bool force) {
    if (dirty_.empty() || !opened_ || neverWrite_) return;
    // After a failure the file is tried again after a growing pause, or at once at a save point.
    if (retryDelay_.count() > 0 && !force && now_() < nextAttempt_) return;
    if (!db_ && !attach()) return retryLater();
    if (!writeDirty()) return retryLater();
    succeeded();
}

bool PrefsStore::writeDirty() {
    sqlite3* db = db_.get();
    auto fail = [&](int rc) {
        const std::string message = sqlite3_errmsg(db);
        // A failed transaction is rolled back, so the write-ahead log reuses its frames next time
        // instead of growing with every retry.
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_step(rollback_.get());
            sqlite3_reset(rollback_.get());
        }
        reportFailure("commit:" + std::to_string(rc & 0xff),
                      "saved progress at " + path_.string() + " could not be written (" + message +
                          "); keeping changes in memory and retrying",
                      notSaved(rc));
        return false;
    };

    int rc = sqlite3_step(begin_.get());
    sqlite3_reset(begin_.get());
    if (rc != SQLITE_DONE) return fail(rc);

    sqlite3_stmt* up = upsert_.get();
    for (const std::string& key : dirty_) {
        const Value& value = values_.at(key).value;
        sqlite3_bind_text(up, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(up, 2, kKinds[value.index()], -1, SQLITE_STATIC);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(up, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(up, 3, static_cast<double>(*f));
        } else {
            const std::string& str = std::get<std::string>(value);
            sqlite3_bind_text(up, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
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
    return true;
}

void PrefsStore::retryLater() {
    retryDelay_ = retryDelay_.count() == 0 ? kFirstRetryDelay : std::min(retryDelay_ * 2, kMaxRetryDelay);
    nextAttempt_ = now_() + retryDelay_;
}

void PrefsStore::succeeded() {
    // Hand back the room the failed attempts took, once they are over.
    if (retryDelay_.count() > 0 && db_) {
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    retryDelay_ = {};
    failuresLogged_.clear();
    problem_.clear();
}

std::error_code PrefsStore::createPrivateDirectories(const fs::path& dir) {
    std::error_code ec;
    if (dir.empty() || fs::is_directory(dir, ec)) return {};
    const fs::path parent = dir.parent_path();
    if (!parent.empty() && parent != dir) {
        if (std::error_code up = createPrivateDirectories(parent)) return up;
    }
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
    if (!fs::is_directory(dir, ec)) return std::make_error_code(std::errc::not_a_directory);
    return {};
}

bool PrefsStore::attach() {
    std::error_code ec = createPrivateDirectories(dir_);
    if (ec) {
        reportFailure("directory",
                      "saved progress directory " + dir_.string() + " cannot be created (" + ec.message() +
                          "); keeping progress in memory only",
                      "Progress is not being saved: the data directory cannot be created");
        return false;
    }
    const fs::file_status status = fs::symlink_status(path_, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        // Whether a store is there is unknown, so it must not be written over.
        if (!loaded_) neverWrite_ = true;
        reportFailure(
            "stat",
            "saved progress at " + path_.string() + " cannot be opened (" + ec.message() + "); " +
                (neverWrite_ ? "this run leaves it as it is and keeps progress in memory"
                             : "keeping progress in memory only"),
            neverWrite_ ? kUnreadProblem : "Progress is not being saved: the save file cannot be opened");
        return false;
    }
    if (fs::exists(status)) {
        if (const std::string odd = notARegularFile(path_); !odd.empty())
            return moveAside(odd) && createFresh();
        return attachExisting();
    }

    // A journal left without its database would be replayed into the fresh file.
    for (const char* suffix : kCompanions) {
        const fs::path orphan = withSuffix(path_, suffix);
        if (!present(orphan)) continue;
        const fs::path aside = withSuffix(freeBadName(path_), suffix);
        fs::rename(orphan, aside, ec);
        if (ec) {
            reportFailure("orphan",
                          "saved progress companion " + orphan.string() + " cannot be moved aside (" +
                              ec.message() + "); keeping progress in memory only",
                          "Progress is not being saved: the data directory cannot be written");
            return false;
        }
        Log::warning("saved progress companion " + orphan.string() + " had no database; moved it to " +
                     aside.string());
        pruneAsideCopies(path_);
    }
    loaded_ = true;
    return createFresh();
}

bool PrefsStore::attachExisting(bool walChecked) {
    // A file this run has not read is left exactly as it is: writing this run's values over it would
    // take back what earlier runs committed.
    auto unreadable = [&](const std::string& kind, const std::string& why) {
        if (!loaded_) neverWrite_ = true;
        reportFailure(
            kind,
            "saved progress at " + path_.string() + " cannot be read (" + why + "); " +
                (neverWrite_ ? "this run leaves it as it is and keeps progress in memory"
                             : "keeping progress in memory only"),
            neverWrite_ ? kUnreadProblem : "Progress is not being saved: the save file cannot be read");
        return false;
    };
    std::error_code ec;
    bool readable = true;
    std::string badReason = peekHeader(path_, readable);
    if (!readable) return unreadable("unreadable", std::strerror(errno));
    if (fs::file_size(path_, ec) == 0 && !ec) badReason = "the file is empty";
    if (!badReason.empty()) return moveAside(badReason) && createFresh();

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return unreadable("open:" + std::to_string(rc & 0xff), sqliteMessage(raw, rc));
    // Until the file is known to be ours, closing must not fold its journal into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    harden(raw);

    Entries rows;
    const Verdict verdict = validate(raw, rows);
    if (verdict.check != Check::Ok) {
        db.reset();
        if (verdict.check == Check::Unavailable) return unreadable("read", verdict.reason);
        if (!walChecked && soundWithoutWal()) {
            return moveWalAside(verdict.reason) && attachExisting(true);
        }
        return moveAside(verdict.reason) && createFresh();
    }
    for (auto& [key, entry] : rows) {
        if (!dirty_.count(key)) values_.insert_or_assign(key, std::move(entry));
    }
    loaded_ = true;
    if (sqlite3_db_readonly(raw, "main") == 1) {
        reportFailure("readonly",
                      "saved progress at " + path_.string() + " is read-only; keeping changes in memory only",
                      notSaved(SQLITE_READONLY));
        return false;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db_ = std::move(db);
    return prepareWriting();
}

// Whether the database file is a sound store of ours once its write-ahead log is left out: then the
// log, not the store, is what does not belong. Checked on a copy, so the original log stays untouched.
bool PrefsStore::soundWithoutWal() {
    std::error_code ec;
    const fs::path real = fs::canonical(path_, ec);
    if (ec || !present(withSuffix(real, "-wal"))) return false;
    std::string pattern = (fs::temp_directory_path(ec) / "ivr-store-check-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    ::close(fd);
    const fs::path copy = pattern;
    bool sound = false;
    if (fs::copy_file(real, copy, fs::copy_options::overwrite_existing, ec)) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        DbPtr db(raw);
        std::string text;
        sound = rc == SQLITE_OK && queryText(raw, "PRAGMA application_id", text) == SQLITE_OK &&
                std::atoll(text.c_str()) == kApplicationId && checkSchema(raw).check == Check::Ok &&
                queryText(raw, "PRAGMA quick_check", text) == SQLITE_OK && text == "ok";
    }
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(withSuffix(copy, suffix), ec);
    return sound;
}

bool PrefsStore::moveWalAside(const std::string& reason) {
    std::error_code ec;
    const fs::path real = fs::canonical(path_, ec);
    if (ec) return false;
    const fs::path aside = freeBadName(real);
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = withSuffix(real, suffix);
        if (present(from)) fs::rename(from, withSuffix(aside, suffix), ec);
        if (ec) {
            reportFailure("move",
                          "saved progress log " + from.string() + " does not belong to its store (" + reason +
                              ") and could not be moved aside (" + ec.message() +
                              "); keeping progress in memory only",
                          "Progress is not being saved: a file that is not a save is in the way");
            return false;
        }
    }
    Log::error("saved progress log " + withSuffix(real, "-wal").string() +
               " does not belong to its store (with it, " + reason +
               "; without it, the store is sound); moved it to " + withSuffix(aside, "-wal").string() +
               " and kept the store");
    pruneAsideCopies(real);
    return true;
}

bool PrefsStore::createFresh() {
    // The new store is built under a temporary name and renamed into place once complete, so a kill
    // during creation never leaves a half-made progress.db that the next start would take for a bad file.
    std::error_code ec;
    const fs::path staging = fs::path(path_.string() + ".new");
    for (const char* suffix : {"", "-journal"}) fs::remove(fs::path(staging.string() + suffix), ec);
    // Made empty and private first: SQLite takes an empty file for a new database, and gives its
    // journals the database file's own permissions.
    if (const int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        fd >= 0) {
        ::close(fd);
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(staging.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc == SQLITE_OK) rc = runConstant(raw, "PRAGMA synchronous = FULL");
    if (rc == SQLITE_OK) rc = runConstant(raw, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = runConstant(raw, kTableSql);
    static_assert(kApplicationId == 1230393905 && kSchemaVersion == 1, "keep the pragmas below in step");
    if (rc == SQLITE_OK) rc = runConstant(raw, "PRAGMA application_id = 1230393905");
    if (rc == SQLITE_OK) rc = runConstant(raw, "PRAGMA user_version = 1");
    if (rc == SQLITE_OK) rc = runConstant(raw, "COMMIT");
    const int createRc = rc;
    std::string message = rc == SQLITE_OK ? std::string() : sqliteMessage(raw, rc);
    db.reset();
    if (rc == SQLITE_OK) {
        fs::rename(staging, path_, ec);
        if (ec) message = ec.message();
    }
    if (rc != SQLITE_OK || ec) {
        fs::remove(staging, ec);
        reportFailure("create:" + std::to_string(rc & 0xff),
                      "saved progress at " + path_.string() + " cannot be created (" + message +
                          "); keeping progress in memory only",
                      notSaved(createRc == SQLITE_OK ? SQLITE_CANTOPEN : createRc));
        return false;
    }
    syncDirectory(path_.parent_path());
    rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) {
        reportFailure("open:" + std::to_string(rc & 0xff),
                      "saved progress at " + path_.string() + " cannot be opened (" + sqliteMessage(raw, rc) +
                          "); keeping progress in memory only",
                      notSaved(rc));
        return false;
    }
    harden(raw);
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
        reportFailure("prepare:" + std::to_string(rc & 0xff),
                      "saved progress at " + path_.string() + " cannot be used (" + sqlite3_errmsg(db) +
                          "); keeping progress in memory only",
                      notSaved(rc));
        detach();
        return false;
    }
    return true;
}

// Our schema is the prefs table as we create it and its primary-key index, nothing else: a trigger,
// view or index planted in the file would run or change what our statements do.
PrefsStore::Verdict PrefsStore::checkSchema(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT type, name, sql FROM sqlite_schema "
                                "WHERE name NOT LIKE 'sqlite\\_stat%' ESCAPE '\\' ORDER BY rowid",
                                -1, &raw, nullptr);
    if (rc != SQLITE_OK) {
        return {isDamage(rc) ? Check::Bad : Check::Unavailable, "it is damaged: " + sqliteMessage(db, rc)};
    }
    StmtPtr stmt(raw);
    bool haveTable = false;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        auto column = [&](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
            return std::string(t ? t : "");
        };
        const std::string type = column(0), name = column(1);
        if (type == "table" && name == "prefs") {
            if (column(2) != kTableSql) return {Check::Bad, "its prefs table is not the one this game makes"};
            haveTable = true;
        } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
            return {Check::Bad, "it holds " + type + " \"" + name + "\" besides the prefs table"};
        }
    }
    if (rc != SQLITE_DONE) {
        return {isDamage(rc) ? Check::Bad : Check::Unavailable, "it is damaged: " + sqliteMessage(db, rc)};
    }
    if (!haveTable) return {Check::Bad, "it has no prefs table"};
    return {};
}

PrefsStore::Verdict PrefsStore::validate(sqlite3* db, Entries& rows) {
    auto fromCode = [&](int rc) {
        const bool damage = isDamage(rc);
        return Verdict{damage ? Check::Bad : Check::Unavailable,
                       (damage ? "it is damaged: " : "") + sqliteMessage(db, rc)};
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
    if (Verdict schema = checkSchema(db); schema.check != Check::Ok) return schema;

    if (int rc = queryText(db, "PRAGMA quick_check", text); rc != SQLITE_OK) return fromCode(rc);
    if (text != "ok") return {Check::Bad, "it is damaged: " + text};

    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &raw, nullptr);
    if (rc != SQLITE_OK) return fromCode(rc);
    StmtPtr select(raw);
    // Text of a column as stored, NUL bytes included; nullopt for anything but text.
    auto textOf = [&](int i) -> std::optional<std::string> {
        if (sqlite3_column_type(raw, i) != SQLITE_TEXT) return std::nullopt;
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
        return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(raw, i)));
    };
    int oddKeys = 0;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        // A key that is a BLOB, or text with a NUL inside, is no key the game can ask for, and must
        // not stand in for the real key it would read as when cut at the NUL.
        const std::optional<std::string> key = textOf(0);
        if (!key || key->find('\0') != std::string::npos) {
            ++oddKeys;
            continue;
        }
        const std::string kind = textOf(1).value_or("");
        const int type = sqlite3_column_type(raw, 2);
        bool ok = true;
        if (kind == kKindInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(raw, 2);
            ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
            if (ok) rows.insert_or_assign(*key, Entry{static_cast<int32_t>(v), true});
        } else if (kind == kKindFloat && type == SQLITE_FLOAT) {
            rows.insert_or_assign(*key, Entry{static_cast<float>(sqlite3_column_double(raw, 2)), true});
        } else if (kind == kKindString && type == SQLITE_TEXT) {
            rows.insert_or_assign(*key, Entry{*textOf(2), true});
        } else {
            ok = false;
        }
        if (!ok) {
            Log::warning("saved progress at " + path_.string() + ": skipped key \"" + *key + "\" of kind \"" +
                         kind + "\" whose value does not match its kind");
        }
    }
    if (rc != SQLITE_DONE) return fromCode(rc);
    if (oddKeys > 0) {
        Log::warning("saved progress at " + path_.string() + ": skipped " + std::to_string(oddKeys) +
                     " row(s) whose key is not plain text (a BLOB, or text with a NUL byte inside)");
    }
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
    // A symbolic link is moved itself, so whatever it points at stays as it is.
    if (!ec) fs::rename(path_, aside, ec);
    if (ec) {
        reportFailure("move",
                      "saved progress at " + path_.string() + " is not readable (" + reason +
                          ") and could not be moved to " + aside.string() + " (" + ec.message() +
                          "); keeping progress in memory only",
                      "Progress is not being saved: a file that is not a save is in the way");
        return false;
    }
    Log::error("saved progress at " + path_.string() + " is not readable (" + reason + "); moved it to " +
               aside.string() + " and starting fresh");
    loaded_ = true;
    pruneAsideCopies(path_);
    return true;
}

void PrefsStore::pruneAsideCopies(const fs::path& store) {
    const std::string prefix = store.filename().string() + ".bad-";
    std::map<AsideStamp, std::vector<fs::path>> copies;
    std::error_code ec;
    for (fs::directory_iterator it(store.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        if (std::optional<AsideStamp> stamp = asideStamp(std::string_view(name).substr(prefix.size())))
            copies[*stamp].push_back(it->path());
    }
    while (copies.size() > static_cast<size_t>(kMaxAsideCopies)) {
        for (const fs::path& file : copies.begin()->second) {
            fs::remove(file, ec);
            if (ec) {
                Log::warning("saved progress: the old moved-aside file " + file.string() +
                             " could not be removed (" + ec.message() + ")");
            } else {
                Log::warning("saved progress: removed the old moved-aside file " + file.string() + " (the " +
                             std::to_string(kMaxAsideCopies) + " newest copies are kept)");
            }
        }
        copies.erase(copies.begin());
    }
}

void PrefsStore::detach() {
    rollback_.reset();
    commit_.reset();
    upsert_.reset();
    begin_.reset();
    db_.reset();
}

void PrefsStore::reportFailure(const std::string& kind, const std::string& line, const std::string& problem) {
    problem_ = problem;
    if (failuresLogged_.insert(kind).second) Log::error(line);
}

}  // namespace engine
