#pragma once
// The player's data folder and the log.
#include <filesystem>
#include <string>

namespace app {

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
