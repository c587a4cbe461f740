/*
 * Keeps typed key/value settings in one SQLite table, so that a successful write to a usable file
 * is on disk when the setter returns. Construction tries the file, waiting while another run holds
 * it; a damaged file is renamed and a fresh one opened, and failing that the store lives in
 * memory, seeded with what can still be read. Getters and setters then share three prepared
 * statements, reset around each use, and a getter returns the caller's default when the key is
 * absent or was stored as another type.
 */
#include "platform/store/SettingsStore.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <thread>

namespace sf {
namespace {

// These numbers are written to the type column, so changing them would make rows already on disk
// read as another type.
enum ValueType { TypeInt = 0, TypeFloat = 1, TypeString = 2 };

SettingsStore* g_instance = nullptr;

// UTC, with milliseconds padded to three digits (7 becomes "-007") so that names sort by time.
std::string Timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{}-{:03}", buf, ms);
}

// A store another run is writing is waited for this long per statement...
constexpr int BusyTimeoutMs = 2000;
// ...and opening it is tried this many times, each waiting this long and this far apart (about
// six seconds in all) before the run goes on without it.
constexpr int OpenAttempts = 16;
// With one lock wait per try this makes 16 x 250 ms plus 15 pauses of 100 ms, 5.5 seconds.
constexpr int OpenBusyTimeoutMs = 250;
constexpr int OpenPauseMs = 100;

// Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

// A path as an SQLite URI with query parameters.
std::string Uri(const std::string& path, const char* query) {
    std::string out = "file:";
    // Other bytes are percent-encoded: a '?' in the path becomes %3F and cannot start the query
    // part. The unsigned type keeps bytes above 127 valid for isalnum.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += char(c);
        else out += fmt::format("%{:02X}", c);
    }
    return out + "?" + query;
}

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with; the getters check that class.
const char* kSchema = "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";

}  // namespace

SettingsStore* SettingsStore::Instance() { return g_instance; }
// The pointer is borrowed: the caller keeps ownership, and the destructor clears it only if it
// still points at that store.
void SettingsStore::SetInstance(SettingsStore* s) { g_instance = s; }

SettingsStore::SettingsStore(const std::string& path) : _path(path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Asked before opening, because opening creates the file. OpenInMemory may delete an empty
    // file only if it was not there before.
    const bool existed = std::filesystem::exists(path, ec);
    std::string why;
    OpenResult r = OpenWithRetries(why);
    if (r == OpenResult::Ok) return;
    if (r == OpenResult::Damaged) {
        Log::Errorf("SettingsStore: {} is damaged: {}", path, why);
        if (!MoveAside()) {
            OpenInMemory("the damaged store could not be moved aside", false);
            return;
        }
        // The path is free now, so this second opening creates a new, empty store. If it fails
        // too, its own reason is the one reported.
        _recovered = true;
        r = OpenWithRetries(why);
        if (r == OpenResult::Ok) return;
    }
    OpenInMemory(why, !existed);
}

SettingsStore::~SettingsStore() {
    if (g_instance == this) g_instance = nullptr;
    CloseDb();
}

sqlite3_stmt* SettingsStore::Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &st, nullptr) != SQLITE_OK) {
        Log::Errorf("SettingsStore: {} ({})", sqlite3_errmsg(_db), _path);
        return nullptr;
    }
    return st;
}

// Tries all three even if one fails; CloseDb finalizes whichever were made. The upsert keeps one
// row per key and lets a key change type along with its value.
bool SettingsStore::Prepared(std::string& why) {
    _get = Prepare("SELECT type, value FROM settings WHERE key = ?1");
    _set = Prepare("INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    _del = Prepare("DELETE FROM settings WHERE key = ?1");
    if (!_get || !_set || !_del) why = sqlite3_errmsg(_db);
    return _get && _set && _del;
}

// Only Busy is worth another try; other failures return at once. Any failure leaves the connection
// closed and the last reason in why.
SettingsStore::OpenResult SettingsStore::OpenWithRetries(std::string& why) {
    for (int attempt = 1;; ++attempt) {
        OpenResult r = OpenFile(why);
        if (r == OpenResult::Ok) return r;
        CloseDb();
        // Another run creating or checkpointing the same file: wait and try again.
        if (r != OpenResult::Busy || attempt == OpenAttempts) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(OpenPauseMs));
    }
}

