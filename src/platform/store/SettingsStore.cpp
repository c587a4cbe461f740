#include "platform/store/SettingsStore.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace sf {
namespace {

enum ValueType { TypeInt = 0, TypeFloat = 1, TypeString = 2 };

SettingsStore* g_instance = nullptr;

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

}  // namespace

SettingsStore* SettingsStore::Instance() { return g_instance; }
void SettingsStore::SetInstance(SettingsStore* s) { g_instance = s; }

SettingsStore::SettingsStore(const std::string& path) : _path(path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (Open() && Check()) return;
    CloseDb();
    MoveAside();
    _recovered = true;
    if (!Open() || !Check()) Log::Errorf("SettingsStore: cannot create a fresh store at {}; settings will not be kept", path);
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

bool SettingsStore::Open() {
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        Log::Errorf("SettingsStore: cannot open {}: {}", _path, _db ? sqlite3_errmsg(_db) : "out of memory");
        return false;
    }
    sqlite3_busy_timeout(_db, 2000);
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
    char* err = nullptr;
    if (sqlite3_exec(_db, setup, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Errorf("SettingsStore: {} is not a usable store: {}", _path, err ? err : "unknown error");
        sqlite3_free(err);
        return false;
    }
    _get = Prepare("SELECT type, value FROM settings WHERE key = ?1");
    _set = Prepare("INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    _del = Prepare("DELETE FROM settings WHERE key = ?1");
    return _get && _set && _del;
}

bool SettingsStore::Check() {
    sqlite3_stmt* st = Prepare("PRAGMA integrity_check");
    if (!st) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    if (!ok) Log::Errorf("SettingsStore: {} failed its integrity check", _path);
    return ok;
}

void SettingsStore::CloseDb() {
    for (auto** st : {&_get, &_set, &_del}) {
        if (*st) sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void SettingsStore::MoveAside() {
    std::string aside = _path + ".broken-" + Timestamp();
    std::error_code ec;
    std::filesystem::rename(_path, aside, ec);
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code e2;
        if (std::filesystem::exists(_path + side, e2)) std::filesystem::rename(_path + side, aside + side, e2);
    }
    if (ec)
        Log::Errorf("SettingsStore: the damaged store {} could not be moved aside ({}); starting a fresh one", _path,
                    ec.message());
    else
        Log::Errorf("SettingsStore: the damaged store was moved to {}; starting with default settings", aside);
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    if (!_get) return defaultValue;
    sqlite3_reset(_get);
    sqlite3_bind_text(_get, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    int result = defaultValue;
    if (sqlite3_step(_get) == SQLITE_ROW && sqlite3_column_int(_get, 0) == TypeInt) result = sqlite3_column_int(_get, 1);
    sqlite3_reset(_get);
    return result;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) {
    if (!_get) return defaultValue;
    sqlite3_reset(_get);
    sqlite3_bind_text(_get, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    float result = defaultValue;
    if (sqlite3_step(_get) == SQLITE_ROW && sqlite3_column_int(_get, 0) == TypeFloat)
        result = float(sqlite3_column_double(_get, 1));
    sqlite3_reset(_get);
    return result;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
    if (!_get) return defaultValue;
    sqlite3_reset(_get);
    sqlite3_bind_text(_get, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    std::string result = defaultValue;
    if (sqlite3_step(_get) == SQLITE_ROW && sqlite3_column_int(_get, 0) == TypeString) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 1));
        result = text ? std::string(text, size_t(sqlite3_column_bytes(_get, 1))) : std::string();
    }
    sqlite3_reset(_get);
    return result;
}

bool SettingsStore::HasKey(const std::string& key) {
    if (!_get) return false;
    sqlite3_reset(_get);
    sqlite3_bind_text(_get, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    bool has = sqlite3_step(_get) == SQLITE_ROW;
    sqlite3_reset(_get);
    return has;
}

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
    // Autocommit: the step is one transaction, durable (synchronous=FULL) when it returns.
    int rc = sqlite3_step(_set);
    sqlite3_reset(_set);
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

bool SettingsStore::DeleteKey(const std::string& key) {
    if (!_del) return false;
    sqlite3_reset(_del);
    sqlite3_bind_text(_del, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_del);
    sqlite3_reset(_del);
    return rc == SQLITE_DONE;
}

}  // namespace sf
