#pragma once
// Where the game's pictures go and what they are called.
#include <filesystem>
#include <string>

#include "engine/Clock.h"

namespace game::media {

// "Lintar_" and the local time as yyyyMMddHHmmss.
std::string pictureBaseName(const eng::DateTime& t);
// The user's pictures folder and the game's folder in it.
std::filesystem::path picturesFolder();
// The first name of base + ".png", base + "_1.png", ... that is free in folder
// (made when missing); empty with error set when there is none.
std::filesystem::path freeName(const std::filesystem::path& folder, const std::string& base, std::string& error);
// Moves the file into folder under the first free name of that kind, never
// over an existing file; the new path, or empty with error set.
std::filesystem::path moveToFreeName(const std::filesystem::path& file, const std::filesystem::path& folder,
                                     const std::string& base, std::string& error);

}  // namespace game::media
