/*
 * Wraps SQLite's default VFS in one that makes chosen file operations fail. The constructor
 * registers a copy of the real VFS with its own open, delete and access functions; Open then gives
 * each file a method table that forwards to the real file, except where the fault steps in. The
 * callbacks reach the fault and the real VFS through static members, so use one instance at a
 * time. Connections opened through it must be closed before it is destroyed, because SQLite keeps
 * using its VFS until then.
 */
#pragma once
// FaultyDisk: while one lives, SQLite's default file system is the real one with a fault laid
// over it, so a test can give the store a full disk or a folder it cannot write to (running as
// root, permissions alone cannot). Everything else goes to the real files.

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace sftest {

class FaultyDisk {
public:
    enum class Fault {
        Full,          // every write, truncate and sync fails: SQLITE_FULL
        ReadOnlyDir,   // no new file can be made and none deleted; existing files open read-only
    };

    explicit FaultyDisk(Fault fault) {
        s_fault = fault;
        // Has to be looked up before the registration below; afterwards the default would be this
        // wrapper, and forwarding would call itself without end.
        s_real = sqlite3_vfs_find(nullptr);
        // Copying the whole struct keeps the real VFS's remaining functions, such as path and time
        // handling, and the data they rely on.
        _vfs = *s_real;
        _vfs.zName = "faulty";
        // SQLite allocates this many bytes for each open file: room for the File header and, right
        // behind it, the real VFS's own file struct.
        _vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        _vfs.xOpen = &Open;
        _vfs.xDelete = &Delete;
        _vfs.xAccess = &Access;
        // The 1 makes it the default, so code that opens a database without naming a VFS goes
        // through it unchanged.
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&_vfs);
        // Makes the real VFS the default again, so later opens meet no fault.
        sqlite3_vfs_register(s_real, 1);
    }
    // SQLite holds the address of _vfs while it is registered, so the object must stay where it
    // was built.
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

private:
    struct File {
        // Must stay the first member: SQLite handles a File as a plain sqlite3_file, and Real
        // casts it back.
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // A null method table tells SQLite that the open failed and there is nothing to close; it
        // is set at the end, once the real open has succeeded.
        f->base.pMethods = nullptr;
        // Temporary files come with a null name and are passed on without this check.
        if (s_fault == Fault::ReadOnlyDir && name) {
            int exists = 0;
            s_real->xAccess(s_real, name, SQLITE_ACCESS_EXISTS, &exists);
            if (!exists) return SQLITE_CANTOPEN;
            // For example, READWRITE|CREATE (0x6) becomes READONLY (0x1), so the real open can
            // neither create nor write the file.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        int rc = s_real->xOpen(s_real, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        // Built on the first successful open and shared by all files after that. It can be shared
        // because each callback finds its real file through its argument and reads s_fault when
        // called.
        static sqlite3_io_methods methods = [] {
            sqlite3_io_methods m{};
            // Version 3 tells SQLite that the shared-memory and xFetch functions are present, so
            // the real file's table must offer them as well.
            m.iVersion = 3;
            m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
            m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); };
            // Reads and locks still pass through under Full, so values already stored can be read
            // while writes fail.
            m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                return s_fault == Fault::Full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), b, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
                return s_fault == Fault::Full ? SQLITE_FULL : Real(f)->pMethods->xTruncate(Real(f), n);
            };
            m.xSync = [](sqlite3_file* f, int fl) { return Real(f)->pMethods->xSync(Real(f), fl); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
            m.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
            m.xFileControl = [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); };
            m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
            m.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
                return Real(f)->pMethods->xShmMap(Real(f), pg, sz, ext, p);
            };
            m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); };
            m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); };
            return m;
        }();
        f->base.pMethods = &methods;
        return SQLITE_OK;
    }
    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        // Only ReadOnlyDir refuses deletion; under Full a file can still be removed.
        if (s_fault == Fault::ReadOnlyDir) return SQLITE_IOERR_DELETE;
        return s_real->xDelete(s_real, name, syncDir);
    }
    static int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
        // The real functions get s_real, their own struct, instead of the wrapper that SQLite
        // passes in.
        int rc = s_real->xAccess(s_real, name, flags, out);
        // Answers "not writable" without an error code; checks for existence keep their true
        // result.
        if (s_fault == Fault::ReadOnlyDir && flags == SQLITE_ACCESS_READWRITE) *out = 0;
        return rc;
    }

    sqlite3_vfs _vfs;
    // Inline statics let the header stand alone with no source file to define them.
    static inline sqlite3_vfs* s_real = nullptr;
    static inline Fault s_fault = Fault::Full;
};

}  // namespace sftest