// One attempt: configure, check integrity, prove the file can be written, then prepare the
// statements. On failure the connection may stay open, and the caller closes it.
SettingsStore::OpenResult SettingsStore::OpenFile(std::string& why) {
    auto failed = [&](int rc) {
        // The handle is null if SQLite could not even allocate it; then only the code itself can
        // give a message.
        why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return IsBusy(rc) ? OpenResult::Busy : IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unwritable;
    };
    CloseDb();
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(_db, OpenBusyTimeoutMs);
    // The busy timeout is set first so that these statements wait for locks too. FULL makes each
    // commit in WAL mode sync the log, which SetValue's durability rests on.
    for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;", kSchema})
        if ((rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);

    sqlite3_stmt* st = nullptr;
    if ((rc = sqlite3_prepare_v2(_db, "PRAGMA integrity_check", -1, &st, nullptr)) != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(st);
    // Copied out before the finalize, which frees the column's text. A sound database gives the
    // single row "ok"; otherwise the first row describes a problem.
    std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(st, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return failed(rc);
    if (verdict != "ok") {
        why = "it failed its integrity check (" + verdict + ")";
        return OpenResult::Damaged;
    }

    // SQLite may quietly open a write-protected file read-only although read-write was asked for,
    // so a successful open proves nothing here.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        why = "the file is read-only";
        return OpenResult::Unwritable;
    }
    // A full disk or a folder that refuses new files shows only when something is written: rewrite
    // the schema version as it is. A lock held by another run is no reason to stop here; its
    // writes and ours take turns.
    int version = 0;
    if (sqlite3_prepare_v2(_db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    // IMMEDIATE takes the write lock at once, so a lock held by another run shows up here and not
    // halfway through the test write.
    rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(_db, fmt::format("PRAGMA user_version={}", version).c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The reason is taken before the ROLLBACK, which would replace the connection's error
            // message.
            OpenResult r = failed(rc);
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return r;
        }
    } else if (!IsBusy(rc)) {
        return failed(rc);
    }
    // Opening used the short timeout because whole attempts are repeated; ordinary statements from
    // here on wait longer.
    sqlite3_busy_timeout(_db, BusyTimeoutMs);
    return Prepared(why) ? OpenResult::Ok : OpenResult::Unwritable;
}

// From here setters still succeed and getters see the new values, but only until the store is
// closed.
void SettingsStore::OpenInMemory(const std::string& why, bool createdFile) {
    CloseDb();
    _inMemory = true;
    sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // The player's progress is still read from the file, without writing to it.
    bool copied = false;
    // The ordinary read-only mode respects other runs' locks, so it goes first; immutable takes no
    // locks and is the fallback where that mode fails.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* src = nullptr;
        if (sqlite3_open_v2(Uri(_path, query).c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(src, BusyTimeoutMs);
            if (sqlite3_backup* b = sqlite3_backup_init(_db, "main", src, "main")) {
                // -1 copies all pages in one step; anything but SQLITE_DONE counts as not copied,
                // and the next mode is tried.
                copied = sqlite3_backup_step(b, -1) == SQLITE_DONE;
                sqlite3_backup_finish(b);
            }
        }
        // Closed even after a failed open, since SQLite usually hands back a handle then as well.
        sqlite3_close_v2(src);
        if (copied) break;
    }
    std::string ignored;
    if (sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK || !Prepared(ignored)) {
        // Whatever was copied is unusable: start empty.
        CloseDb();
        copied = false;
        sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
        sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr);
        Prepared(ignored);
    }
    // An empty file this run made (a full disk) is not left behind.
    std::error_code ec;
    // The size must be known and zero, so a file with any content is left alone.
    if (createdFile && std::filesystem::file_size(_path, ec) == 0 && !ec) std::filesystem::remove(_path, ec);
    Log::Errorf("SettingsStore: {} cannot be written ({}); {}, and settings will not be kept this run", _path, why,
                copied ? "its values are read" : "starting from the defaults");
}

// Statements go before their connection, which close_v2 would otherwise keep half alive. The
// nulled pointers make repeated calls harmless and tell the accessors there is no database.
void SettingsStore::CloseDb() {
    for (auto** st : {&_get, &_set, &_del}) {
        if (*st) sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

bool SettingsStore::MoveAside() {
    std::string aside = _path + ".broken-" + Timestamp();
    std::error_code ec;
    std::filesystem::rename(_path, aside, ec);
    if (ec) {
        Log::Errorf("SettingsStore: the damaged store {} could not be moved aside ({})", _path, ec.message());
        return false;
    }
    // The log and shared-memory files belong to the old database: they take its new name, so that
    // its log stays with it and is not found beside the fresh store. Failures here are ignored.
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code e2;
        if (std::filesystem::exists(_path + side, e2)) std::filesystem::rename(_path + side, aside + side, e2);
    }
    Log::Errorf("SettingsStore: the damaged store was moved to {}; starting with default settings", aside);
    return true;
}

// On success the statement stays on its row so the caller can read column 1; the caller must reset
// it afterwards, which also ends the read.
bool SettingsStore::Find(const std::string& key, int type) {
    if (!_get) return false;
    sqlite3_reset(_get);
    sqlite3_bind_text(_get, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(_get) == SQLITE_ROW && sqlite3_column_int(_get, 0) == type;
}

// Stored integers are 64-bit, so one outside int's range is clamped: 3000000000 reads as
// 2147483647.
int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    int result = defaultValue;
    if (Find(key, TypeInt) && sqlite3_column_type(_get, 1) == SQLITE_INTEGER)
        result = int(std::clamp<sqlite3_int64>(sqlite3_column_int64(_get, 1), INT_MIN, INT_MAX));
    if (_get) sqlite3_reset(_get);
    return result;
}

// SQLite stores a bound NaN as NULL, so a NaN reads back as the default, as does an infinity or
// 1e39.
float SettingsStore::GetFloat(const std::string& key, float defaultValue) {
    float result = defaultValue;
    if (Find(key, TypeFloat)) {
        int t = sqlite3_column_type(_get, 1);
        double v = sqlite3_column_double(_get, 1);
        // A value a float cannot hold would read as infinity: it reads as the default instead.
        if ((t == SQLITE_FLOAT || t == SQLITE_INTEGER) && std::isfinite(v) &&
            std::fabs(v) <= double(std::numeric_limits<float>::max()))
            result = float(v);
    }
    if (_get) sqlite3_reset(_get);
    return result;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
    std::string result = defaultValue;
    if (Find(key, TypeString) && sqlite3_column_type(_get, 1) == SQLITE_TEXT) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 1));
        // The byte count, not a terminator, sets the length, so embedded zero bytes survive.
        result = text ? std::string(text, size_t(sqlite3_column_bytes(_get, 1))) : std::string();
    }
    if (_get) sqlite3_reset(_get);
    return result;
}

