#pragma once
// The user's own folders as the desktop names them (XDG user directories):
// the variable of the same name in the environment, else the entry of
// user-dirs.dirs in the configuration folder, else the usual folder in home.
#include <filesystem>
#include <string>

namespace platform {

// $HOME, else the account's home.
std::filesystem::path homeFolder();
// kind: "MUSIC", "PICTURES", ... (XDG_MUSIC_DIR, XDG_PICTURES_DIR).
std::filesystem::path userFolder(const std::string& kind);
// The entry for kind in the text of a user-dirs.dirs file ("" when it has none);
// "$HOME" in it stands for home.
std::string userDirsEntry(const std::string& fileText, const std::string& kind, const std::string& home);

}  // namespace platform
