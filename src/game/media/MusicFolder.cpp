/*
 * Finds and makes the folder for the player's own songs; testFileBrowser takes its preferred start
 * folder and its file filter from here.
 */
#include "game/media/MusicFolder.h"

#include <system_error>

#include <spdlog/spdlog.h>

#include "platform/UserFolders.h"

namespace game::media {

namespace fs = std::filesystem;

fs::path musicFolder() { return platform::userFolder("MUSIC") / "LintarParuvelMusic"; }

bool makeMusicFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    // What counts is whether a directory is there now, so one made meanwhile by another process is
    // a success too.
    if (fs::is_directory(folder, ec)) return true;
    spdlog::warn("The music folder {} cannot be made: {}", folder.string(), ec.message());
    return false;
}

const std::vector<std::string>& songExtensions() {
    static const std::vector<std::string> kinds{".ogg", ".mp3", ".wav", ".flac"};
    return kinds;
}

}  // namespace game::media
