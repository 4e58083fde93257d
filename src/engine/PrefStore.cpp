/*
 * Keeps preferences in a map in memory and mirrors them to one SQLite table, prefs. open() tries
 * the file for writing, then for reading only, then moves a damaged file aside and rebuilds from a
 * backup or from nothing, and falls back to memory when no file can be used. openDatabase() does
 * one such attempt, from connection to loaded map, and its Outcome steers that ladder. Setters
 * change values_ and note the key in dirty_ or set clearPending_; flush() turns those marks into
 * one transaction and clears them only after the commit.
 */
#include "engine/PrefStore.h"

#include "engine/StoreBackup.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

namespace eng {

// Durability: the file runs in WAL mode with synchronous=FULL. Every commit appends
// to the write-ahead log and syncs it before flush() returns, so after a kill, an OS
// crash or a power cut the file holds every completed flush and at worst misses the
// one that was in progress; a torn write is never seen, because SQLite only replays
// log frames whose checksums and commit marker are complete. synchronous=NORMAL
// would skip that sync: still never corrupt, but a power cut could roll back every
// flush since the last checkpoint, minutes of play at one flush a second.
// One sync per flush is cheap next to the once-a-second rate (see bench/).

namespace {

// These numbers are stored in the kind column, so changing them would make loadAll() misread or
// skip the rows of existing files.
constexpr int kKindInt = 0;
constexpr int kKindText = 1;
constexpr int kBusyTimeoutMs = 250;
// A store another program holds locked is tried this many times (each waiting
// kBusyTimeoutMs) before it is read read-only.
constexpr int kOpenAttempts = 8;

// Extended result codes keep the primary code in the low byte, so the mask makes variants count
// too: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }
bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

PrefStore::SaveProblem problemOf(int rc, int errnum) {
    const int primary = rc & 0xff;
    // The system error number can be more telling than the SQLite code: a general I/O error with
    // ENOSPC counts as a full disk here. The folder creation in open() has only an errno, so it
    // passes 0 as rc.
    if (primary == SQLITE_FULL || errnum == ENOSPC || errnum == EDQUOT) return PrefStore::SaveProblem::DiskFull;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || errnum == EROFS || errnum == EACCES || errnum == EPERM)
        return PrefStore::SaveProblem::ReadOnly;
    return PrefStore::SaveProblem::Other;
}

// Steps a statement that returns no rows and resets it; the SQLite result code.
int runStatement(sqlite3_stmt* stmt) {
    // The code of the step is kept because it is the result callers compare with SQLITE_DONE.
    // Resetting does not drop bound values, so they are cleared separately; flush() binds pointers
    // to its own strings, which must not linger in the statement.
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

// Runs inside SQLite for each commit that changes the file; counter is the address of commits_,
// handed over in openDatabase(). A nonzero return would turn the commit into a rollback.
int countCommit(void* counter) {
    ++*static_cast<std::uint64_t*>(counter);
    return 0;  // 0 lets the commit go ahead
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : path_(std::move(file)) {}

PrefStore::~PrefStore() { closeDatabase(); }

std::unique_ptr<PrefStore> PrefStore::open(std::filesystem::path file, std::filesystem::path backupDir) {
    namespace fs = std::filesystem;
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<PrefStore> store(new PrefStore(std::move(file)));
    const fs::path& path = store->path_;
    std::error_code ec;

    // The last resort of open(): drops the connection and whatever was loaded, and hands out a
    // store whose db_ is null. saveProblem_ is set right away, so the reason can be shown before a
    // first flush fails. Each return through here ends open(), as the store is moved out.
    auto memoryOnly = [&](const std::string& why) {
        store->closeDatabase();
        store->values_.clear();
        store->readOnly_ = false;
        store->saveProblem_ = store->openSaveProblem_;
        store->openProblem_ = why + "; preferences are kept in memory only and will not be saved";
        spdlog::error("Preference store {}: {}", path.string(), store->openProblem_);
        return std::move(store);
    };

    if (path.empty()) return memoryOnly("no file name given");
    if (fs::is_directory(path, ec)) return memoryOnly("the path is a folder, not a file");
    if (path.has_parent_path() && !fs::exists(path.parent_path(), ec)) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            store->openSaveProblem_ = problemOf(0, ec.value());
            return memoryOnly("cannot create its folder (" + ec.message() + ")");
        }
    }

    // Must be asked before the first attempt, because opening for writing creates a missing file.
    // Without a file beforehand there is nothing to read, and a failure leads straight to memory.
    const bool existed = fs::exists(path, ec);
    std::string problem;
    Outcome result = Outcome::Busy;
    // Only Busy repeats; any other outcome ends the loop at once. If each attempt waits out one
    // timeout, a locked file delays the start by about 8 * 250 ms = 2 seconds.
    for (int attempt = 0; attempt < kOpenAttempts && result == Outcome::Busy; ++attempt)
        result = store->openDatabase(Mode::ReadWrite, problem);
    if (result == Outcome::Ok) return store;

    if (result != Outcome::Damaged) {
        // Not damaged: the file stays where it is, whatever else happens.
        store->closeDatabase();
        if (!existed) return memoryOnly(problem);
        std::string readProblem;
        // A read-only open can succeed where the writable one failed, for example on a
        // write-protected file. It can also be the first to find damage, in which case control
        // goes on to the code that moves the file aside.
        Outcome read = store->openDatabase(Mode::ReadOnly, readProblem);
        // Without locks only a file nobody writes reads consistently: not while another program holds it.
        if (read != Outcome::Ok && read != Outcome::Damaged && result != Outcome::Busy) {
            read = store->openDatabase(Mode::Immutable, readProblem);
            // A verdict reached without locks is not trusted enough to move the file, so damage is
            // downgraded and the store ends up in memory.
            if (read == Outcome::Damaged) read = Outcome::Unavailable;
        }
        if (read == Outcome::Ok) {
            store->readOnly_ = true;
            // openSaveProblem_ still holds the reason from the writable attempt, since read-only
            // attempts leave it alone.
            store->saveProblem_ = store->openSaveProblem_;
            store->openProblem_ =
                problem + "; it was opened read-only: its progress is played, but nothing can be saved";
            spdlog::error("Preference store {}: {}", path.string(), store->openProblem_);
            return store;
        }
        if (read != Outcome::Damaged)
            return memoryOnly(problem + "; it cannot be read either (" + readProblem + "); the file is left as it is");
        problem = readProblem;
    }

    // The connection has to be closed before the file is renamed, or SQLite would go on using the
    // moved file and its log.
    store->closeDatabase();
    store->values_.clear();
    std::string moveError;
    fs::path moved = moveStoreAside(path, "corrupt", moveError);
    // Stopping here leaves the damaged file in place, instead of copying a backup or creating a
    // new store over it.
    if (moved.empty()) return memoryOnly(problem + "; it could not be moved aside (" + moveError + ")");
    store->movedAside_ = moved;
    const std::string setAside = problem + "; the old file was moved to " + moved.string();

    if (!backupDir.empty()) {
        // Takes the first backup in list order that passes its check, can be copied and then opens
        // as a store. A failure at any of the three is logged and the next entry is tried.
        for (const BackupEntry& backup : StoreBackups(backupDir).list()) {
            std::string why;
            if (!StoreBackups::check(backup.file, why) || !StoreBackups::copyDatabase(backup.file, path, why)) {
                spdlog::warn("Preference store {}: the backup {} cannot be used: {}", path.string(),
                             backup.file.string(), why);
                continue;
            }
            if (store->openDatabase(Mode::ReadWrite, why) == Outcome::Ok) {
                store->restoredFrom_ = backup.when();
                store->openProblem_ = setAside + "; the store was restored from the backup of " + backup.when() + " (" +
                                      backup.file.string() + ")";
                spdlog::warn("Preference store {}: {}", path.string(), store->openProblem_);
                return store;
            }
            spdlog::warn("Preference store {}: the restored backup {} does not open: {}", path.string(),
                         backup.file.string(), why);
            // The copy that did not open is removed, so that the next backup, or the empty store
            // below, starts without it.
            store->closeDatabase();
            fs::remove(path, ec);
        }
    }

    store->openProblem_ = setAside + " and the game starts with an empty store";
    spdlog::warn("Preference store {}: {}", path.string(), store->openProblem_);
    std::string again;
    // With the old file moved away, this open creates a new one. If that fails too, the text so
    // far is passed on, so the final message still says where the old file went.
    if (store->openDatabase(Mode::ReadWrite, again) != Outcome::Ok) {
        std::string first = store->openProblem_;
        return memoryOnly(first + "; a new file could not be made either (" + again + ")");
    }
    return store;
}

// One complete attempt: connect, check integrity, set the journal, verify or create the table,
// prepare statements, load the map. It starts by discarding any earlier connection and values, and
// every failing path closes the connection again, so callers may simply call it again in another
// mode.
PrefStore::Outcome PrefStore::openDatabase(Mode mode, std::string& problem) {
    closeDatabase();
    values_.clear();
    const std::string name = path_.string();
    const bool writable = mode == Mode::ReadWrite;
    int rc = writable
                 ? sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                 : sqlite3_open_v2(sqliteFileUri(path_, mode == Mode::ReadOnly ? "mode=ro" : "immutable=1").c_str(),
                                   &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);

    // Classifies the failure of the last step; only SQLite's verdict of damage counts as damage.
    auto failed = [&](const char* what) {
        // Error number and message belong to the connection, so they are read before
        // closeDatabase() below. SQLite can hand back a connection even when opening fails, which
        // is why db_ is tested and not rc.
        const int errnum = db_ ? sqlite3_system_errno(db_) : 0;
        const bool busy = isBusy(rc);
        problem = std::string(busy                           ? "is locked by another program"
                              : (rc & 0xff) == SQLITE_NOTADB ? "is not a database"
                                                             : what) +
                  " (" + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) + ")";
        if (writable) {
            // Recorded only for writable attempts: the later read-only ones fail for other reasons
            // and must not replace the cause that saving is impossible.
            openSaveProblem_ = problemOf(rc, errnum);
            // The side files of the log could not be made: a folder that is not writable.
            const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
            if (openSaveProblem_ == SaveProblem::Other && (rc & 0xff) == SQLITE_CANTOPEN &&
                ::access(folder.c_str(), W_OK) != 0)
                openSaveProblem_ = SaveProblem::ReadOnly;
        }
        closeDatabase();
        return isDamage(rc) ? Outcome::Damaged : busy ? Outcome::Busy : Outcome::Unavailable;
    };
    if (rc != SQLITE_OK) return failed("cannot be opened");
    // From here on rc can carry extended codes, so comparisons with primary codes mask it with
    // 0xff.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Runs one pragma or query; calls onRow for each row. False on an SQLite error.
    auto query = [&](const char* sql, auto&& onRow) {
        // The result also goes into the outer rc, which is what failed() classifies; a caller that
        // sees false can therefore return failed() directly. Finalizing a null statement, as after
        // a failed prepare, does nothing.
        sqlite3_stmt* stmt = nullptr;
        int prc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (prc == SQLITE_OK) {
            while ((prc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
            if (prc == SQLITE_DONE) prc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        rc = prc;
        return prc == SQLITE_OK;
    };
    auto damaged = [&](const std::string& why) {
        problem = why;
        closeDatabase();
        return Outcome::Damaged;
    };

    std::string check;
    // SQLite reads the file lazily, so this is the first step that notices content that is no
    // database. The check gives a single row "ok" or rows describing problems, of which the first
    // is kept for the message; no row at all leaves check empty and counts as damage.
    if (!query("PRAGMA quick_check", [&](sqlite3_stmt* s) {
            if (check.empty()) check = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }))
        return failed("cannot be read");
    if (check != "ok") return damaged("failed its integrity check (" + check + ")");

    if (writable) {
        std::string mode;
        if (!query("PRAGMA journal_mode=WAL",
                   [&](sqlite3_stmt* s) { mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0)); }))
            return failed("cannot be written");
        // SQLite may open a write-protected file for reading although writing was asked for. No
        // call has failed at this point, so rc is set by hand: failed() then records ReadOnly and
        // returns Unavailable, which sends open() to its read-only attempt.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            rc = SQLITE_READONLY;
            return failed("is write-protected");
        }
        if (mode != "wal") spdlog::info("Preference store {}: journal mode is {}, not wal", name, mode);
        // This setting belongs to the connection and is not stored in the file, so it is needed at
        // every writable open.
        if (!query("PRAGMA synchronous=FULL", [](sqlite3_stmt*) {})) return failed("cannot be configured");
    }

