#pragma once
// Backups of the preference store: consistent copies made with SQLite's online
// backup API (never a file copy of a live database), kept in one folder as
// "backup-<sequence>-<YYYYMMDD-HHMMSS>.sqlite". The sequence orders them (a clock
// set back does not make an old copy look new); the stamp is the game's local
// clock when the copy was made and decides the day a copy belongs to.
//
// Each copy is written under a hidden temporary name and renamed when complete,
// so a listed backup is never half written. Nothing here throws.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct BackupEntry {
    std::filesystem::path file;
    std::uint64_t sequence = 0;
    std::int64_t localTicks = 0;  // the game's local clock when it was made
    // "2026-03-05 10:00:00"
    std::string when() const;
};

class StoreBackups {
public:
    // Copies kept whatever their age.
    static constexpr std::size_t kKeepLatest = 5;
    // Days back (today included) that keep their newest copy.
    static constexpr int kKeepDays = 7;

    explicit StoreBackups(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }

    // Every backup in the folder, newest (highest sequence) first.
    std::vector<BackupEntry> list() const;
    // A consistent copy of the store file source, stamped localTicks, then the
    // rotation. nullopt (error says why) when no copy could be written.
    std::optional<BackupEntry> make(const std::filesystem::path& source, std::int64_t localTicks,
                                    std::string& error) const;
    // Keeps the kKeepLatest newest copies and the newest copy of each of the
    // kKeepDays days up to the day of todayLocalTicks; removes the rest.
    void prune(std::int64_t todayLocalTicks) const;

    // True when file opens read-only, passes integrity_check and holds the prefs table.
    static bool check(const std::filesystem::path& file, std::string& problem);
    // A consistent copy of the database from into to (replaced when present),
    // written under a temporary name beside it and renamed into place.
    static bool copyDatabase(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);
    // One text key of a store or backup file, read-only; nullopt when unreadable or absent.
    static std::optional<std::string> readText(const std::filesystem::path& file, const std::string& key);

private:
    std::filesystem::path folder_;
};

// Renames a store file and its -wal and -shm files to "<file>.<tag>-<UTC time>";
// the new name of the file, or empty (error says why) when it could not be moved.
std::filesystem::path moveStoreAside(const std::filesystem::path& file, const std::string& tag, std::string& error);

// "file:<path>" with the characters a URI reserves escaped, plus the query.
std::string sqliteFileUri(const std::filesystem::path& file, const std::string& query);

}  // namespace eng