// Ignores the type: this can be true for a key whose GetInt still returns the default because it
// holds a string.
bool SettingsStore::HasKey(const std::string& key) {
    if (!_get) return false;
    sqlite3_reset(_get);
    sqlite3_bind_text(_get, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    bool has = sqlite3_step(_get) == SQLITE_ROW;
    sqlite3_reset(_get);
    return has;
}

// value must point to an int, float or std::string as type says; nothing checks the match.
bool SettingsStore::SetValue(const std::string& key, int type, const void* value) {
    if (!_set) return false;
    sqlite3_reset(_set);
    sqlite3_bind_text(_set, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(_set, 2, type);
    if (type == TypeInt) sqlite3_bind_int(_set, 3, *static_cast<const int*>(value));
    else if (type == TypeFloat) sqlite3_bind_double(_set, 3, double(*static_cast<const float*>(value)));
    else {
        auto* s = static_cast<const std::string*>(value);
        sqlite3_bind_text(_set, 3, s->c_str(), int(s->size()), SQLITE_TRANSIENT);
    }
    // Autocommit: the step is one transaction, durable (synchronous=FULL) when it returns. The busy
    // timeout waits for another run's write; one more try covers a lock lost to it meanwhile.
    int rc = sqlite3_step(_set);
    sqlite3_reset(_set);
    // A reset keeps the bindings, so the statement can be stepped again without binding anew.
    if (IsBusy(rc)) {
        rc = sqlite3_step(_set);
        sqlite3_reset(_set);
    }
    if (rc != SQLITE_DONE) {
        Log::Errorf("SettingsStore: cannot store {}: {}", key, sqlite3_errmsg(_db));
        return false;
    }
    return true;
}

bool SettingsStore::SetInt(const std::string& key, int value) { return SetValue(key, TypeInt, &value); }
bool SettingsStore::SetFloat(const std::string& key, float value) { return SetValue(key, TypeFloat, &value); }
bool SettingsStore::SetString(const std::string& key, const std::string& value) {
    return SetValue(key, TypeString, &value);
}

// Deleting an absent key also returns true, since the statement completes without touching a row.
// A busy store gets no second try here.
bool SettingsStore::DeleteKey(const std::string& key) {
    if (!_del) return false;
    sqlite3_reset(_del);
    sqlite3_bind_text(_del, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_del);
    sqlite3_reset(_del);
    return rc == SQLITE_DONE;
}

}  // namespace sf