    // The schema must be ours: exactly these columns, or an empty file we may fill.
    struct Column {
        std::string name, type;
        int pk;
    };
    // table_info gives no rows for a missing table, so empty columns mean "no prefs table", and
    // objects tells an empty file (0) from somebody else's database (more than 0). Column 5 is the
    // place in the primary key, counted from 1, or 0 for other columns.
    std::vector<Column> columns;
    int objects = 0;
    auto readSchema = [&] {
        columns.clear();
        return query("PRAGMA table_info(prefs)",
                     [&](sqlite3_stmt* s) {
                         columns.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                            reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                                            sqlite3_column_int(s, 5)});
                     }) &&
               query("SELECT count(*) FROM sqlite_master",
                     [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
    };
    if (!readSchema()) return failed("cannot be read");
    if (columns.empty() && writable) {
        // Two first starts at once: decide under the write lock, and only add the table if it is still missing.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            rc = sqlite3_extended_errcode(db_);
            return failed("cannot be written");
        }
        // Another process may have created the table between the first look and the lock. If so,
        // columns is now filled and creation is skipped. Returning failed() inside the transaction
        // is fine, since closing the connection rolls it back.
        if (!readSchema()) return failed("cannot be read");
        if (columns.empty() && objects == 0) {
            rc = sqlite3_exec(db_,
                              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                              "ivalue INTEGER, tvalue TEXT)",
                              nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return failed("cannot be written");
            if (!readSchema()) return failed("cannot be read");
        }
        // No columns at this point means the file holds other objects but no prefs table; nothing
        // was changed, and the rollback just releases the lock before the file is reported as
        // damaged.
        rc = sqlite3_exec(db_, columns.empty() ? "ROLLBACK" : "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed("cannot be written");
    }
    // A writable empty file has received its table by now, so objects == 0 here means read-only.
    // Returning before prepareStatements() leaves selectAll_ null and values_ empty.
    if (columns.empty()) {
        if (objects > 0) return damaged("holds a database without a prefs table (wrong schema)");
        // An empty file that may not be written: an empty store.
        return Outcome::Ok;
    }
    // Names, declared types, key position and order must all match. An additional column also
    // fails the size test, so adding one to the table means changing this list, or existing files
    // would be moved aside.
    const std::vector<Column> expected = {
        {"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"ivalue", "INTEGER", 0}, {"tvalue", "TEXT", 0}};
    bool same = columns.size() == expected.size();
    for (std::size_t i = 0; same && i < columns.size(); ++i)
        same = columns[i].name == expected[i].name && columns[i].type == expected[i].type &&
               columns[i].pk == expected[i].pk;
    if (!same) return damaged("has a prefs table with other columns (wrong schema)");

    if (!prepareStatements(writable)) {
        rc = sqlite3_extended_errcode(db_);
        return failed("cannot be used");
    }
    // Installed after the table was created, so that commit is not counted. SQLite keeps the
    // address of commits_, which stays valid because the store cannot be copied and closes the
    // connection in its destructor.
    sqlite3_commit_hook(db_, countCommit, &commits_);
    if (!loadAll(problem)) {
        rc = sqlite3_extended_errcode(db_);
        return failed("cannot be read");
    }
    return Outcome::Ok;
}

// A read-only connection gets the select alone; flush() returns before it would touch the null
// write statements. When one prepare fails, those already made are released by closeDatabase()
// through failed().
bool PrefStore::prepareStatements(bool writable) {
    auto prepare = [&](const char* sql, sqlite3_stmt*& stmt) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
    };
    if (!prepare("SELECT key, kind, ivalue, tvalue FROM prefs", selectAll_)) return false;
    return !writable ||
           (prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) && prepare("ROLLBACK", rollback_) &&
            prepare("INSERT INTO prefs(key, kind, ivalue, tvalue) VALUES(?1, ?2, ?3, ?4) "
                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
                    "tvalue = excluded.tvalue",
                    upsert_) &&
            prepare("DELETE FROM prefs WHERE key = ?1", delete_) && prepare("DELETE FROM prefs", deleteAll_));
}

// Rebuilds values_ from the table, for openDatabase() and abandon(). Rows that do not fit a Value
// are counted and left out of the map, but stay in the file.
bool PrefStore::loadAll(std::string& problem) {
    values_.clear();
    if (!selectAll_) return true;  // a read-only file without the table yet: nothing stored
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(selectAll_, 0));
        const int kind = sqlite3_column_int(selectAll_, 1);
        // SQLite allows NULL in a TEXT primary key unless NOT NULL is declared, so a missing key
        // is possible.
        if (!key) {
            ++skipped;
        } else if (kind == kKindInt && sqlite3_column_type(selectAll_, 2) == SQLITE_INTEGER) {
            // Read as 64 bits so that the range can be tested: 2147483648 is one above the largest
            // int32 and is skipped, where a direct narrowing would give a wrong value.
            const sqlite3_int64 v = sqlite3_column_int64(selectAll_, 2);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) ++skipped;
            else values_[key] = static_cast<std::int32_t>(v);
        } else if (kind == kKindText) {
            // The text is fetched before its size, so that the size is that of the UTF-8 form.
            // Using the size keeps text with embedded zero bytes whole.
            const unsigned char* text = sqlite3_column_text(selectAll_, 3);
            const int size = sqlite3_column_bytes(selectAll_, 3);
            values_[key] = text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                                : std::string();
        } else {
            ++skipped;
        }
    }
    // Ends the read that the select holds open and makes the statement ready for the next
    // loadAll().
    sqlite3_reset(selectAll_);
    if (rc != SQLITE_DONE) {
        problem = std::string("cannot be read (") + sqlite3_errmsg(db_) + ")";
        values_.clear();
        return false;
    }
    if (skipped) spdlog::warn("Preference store {}: skipped {} unreadable entries", path_.string(), skipped);
    return true;
}

