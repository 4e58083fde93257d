// lintarparuvel: the game in a window, or headless with a script; or one of the
// backup and save-code commands, which need only the data folder.
#include <iostream>

#include <spdlog/spdlog.h>

#include "app/BackupCommands.h"
#include "app/CommandLine.h"
#include "app/DataDir.h"
#include "engine/Clock.h"
#include "app/SaveCommands.h"
#include "app/ScriptRunner.h"
#include "app/WindowedLoop.h"
#include "platform/HouseAdverts.h"
#include "platform/Notifications.h"

int main(int argc, char** argv) {
    auto parsed = app::parseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    app::Options& o = *parsed.options;

    std::filesystem::path dataDir = o.dataDir.empty() ? app::defaultDataDir() : o.dataDir;
    std::string problem;
    bool haveDataDir = app::ensureDataDir(dataDir, problem);
    const bool command = o.listBackups || o.restoreBackup || !o.exportSave.empty() || !o.importSave.empty();
    app::setUpLogging(haveDataDir ? dataDir : std::filesystem::path(), o.logLevel, o.headless || command);
    if (command) {
        const std::int64_t now = o.clockTicks ? *o.clockTicks : eng::Clock::system().nowLocalTicks();
        int code = o.listBackups     ? app::listBackups(dataDir, std::cout)
                   : o.restoreBackup ? app::restoreBackup(dataDir, *o.restoreBackup, std::cout, std::cerr)
                   : !o.exportSave.empty()
                       ? app::exportSave(dataDir, o.exportSave, std::cout, std::cerr)
                       : app::importSave(dataDir, o.importSave, now, std::cin, std::cout, std::cerr);
        spdlog::shutdown();
        return code;
    }
    if (!haveDataDir) spdlog::error("{}; the game runs without saving", problem);
    if (auto mode = platform::parseHouseAdvertMode(o.adverts)) platform::houseAdverts().setMode(*mode);
    // Only a player's windowed game leaves a reminder behind; scripted runs log it.
    using Reminders = platform::DesktopNotifications::Mode;
    platform::desktopNotifications().mode = o.reminderDryRun ? Reminders::DryRun
                                                             : (o.headless ? Reminders::LogOnly : Reminders::System);

    // Held for the whole run, before any window opens: a second copy is refused at once.
    app::DataDirLock lock;
    if (haveDataDir) {
        lock = app::DataDirLock::acquire(dataDir, problem);
        if (!lock.held()) {
            spdlog::error("{}", problem);
            spdlog::shutdown();
            return app::kExitStartFailed;
        }
    }

    int code = o.headless ? app::runHeadless(o, dataDir) : app::runWindowed(o, dataDir);
    spdlog::shutdown();
    return code;
}
