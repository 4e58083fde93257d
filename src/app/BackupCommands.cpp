/*
 * Lists the store's backups and puts a chosen one back. Both commands work on the same
 * newest-first list, so a number printed by the first names the same entry in the second as long
 * as the folder has not changed. A restore goes through lock, choice, check, moving the current
 * store aside and copying, in that order, and nothing in the folder's store is touched before the
 * backup has passed its check. If the copy fails, the store moved aside is renamed back.
 */
#include "app/BackupCommands.h"

#include <system_error>

#include <fmt/format.h>

#include "app/DataDir.h"
#include "app/ScriptRunner.h"
#include "engine/StoreBackup.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Gives "-" when the file yields no text for the key, so a listing still has something in the gold
// column.
std::string goldOf(const fs::path& file) {
    auto gold = eng::StoreBackups::readText(file, "LintParDataGold");
    return gold ? *gold : "-";
}

}  // namespace

int listBackups(const fs::path& dataDir, std::ostream& out) {
    const eng::StoreBackups backups(backupFolder(dataDir));
    const auto all = backups.list();
    if (all.empty()) {
        out << "No backups in " << backups.folder().string() << "\n";
        return kExitOk;
    }
    out << "Backups in " << backups.folder().string() << ", newest first:\n";
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::string problem;
        // The gold is read just from a file that passed the check; a damaged one shows "-" and its
        // problem instead.
        const bool ok = eng::StoreBackups::check(all[i].file, problem);
        out << fmt::format("{:>3}  {}  gold {:<20}  {}  {}\n", i + 1, all[i].when(), ok ? goldOf(all[i].file) : "-",
                           ok ? "ok" : "damaged: " + problem, all[i].file.filename().string());
    }
    return kExitOk;
}

int restoreBackup(const fs::path& dataDir, int number, std::ostream& out, std::ostream& err) {
    std::string why;
    // The handle lives until the function returns, so no other process that takes this lock can
    // open the store halfway through the swap.
    DataDirLock lock = DataDirLock::acquire(dataDir, why);
    if (!lock.held()) {
        err << why << "; quit it before restoring a backup\n";
        return kExitStartFailed;
    }
    const auto all = eng::StoreBackups(backupFolder(dataDir)).list();
    // Testing for less than 1 first keeps the cast from turning a negative number into a huge
    // index. With 3 backups, 3 picks index 2 and 4 is refused.
    if (number < 1 || static_cast<std::size_t>(number) > all.size()) {
        err << "There is no backup " << number << ": " << backupFolder(dataDir).string() << " holds " << all.size()
            << (all.size() == 1 ? " backup" : " backups") << " (see --list-backups)\n";
        return kExitScriptError;
    }
    const eng::BackupEntry& backup = all[static_cast<std::size_t>(number) - 1];
    if (!eng::StoreBackups::check(backup.file, why)) {
        err << "Backup " << number << " of " << backup.when() << " cannot be used: " << why << "\n";
        return kExitStartFailed;
    }
    const fs::path store = storeFile(dataDir);
    fs::path kept;
    std::error_code ec;
    if (fs::exists(store, ec)) {
        // An empty kept after this block means there was no store to move; the rollback and the
        // closing message both depend on that.
        kept = eng::moveStoreAside(store, "before-restore", why);
        if (kept.empty()) {
            err << "Cannot move the saved game " << store.string() << " aside: " << why << "\n";
            return kExitStartFailed;
        }
    }
    if (!eng::StoreBackups::copyDatabase(backup.file, store, why)) {
        err << "Cannot restore backup " << number << ": " << why << "\n";
        if (!kept.empty()) {
            // The rename replaces whatever the failed copy left at the store's path. SQLite finds
            // its -wal and -shm files by the database's name, so they have to be renamed along
            // with it.
            fs::rename(kept, store, ec);
            for (const char* side : {"-wal", "-shm"})
                if (fs::exists(kept.string() + side, ec)) fs::rename(kept.string() + side, store.string() + side, ec);
        }
        return kExitStartFailed;
    }
    // The gold is read from the restored store, not from the backup, so the message shows what the
    // game will find.
    out << "Restored backup " << number << " of " << backup.when() << " (gold " << goldOf(store) << ") to "
        << store.string();
    if (!kept.empty()) out << "; the saved game it replaces was kept as " << kept.string();
    out << "\n";
    return kExitOk;
}

}  // namespace app
