/*
 * Names the game's pictures and puts them in a folder without overwriting anything. The base name
 * is only exact to the second, so further pictures from the same second get a number. freeName()
 * reports a name that was free when it looked, while moveToFreeName() claims the name in the same
 * step that puts the file there. Both try the same names in the same order.
 */
#include "game/media/ScreenshotFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "platform/UserFolders.h"

namespace game::media {

namespace fs = std::filesystem;

namespace {

// Pictures taken within one second: more than this many is a fault, not a player.
constexpr int kMaxSameName = 1000;
constexpr const char* kGameFolder = "LintarParuvel";

// Number 0 gives "base.png" and number 2 gives "base_2.png".
fs::path numbered(const fs::path& folder, const std::string& base, int n) {
    return folder / (n == 0 ? base + ".png" : fmt::format("{}_{}.png", base, n));
}

bool makeFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder, ec)) return true;
    error = "cannot make the folder " + folder.string();
    return false;
}

}  // namespace

// Zero padding keeps the names in order of time: 7:08:09 on 5 March 2024 gives
// "Lintar_20240305070809".
std::string pictureBaseName(const eng::DateTime& t) {
    return fmt::format("Lintar_{:04}{:02}{:02}{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

fs::path picturesFolder() { return platform::userFolder("PICTURES") / kGameFolder; }

fs::path freeName(const fs::path& folder, const std::string& base, std::string& error) {
    if (!makeFolder(folder, error)) return {};
    std::error_code ec;
    for (int n = 0; n < kMaxSameName; ++n) {
        fs::path p = numbered(folder, base, n);
        // symlink_status does not follow links, so a link whose target is gone still counts as a
        // taken name.
        if (!fs::exists(fs::symlink_status(p, ec))) return p;
    }
    error = "no free name for " + base + " in " + folder.string();
    return {};
}

fs::path moveToFreeName(const fs::path& file, const fs::path& folder, const std::string& base, std::string& error) {
    if (!makeFolder(folder, error)) return {};
    for (int n = 0; n < kMaxSameName; ++n) {
        const fs::path target = numbered(folder, base, n);
        // A hard link never replaces a file of that name; another file system needs a copy.
        if (::link(file.c_str(), target.c_str()) == 0) {
            std::error_code ec;
            fs::remove(file, ec);
            return target;
        }
        if (errno == EEXIST) continue;
        // These four errors mean only that a link is not possible here, so a copy is tried; any
        // other error ends the move.
        if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != ENOTSUP) {
            error = std::strerror(errno);
            return {};
        }
        std::error_code ec;
        // With copy_options::none an existing target is an error, not overwritten, and the loop
        // goes on to the next number.
        if (fs::copy_file(file, target, fs::copy_options::none, ec)) {
            fs::remove(file, ec);
            return target;
        }
        if (ec == std::errc::file_exists) continue;
        error = ec.message();
        return {};
    }
    error = "no free name for " + base + " in " + folder.string();
    return {};
}

}  // namespace game::media
