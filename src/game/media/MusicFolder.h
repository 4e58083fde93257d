#pragma once
// The folder of the player's own songs: the user's music folder and the game's folder in it.
#include <filesystem>
#include <string>
#include <vector>

namespace game::media {

// The user's music folder and "LintarParuvelMusic" in it.
std::filesystem::path musicFolder();
// Makes the folder when it is missing; false (logged) when it cannot be made.
bool makeMusicFolder(const std::filesystem::path& folder);
// The kinds of file the picker shows and the playlist plays.
const std::vector<std::string>& songExtensions();

}  // namespace game::media
