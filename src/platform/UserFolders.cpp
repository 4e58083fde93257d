/*
 * Finds a user folder by trying sources in order and falling through whenever one gives nothing
 * usable. userFolder reads the environment, then hands the configuration file's text to
 * userDirsEntry, a plain text parser that touches no files, and last joins a built-in name to
 * home. No step checks that the folder exists.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The usual folder name in home when nothing else names one.
std::string defaultName(const std::string& kind) {
    if (kind == "MUSIC") return "Music";
    if (kind == "PICTURES") return "Pictures";
    if (kind == "DOWNLOAD") return "Downloads";
    if (kind == "DOCUMENTS") return "Documents";
    return "";
}

}  // namespace

fs::path homeFolder() {
    std::string home = env("HOME");
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    return home.empty() ? fs::path("/") : fs::path(home);
}

std::string userDirsEntry(const std::string& fileText, const std::string& kind, const std::string& home) {
    const std::string key = "XDG_" + kind + "_DIR=";
    std::istringstream lines(fileText);
    std::string line, found;
    while (std::getline(lines, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        // The key includes the equals sign, so a commented line or one with a space before the
        // sign does not match.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        // Only the quoted form is valid; an absolute path or one from $HOME.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // With home "/home/u", the value "$HOME/Songs" loses its first five characters and becomes
        // "/home/u/Songs".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        else if (value.empty() || value.front() != '/') continue;
        // Reading goes on after a match, so the last valid entry wins and a malformed later one
        // leaves the earlier in place.
        found = value;
    }
    return found;
}

fs::path userFolder(const std::string& kind) {
    if (std::string v = env(("XDG_" + kind + "_DIR").c_str()); !v.empty() && v.front() == '/') return v;
    const fs::path home = homeFolder();
    std::string config = env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored as if it were unset.
    const fs::path configDir = config.empty() || config.front() != '/' ? home / ".config" : fs::path(config);
    std::ifstream in(configDir / "user-dirs.dirs");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        std::string entry = userDirsEntry(text.str(), kind, home.string());
        // The desktop's way of saying "no such folder": the entry is home itself.
        if (!entry.empty() && fs::path(entry).lexically_normal() != home.lexically_normal()) return entry;
    }
    const std::string name = defaultName(kind);
    // A kind without a built-in name gets home itself.
    return name.empty() ? home : home / name;
}

}  // namespace platform
