#pragma once
// --export-save and --import-save: like the backup commands they need only the
// data folder (no assets, no scene, no window), so a save can be taken out of
// a game that would not start. "-" is standard output or input.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

namespace app {

// Writes the save code of the store to file. Exit code: 0 done, 2 no saved game in the
// folder, 3 refused (the game is running on the folder, the file cannot be written).
int exportSave(const std::filesystem::path& dataDir, const std::string& file, std::ostream& out, std::ostream& err);
// Reads a save code from file and puts it in place of the store, after a backup of the
// store (stamped localTicks). The whole code is checked first: a code that does not read
// changes nothing. Exit code: 0 done, 2 the file cannot be read, 3 refused (a bad code,
// the game is running on the folder, the backup or the write failed).
int importSave(const std::filesystem::path& dataDir, const std::string& file, std::int64_t localTicks, std::istream& in,
               std::ostream& out, std::ostream& err);

}  // namespace app
