#pragma once
// The player's data folder: the store, its backups, the log, and the lock that
// keeps a second copy of the game off it.
#include <filesystem>
#include <string>

namespace app {

// DIR/preferences.sqlite
std::filesystem::path storeFile(const std::filesystem::path& dataDir);
// DIR/backups
std::filesystem::path backupFolder(const std::filesystem::path& dataDir);

// One game per data folder: an advisory lock (flock) on DIR/lintarparuvel.lock
// for as long as a handle lives. The lock belongs to the process: every handle of
// one process on one folder shares it (the game restarting in-process keeps it),
// and the last one gone releases it. The kernel drops it when the process dies.
class DataDirLock {
public:
    // A handle that holds the lock; held() is false (error says why) when another
    // process has it. A folder where no lock file can be made (read-only, no
    // space for it) is not locked: the handle holds nothing and says so in the log.
    static DataDirLock acquire(const std::filesystem::path& dataDir, std::string& error);

    DataDirLock() = default;
    ~DataDirLock() { release(); }
    DataDirLock(DataDirLock&& other) noexcept : key_(std::move(other.key_)) { other.key_.clear(); }
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    bool held() const { return !key_.empty(); }
    void release();

private:
    std::string key_;  // the folder, as the process-wide table knows it
};

// $XDG_DATA_HOME/lintarparuvel, else $HOME/.local/share/lintarparuvel, else
// ./lintarparuvel-data (no home at all, e.g. a bare container).
std::filesystem::path defaultDataDir();

// Creates the folder when missing. False (error says why) when it cannot be made.
bool ensureDataDir(const std::filesystem::path& dir, std::string& error);

// spdlog to stderr at stderrLevel and to DIR/lintarparuvel.log at info (or
// finer when asked), rotating at 2 MB. A log file that cannot be opened leaves
// stderr only, with a warning.
void setUpLogging(const std::filesystem::path& dataDir, const std::string& level, bool headless);

}  // namespace app
