#pragma once
// The command line of lintarparuvel (CLI11). See the README for every option.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string script;                      // a file; "-" or empty with --headless: standard input
    std::optional<std::uint32_t> seed;       // none: a seed drawn at start (and logged)
    std::optional<std::int64_t> clockTicks;  // --clock, local ticks
    std::string clockText;
    int fps = 60;
    std::filesystem::path dataDir;    // empty: the user's XDG data folder
    std::filesystem::path assetsDir;  // found beside the executable unless given
    int width = 1280, height = 720;
    std::string logLevel;  // empty: info (warn on stderr when headless)
    // Empty: a window starts where a player's game starts (the loading scene), a headless run in
    // the game itself (scripts and tests play the game; "--scene scn_loading" walks the start).
    std::string scene;
    bool markScenes = false;           // print the time of each scene's first drawn frame
    bool listBackups = false;          // print the store's backups and exit
    std::optional<int> restoreBackup;  // put backup N (1 = newest) in place of the store and exit
    std::string exportSave;            // write the save code to this file ("-": standard output) and exit
    std::string importSave;            // put the save code of this file ("-": standard input) in place and exit
    std::string adverts = "normal";    // the house adverts: normal, fail-load or fail-show
    std::string serverUrl;             // the game's web server; empty: offline
    bool reminderDryRun = false;       // print the reminder's commands instead of running them
};

struct ParsedCommandLine {
    std::optional<Options> options;  // nullopt: exit with exitCode (help, version, error)
    int exitCode = 0;
};

// Prints help, version or the error itself.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

// The --seed, or one drawn from the system when none was given.
std::uint32_t chooseSeed(const Options& o);

// "1280x720" → width, height; false when malformed or out of 64..8192.
bool parseSize(const std::string& text, int& w, int& h);

}  // namespace app
