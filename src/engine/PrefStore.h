#pragma once
// The preference store: a persistent map from text keys to a 32-bit integer or a
// text. Reads and writes touch only an in-memory map; flush() commits every key
// changed since the last flush, deletions included, in one SQLite transaction.
//
// A file that cannot be used (not a database, damaged, someone else's schema) is
// renamed to "<name>.corrupt-<UTC time>" and the game starts with an empty store;
// lastOpenProblem() says what happened. When no file can be used at all (the path
// is a directory, the folder is not writable) the store still works in memory and
// every flush reports the failure. Nothing here throws.
//
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefStore {
public:
    // Never null. Creates the file (and its folder) when missing.
    static std::unique_ptr<PrefStore> open(std::filesystem::path file);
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
    // The value of either type as text (an integer in decimal), nullopt when absent.
    std::optional<std::string> describe(const std::string& key) const;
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
    // Transactions committed on the file by this store (for checks and diagnostics).
    std::uint64_t commitCount() const { return commits_; }

private:
    using Value = std::variant<std::int32_t, std::string>;

    explicit PrefStore(std::filesystem::path file);
    // False when the file cannot serve (problem says why); inUse: another program holds
    // it locked, so it is not damaged and must stay where it is.
    bool openDatabase(std::string& problem, bool& inUse);
    bool prepareStatements();
    bool loadAll(std::string& problem);
    void closeDatabase();
    void setValue(const std::string& key, Value value);

    std::filesystem::path path_;
    std::string openProblem_;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // changed keys: upserted when in values_, deleted otherwise
    bool clearPending_ = false;    // deleteAll since the last flush
    bool lastFlushFailed_ = false;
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