void PrefStore::closeDatabase() {
    // Statements go before the connection they belong to. Finalizing null is harmless and the
    // pointers are nulled, so repeated calls are fine. values_ and the pending marks are not
    // touched.
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_, &selectAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::int32_t PrefStore::getInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    // insert() reports true only for a new key, so the log gets one line per key. getString()
    // shares the set, so a key warned about there stays quiet here.
    if (mismatchWarned_.insert(key).second)
        spdlog::warn("Preference \"{}\" holds a text and was read as an integer", key);
    return defaultValue;
}

std::string PrefStore::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    if (mismatchWarned_.insert(key).second)
        spdlog::warn("Preference \"{}\" holds an integer and was read as a text", key);
    return defaultValue;
}

void PrefStore::setValue(const std::string& key, Value value) {
    auto it = values_.find(key);
    // The comparison covers the type as well: the integer 1 and the text "1" differ and are
    // written. Going from 5 to 6 and back to 5 leaves the key marked, which costs one redundant
    // upsert.
    if (it != values_.end() && it->second == value) return;  // already what the file will hold
    values_[key] = std::move(value);
    dirty_.insert(key);
}

void PrefStore::setInt(const std::string& key, std::int32_t value) { setValue(key, value); }

void PrefStore::setString(const std::string& key, const std::string& value) { setValue(key, value); }

