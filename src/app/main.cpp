// lintarparuvel: the game in a window, or headless with a script.
#include <iostream>

#include <spdlog/spdlog.h>

#include "app/CommandLine.h"
#include "app/DataDir.h"
#include "app/ScriptRunner.h"
#include "app/WindowedLoop.h"

int main(int argc, char** argv) {
    auto parsed = app::parseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    app::Options& o = *parsed.options;

    std::filesystem::path dataDir = o.dataDir.empty() ? app::defaultDataDir() : o.dataDir;
    std::string problem;
    bool haveDataDir = app::ensureDataDir(dataDir, problem);
    app::setUpLogging(haveDataDir ? dataDir : std::filesystem::path(), o.logLevel, o.headless);
    if (!haveDataDir) spdlog::error("{}; the game runs without saving", problem);

    int code = o.headless ? app::runHeadless(o, dataDir) : app::runWindowed(o, dataDir);
    spdlog::shutdown();
    return code;
}
