#pragma once
// The preference store: a persistent map from text keys to a 32-bit integer or a
// text. Reads and writes touch only an in-memory map; flush() commits every key
// changed since the last flush, deletions included, in one SQLite transaction.
//
// Only a file SQLite reports as damaged (not a database, failing its check) or
// one that is not ours (another schema) is renamed to "<name>.corrupt-<UTC time>";
// the store is then restored from the newest backup that passes its integrity
// check, or starts empty. Any other failure (an I/O error, a full disk, a
// read-only folder or file, a lock held by another program) leaves the file
// where it is: busy files are tried again, then the file is read read-only (the
// values are there, every flush fails), and when it cannot be read at all the
// store works in memory. A fresh store is made only where no file exists.
// lastOpenProblem() says what happened. Nothing here throws.
//
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefStore {
public:
    // Why the last flush failed, for telling the player.
    enum class SaveProblem { None, DiskFull, ReadOnly, Other };

    // Never null. Creates the file (and its folder) when missing. backupDir: the
    // folder of StoreBackups to restore a damaged file from (empty: none).
    static std::unique_ptr<PrefStore> open(std::filesystem::path file, std::filesystem::path backupDir = {});
    // Does not flush: a store dropped without flush() behaves like a killed game.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Absent keys, and keys holding the other type, read as the default.
    std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setInt(const std::string& key, std::int32_t value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    // Every key present, in key order.
    std::vector<std::string> keys() const;
    // The value of either type as text (an integer in decimal), nullopt when absent.
    std::optional<std::string> describe(const std::string& key) const;
    // True when the key is present and holds an integer.
    bool holdsInt(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes pending changes in one transaction. True when the file now holds
    // everything; on failure the changes stay pending for the next flush.
    bool flush();
    // Forgets pending changes; the store reads as it did after the last flush.
    void abandon();

    // Keys changed or deleted since the last flush; a pending deleteAll counts as one.
    std::size_t dirtyCount() const { return dirty_.size() + (clearPending_ ? 1 : 0); }
    const std::filesystem::path& path() const { return path_; }
    // Empty when the file opened cleanly; otherwise what went wrong and where the old file went.
    const std::string& lastOpenProblem() const { return openProblem_; }
    // False when the store only lives in memory (no usable file).
    bool isPersistent() const { return db_ != nullptr; }
    // The file could only be opened for reading: its values are here, nothing is saved.
    bool isReadOnly() const { return readOnly_; }
    // None while saving works: the last flush succeeded (or none has failed yet on a writable file).
    SaveProblem saveProblem() const { return saveProblem_; }
    // When the file was damaged and a backup replaced it: when that backup was made
    // ("2026-03-05 10:00:00"); empty otherwise.
    const std::string& restoredFrom() const { return restoredFrom_; }
    // Where a damaged file was moved; empty when nothing was set aside.
    const std::filesystem::path& movedAsideTo() const { return movedAside_; }
    // Called after every flush that committed to the file.
    void setAfterCommit(std::function<void()> callback) { afterCommit_ = std::move(callback); }
    // Transactions committed on the file by this store (for checks and diagnostics).
    std::uint64_t commitCount() const { return commits_; }

private:
    using Value = std::variant<std::int32_t, std::string>;

    enum class Mode { ReadWrite, ReadOnly, Immutable };
    enum class Outcome { Ok, Damaged, Busy, Unavailable };

    explicit PrefStore(std::filesystem::path file);
    // Damaged: SQLite says the file is broken or not ours; Busy: another program
    // holds it locked; Unavailable: any other failure. problem says why.
    Outcome openDatabase(Mode mode, std::string& problem);
    bool prepareStatements(bool withTable);
    bool loadAll(std::string& problem);
    void closeDatabase();
    void setValue(const std::string& key, Value value);

    std::filesystem::path path_;
    std::string openProblem_;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // changed keys: upserted when in values_, deleted otherwise
    bool clearPending_ = false;    // deleteAll since the last flush
    bool lastFlushFailed_ = false;
    bool readOnly_ = false;
    SaveProblem saveProblem_ = SaveProblem::None;
    SaveProblem openSaveProblem_ = SaveProblem::Other;  // what a flush of a read-only or memory-only store reports
    std::string restoredFrom_;
    std::filesystem::path movedAside_;
    std::function<void()> afterCommit_;
    mutable std::set<std::string> mismatchWarned_;  // keys read with the wrong type, warned once
    std::uint64_t commits_ = 0;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
};

}  // namespace eng