bool PrefStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

std::vector<std::string> PrefStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back(key);
    return out;
}

std::optional<std::string> PrefStore::describe(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return std::to_string(*i);
    return std::get<std::string>(it->second);
}

bool PrefStore::holdsInt(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::int32_t>(it->second);
}

void PrefStore::deleteKey(const std::string& key) {
    // An absent key is not marked, so deleting it does not cause a transaction.
    if (values_.erase(key)) dirty_.insert(key);
}

void PrefStore::deleteAll() {
    values_.clear();
    // Earlier marks are pointless once the whole table is emptied. Keys set afterwards are marked
    // anew and written after the clearing.
    dirty_.clear();
    clearPending_ = true;
}

// Order matters: take the write lock, clear the table if asked, write the marked keys, commit, and
// only then drop the marks. An error anywhere before that goes through failed(), which keeps the
// marks.
bool PrefStore::flush() {
    if (dirty_.empty() && !clearPending_) return true;

    auto failed = [&](const std::string& why) {
        // The error codes are read before the rollback below, which would overwrite them. Without
        // a writable connection, the reason found at opening is reported.
        saveProblem_ = db_ && !readOnly_ ? problemOf(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_))
                                         : openSaveProblem_;
        // Autocommit is off only while a transaction is open. SQLite rolls back by itself on some
        // errors, such as a full disk, and a second ROLLBACK would then fail.
        if (db_ && rollback_ && !sqlite3_get_autocommit(db_)) runStatement(rollback_);
        if (!lastFlushFailed_)
            spdlog::error("Preference store {}: {} changes not saved: {}; they are kept for the next flush",
                          path_.string(), dirtyCount(), why);
        else spdlog::debug("Preference store {}: flush failed again: {}", path_.string(), why);
        lastFlushFailed_ = true;
        return false;
    };
    if (!db_) return failed("there is no usable file");
    if (readOnly_) return failed("the file was opened read-only");

    auto step = [&](sqlite3_stmt* stmt) { return runStatement(stmt) == SQLITE_DONE; };
    // BEGIN IMMEDIATE asks for the write lock at once, so a file locked by another program fails
    // here, after the busy timeout, and not halfway through the keys.
    if (!step(begin_)) return failed(sqlite3_errmsg(db_));
    // Must come before the loop: after deleteAll() and setInt("a", 3) the table is emptied, then
    // "a" is inserted. The other way round "a" would be lost.
    if (clearPending_ && !step(deleteAll_)) return failed(sqlite3_errmsg(db_));
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* stmt = it == values_.end() ? delete_ : upsert_;
        // SQLITE_STATIC makes SQLite use the string without copying it. That holds because dirty_
        // and values_ do not change until step() has run the statement and cleared its bindings.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != values_.end()) {
            if (auto* i = std::get_if<std::int32_t>(&it->second)) {
                sqlite3_bind_int(stmt, 2, kKindInt);
                sqlite3_bind_int(stmt, 3, *i);
                // The unused value column is set to NULL, so a key that changes type does not keep
                // its old value beside the new one.
                sqlite3_bind_null(stmt, 4);
            } else {
                const std::string& s = std::get<std::string>(it->second);
                sqlite3_bind_int(stmt, 2, kKindText);
                sqlite3_bind_null(stmt, 3);
                sqlite3_bind_text(stmt, 4, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        if (!step(stmt)) return failed(sqlite3_errmsg(db_));
    }
    if (!step(commit_)) return failed(sqlite3_errmsg(db_));

    dirty_.clear();
    clearPending_ = false;
    if (lastFlushFailed_) spdlog::info("Preference store {}: saving works again", path_.string());
    lastFlushFailed_ = false;
    saveProblem_ = SaveProblem::None;
    // Runs last, when the marks are already cleared: a flush() from the callback without new
    // changes returns at once and does not recurse.
    if (afterCommit_) afterCommit_();
    return true;
}

void PrefStore::abandon() {
    dirty_.clear();
    clearPending_ = false;
    // A memory-only store has no file to reload from and ends up empty. If reloading fails, the
    // map is empty as well, with nothing pending that could carry this to the file.
    values_.clear();
    if (!db_) return;
    std::string problem;
    if (!loadAll(problem)) spdlog::error("Preference store {}: reloading failed: {}", path_.string(), problem);
}

}  // namespace eng
