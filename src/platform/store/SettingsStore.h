#pragma once
// SettingsStore: the persistent key-value store of ints, floats and strings, on SQLite.
// One connection; WAL with synchronous=FULL; every Set is its own committed transaction, so a
// crash loses at most the write in flight. Several runs may share one file: a busy or locked
// store is waited for and retried, never taken for a damaged one.
//
// Only a file that SQLite finds is not a database, or that fails its integrity check, is moved
// aside (settings.db.broken-<timestamp>) and replaced by a fresh store, with an error line. A
// store that cannot be written (a full disk, a read-only file or folder, a lock held past every
// retry) is left untouched: its values are read into memory for the run and one line says that
// settings will not be kept.
//
// Stored values are read within range: an int past int's range saturates, a float that is not
// finite as a float reads as the default. Stored values are never a reason to crash.
//
// The game reaches the one store of the run through SettingsStore::Instance().

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sf {

class SettingsStore {
public:
    /// Opens (or creates) the store at path. Directories are created as needed.
    explicit SettingsStore(const std::string& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0.f);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    bool HasKey(const std::string& key);

    /// Each returns true once the value is committed; false (and an error line) if the store failed.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);

    const std::string& Path() const { return _path; }
    /// True when the last open found a damaged file and moved it aside.
    bool WasRecovered() const { return _recovered; }
    /// True when the file could not be written: values live in memory for this run only.
    bool InMemoryOnly() const { return _inMemory; }

    /// The store of the running game (opened by the executable, or by tests).
    static SettingsStore* Instance();
    static void SetInstance(SettingsStore* s);

private:
    enum class OpenResult { Ok, Busy, Damaged, Unwritable };
    OpenResult OpenFile(std::string& why);
    OpenResult OpenWithRetries(std::string& why);
    bool Prepared(std::string& why);
    void OpenInMemory(const std::string& why, bool createdFile);
    void CloseDb();
    bool MoveAside();
    bool SetValue(const std::string& key, int type, const void* value);
    sqlite3_stmt* Prepare(const char* sql);
    /// Steps the read statement for key; true when a row of the type is there.
    bool Find(const std::string& key, int type);

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _del = nullptr;
    bool _recovered = false;
    bool _inMemory = false;
};

}  // namespace sf
