/*
 * Finds and creates the data folder, locks it against other processes and sets up the log. Locks
 * are kept in a process-wide table keyed by folder path, guarded by one mutex; a DataDirLock
 * handle is just a key into it. The first handle on a folder opens and locks the file, later ones
 * raise a count, and the last release closes the descriptor. The lock file stays on disk.
 */
#include "app/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockName = "lintarparuvel.lock";

// One table entry per folder; holders counts the live handles, and the entry goes when it reaches
// zero.
struct HeldLock {
    int fd = -1;  // -1: the folder could not be locked, nothing to release
    int holders = 0;
};

std::mutex& lockTableMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, HeldLock>& lockTable() {
    static std::map<std::string, HeldLock> table;
    return table;
}

}  // namespace

fs::path storeFile(const fs::path& dataDir) { return dataDir / "preferences.sqlite"; }

fs::path backupFolder(const fs::path& dataDir) { return dataDir / "backups"; }

// Gives a handle with an empty key when the lock is refused, and otherwise one that release() will
// count down.
DataDirLock DataDirLock::acquire(const fs::path& dataDir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // Resolves links and ".." so that two spellings of one folder, such as "save" and
    // "save/../save", share an entry. If that fails, the path is used as given.
    fs::path canonical = fs::weakly_canonical(fs::absolute(dataDir, ec), ec);
    const std::string key = canonical.empty() ? dataDir.string() : canonical.string();

    // Held through the open and the flock, so two threads cannot both miss the entry and try to
    // lock the same folder.
    std::lock_guard<std::mutex> guard(lockTableMutex());
    auto& table = lockTable();
    auto it = table.find(key);
    // An flock belongs to the open file, not to the process: opening the file again here would
    // make the game refuse itself, so a known folder just gains a holder.
    if (it != table.end()) {
        ++it->second.holders;
        DataDirLock handle;
        handle.key_ = key;
        return handle;
    }

    const fs::path file = fs::path(key) / kLockName;
    // Without O_TRUNC, so the process number written by the present holder can still be read
    // below. O_CLOEXEC keeps programs started by the game from inheriting the descriptor and
    // holding the lock after it ends.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder with a lock file
    HeldLock held;
    // Not fatal: the entry is still stored with fd -1, so held() is true and the game runs without
    // protection from a second copy.
    if (fd < 0) {
        spdlog::warn("Cannot lock the data folder {}: {}; another copy of the game would not be kept off it", key,
                     std::strerror(errno));
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because pread and close may overwrite errno.
        const int err = errno;
        char pid[32] = {};
        const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        // "4321\n" becomes "4321"; an empty or unreadable file leaves who empty, and the message
        // then omits the process.
        std::string who = n > 0 ? std::string(pid, static_cast<std::size_t>(n)) : std::string();
        while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
        // This value means another open file has the lock; other errors, such as a file system
        // without flock, are also refused but with the system's reason.
        if (err == EWOULDBLOCK) {
            error = "Another copy of Lintar Paruvel is already running on the data folder " + key +
                    (who.empty() ? std::string() : " (process " + who + ")") +
                    "; only one game at a time can use a data folder";
        } else {
            error = "Cannot lock the data folder " + key + ": " + std::strerror(err);
        }
        return DataDirLock();
    } else {
        held.fd = fd;
        // Who holds it, for the message a second copy shows; a full disk only loses this line.
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Emptied first, since "99\n" written over "12345\n" would leave "99\n45\n".
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
            spdlog::debug("Cannot write the process number into {}: {}", file.string(), std::strerror(errno));
    }
    held.holders = 1;
    table[key] = held;
    DataDirLock handle;
    handle.key_ = key;
    return handle;
}

// Gives up its own hold before taking the other's. The source key is cleared because one count
// must not be released by two handles.
DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        release();
        key_ = std::move(other.key_);
        other.key_.clear();
    }
    return *this;
}

// May be called repeatedly: the key is cleared at the end, and an empty key returns at once. With
// two handles the first call takes holders from 2 to 1 and keeps the lock; the second closes the
// file.
void DataDirLock::release() {
    if (key_.empty()) return;
    std::lock_guard<std::mutex> guard(lockTableMutex());
    auto& table = lockTable();
    auto it = table.find(key_);
    if (it != table.end() && --it->second.holders <= 0) {
        if (it->second.fd >= 0) ::close(it->second.fd);  // closing drops the flock
        table.erase(it);
    }
    key_.clear();
}

fs::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME counts as unset, as the XDG rules ask, so the folder does
    // not depend on where the game was started.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "lintarparuvel";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "lintarparuvel";
    return fs::current_path() / "lintarparuvel-data";
}

bool ensureDataDir(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    // Looks again at the result, so a path that exists but is not a folder is reported too.
    if (ec || !fs::is_directory(dir)) {
        error = "cannot create the data folder " + dir.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

void setUpLogging(const fs::path& dataDir, const std::string& level, bool headless) {
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    spdlog::level::level_enum lvl = level.empty() ? spdlog::level::info : spdlog::level::from_str(level);
    // Headless runs keep stderr for script results unless asked otherwise; the file has the rest.
    console->set_level(level.empty() && headless ? spdlog::level::warn : lvl);
    std::vector<spdlog::sink_ptr> sinks{console};
    std::string fileProblem;
    if (!dataDir.empty()) {
        try {
            auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>((dataDir / "lintarparuvel.log").string(),
                                                                               2 * 1024 * 1024, 2);
            // Lower levels are more detailed, so min() keeps the file at info or finer: with
            // "error" the file still gets info, with "debug" both get debug.
            file->set_level(std::min(lvl, spdlog::level::info));
            sinks.push_back(file);
        } catch (const spdlog::spdlog_ex& e) {
            // Kept until the new logger is installed, so that the warning goes through it.
            fileProblem = e.what();
        }
    }
    auto logger = std::make_shared<spdlog::logger>("lintarparuvel", sinks.begin(), sinks.end());
    // The logger filters before its sinks do, so it must let through everything the most detailed
    // sink wants.
    logger->set_level(std::min(lvl, spdlog::level::info));
    logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    // Lines below warn may sit in a buffer and be lost in a crash.
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    if (!fileProblem.empty()) spdlog::warn("No log file in {}: {}", dataDir.string(), fileProblem);
}

}  // namespace app
