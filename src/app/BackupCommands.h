#pragma once
// --list-backups and --restore-backup: they need only the data folder (no
// assets, no scene, no window), so they work when the game would not start.
#include <filesystem>
#include <ostream>

namespace app {

// Prints the backups of the store, newest first, numbered from 1. Exit code 0.
int listBackups(const std::filesystem::path& dataDir, std::ostream& out);
// Puts backup number (as listed) in place of the store; the store it replaces is
// moved to "preferences.sqlite.before-restore-<UTC time>". Exit code: 0 done,
// 2 no such backup, 3 refused (the game is running on the folder, the backup is
// damaged, the copy failed).
int restoreBackup(const std::filesystem::path& dataDir, int number, std::ostream& out, std::ostream& err);

}  // namespace app
