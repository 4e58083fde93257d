/*
 * Turns the command line into Options, or into an exit code when the program should stop at once.
 * CLI11 writes straight into the Options or into local strings and numbers; the locals are then
 * checked, converted and copied over. Bad values found by these later checks are thrown as CLI11
 * errors, so they are reported the same way as its own. Defaults that depend on other options are
 * filled in last, once every option is known.
 */
#include "app/CommandLine.h"

#include <random>

#include <CLI/CLI.hpp>

#include "engine/AssetsLocation.h"
#include "engine/Clock.h"
#include "game/online/OnlineSettings.h"

namespace app {

// Tests whether a seed was given, not its value, so --seed 0 is honoured and gives a repeatable
// run.
std::uint32_t chooseSeed(const Options& o) {
    if (o.seed) return *o.seed;
    std::random_device rd;
    return rd();
}

// Writes w and h just on success, so a caller's defaults survive a malformed text.
bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find_first_of("xX");
    // Both sides of the x need at least one character: "x720" and "1280x" fail here.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    // A second x is not a digit, so "1x2x3" fails in this loop.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != x && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    // At most five digits a side keeps std::stoi from throwing on a number too large for int. For
    // "1280x720" x is 4, and the right side has 8 - 4 - 1 = 3 digits.
    if (x > 5 || text.size() - x - 1 > 5) return false;
    int ww = std::stoi(text.substr(0, x)), hh = std::stoi(text.substr(x + 1));
    if (ww < 64 || hh < 64 || ww > 8192 || hh > 8192) return false;
    w = ww;
    h = hh;
    return true;
}

// The options are bound by reference to o and to the locals below, so these must stay in place
// until cli.parse() has run; o is moved out after that.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    Options o;
    // Set before the options are declared, because the help text of --assets prints it.
    o.assetsDir = eng::defaultAssetsDir();
    CLI::App cli{"Lintar Paruvel: sing on a city bus, and the passengers pay in gold.", "lintarparuvel"};
    cli.set_version_flag("--version", std::string("lintarparuvel ") + LP_VERSION);
    std::string dataDir, assetsDir, size, clockText;
    std::uint32_t seed = 0;
    cli.add_option("--data-dir", dataDir,
                   "Folder of the saved game and the log (default: $XDG_DATA_HOME/lintarparuvel or "
                   "~/.local/share/lintarparuvel)");
    cli.add_option("--assets", assetsDir, "Folder of the game's data (default: " + o.assetsDir.string() + ")");
    cli.add_flag("--headless", o.headless, "No window and no sound: run a script at a fixed step");
    cli.add_option("--script", o.script, "Scenario script to run (implies --headless; '-' reads standard input)");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random numbers");
    cli.add_option("--clock", clockText,
                   "Start value of the local clock, e.g. 2026-03-05T10:00:00 (the clock then runs with the game)");
    cli.add_option("--fps", o.fps, "Frame cap of the window; fixed step 1/N when headless")->check(CLI::Range(1, 1000));
    cli.add_option("--size", size, "Window or screenshot size WxH (default 1280x720)");
    cli.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
    cli.add_option("--scene", o.scene,
                   "Scene to start, e.g. scn_loading or MainScene (default: the loading scene in a window, "
                   "MainScene when headless)");
    cli.add_flag("--mark-scenes", o.markScenes,
                 "Print \"first frame of NAME at MS\" (milliseconds since 1970) when each scene's first frame has "
                 "been drawn, for start-up measurements");
    cli.add_flag("--list-backups", o.listBackups, "List the backups of the saved game, newest first, and exit");
    int restore = 0;
    // The parser can refuse zero and negative numbers, but the upper limit depends on the folder
    // and is tested by restoreBackup().
    auto* restoreOpt =
        cli.add_option("--restore-backup", restore,
                       "Put backup N of --list-backups (1 = newest) in place of the saved game, and exit")
            ->check(CLI::PositiveNumber);
    restoreOpt->excludes(cli.get_option("--list-backups"));
    auto* exportOpt = cli.add_option("--export-save", o.exportSave,
                                     "Write the save code of the saved game to FILE ('-': standard output), and exit");
    auto* importOpt = cli.add_option("--import-save", o.importSave,
                                     "Put the save code of FILE ('-': standard input) in place of the saved game, "
                                     "after a backup of it, and exit");
    // An exclusion in CLI11 works in both directions, so these two lines and the one for
    // --restore-backup make listing, restoring, exporting and importing pairwise exclusive.
    // get_option() throws for an unknown name, so --list-backups has to be declared before them.
    exportOpt->excludes(importOpt)->excludes(restoreOpt)->excludes(cli.get_option("--list-backups"));
    importOpt->excludes(restoreOpt)->excludes(cli.get_option("--list-backups"));
    cli.add_flag("--reminder-dry-run", o.reminderDryRun,
                 "Print the commands that schedule or withdraw the reminder instead of running them");
    cli.add_option("--adverts", o.adverts,
                   "House adverts: normal, fail-load (none ever loads) or fail-show (each fails to show)")
        ->check(CLI::IsMember({"normal", "fail-load", "fail-show"}));
    std::string server;
    cli.add_option("--server", server,
                   "Base address of the game's web server, e.g. http://127.0.0.1:8480 (default: none, "
                   "the game plays offline)");

    ParsedCommandLine r;
    try {
        cli.parse(argc, argv);
        // An empty text means the option was not given, and the 1280x720 already in o stays.
        if (!size.empty() && !parseSize(size, o.width, o.height))
            throw CLI::ValidationError("--size", "expected WxH between 64 and 8192, like 1280x720, not " + size);
        if (!clockText.empty()) {
            o.clockTicks = eng::Clock::parseIso(clockText);
            if (!o.clockTicks)
                throw CLI::ValidationError("--clock",
                                           "expected a local time like 2026-03-05T10:00:00, not " + clockText);
            o.clockText = clockText;
        }
        if (!server.empty()) {
            auto url = game::online::normalizeServerUrl(server);
            if (!url)
                throw CLI::ValidationError("--server", "expected an address like http://127.0.0.1:8480, not " + server);
            o.serverUrl = *url;
        }
    } catch (const CLI::ParseError& e) {
        // Help and version also arrive here as exceptions. cli.exit() prints the text and returns
        // 0 for those two; the various non-zero codes of CLI11 for real errors are all turned into
        // 2.
        int code = cli.exit(e);
        r.exitCode = code == 0 ? 0 : 2;
        return r;
    }
    // The option object is true when it appeared on the command line, which tells --seed 0 from no
    // seed at all.
    if (*seedOpt) o.seed = seed;
    if (*restoreOpt) o.restoreBackup = restore;
    // Has to come before the scene is chosen: "--script a.txt" alone sets headless here and so
    // starts in MainScene; the other way round it would get scn_loading.
    if (!o.script.empty()) o.headless = true;
    if (o.scene.empty()) o.scene = o.headless ? "MainScene" : "scn_loading";
    // May be empty, which stands for the default folder; the path is not resolved here.
    o.dataDir = dataDir;
    if (!assetsDir.empty()) o.assetsDir = assetsDir;
    r.options = std::move(o);
    return r;
}

}  // namespace app
