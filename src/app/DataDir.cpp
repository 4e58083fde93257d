#include "app/DataDir.h"

#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace app {

namespace fs = std::filesystem;

fs::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "lintarparuvel";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "lintarparuvel";
    return fs::current_path() / "lintarparuvel-data";
}

bool ensureDataDir(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        error = "cannot create the data folder " + dir.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

void setUpLogging(const fs::path& dataDir, const std::string& level, bool headless) {
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    spdlog::level::level_enum lvl = level.empty() ? spdlog::level::info : spdlog::level::from_str(level);
    // Headless runs keep stderr for script results unless asked otherwise; the file has the rest.
    console->set_level(level.empty() && headless ? spdlog::level::warn : lvl);
    std::vector<spdlog::sink_ptr> sinks{console};
    std::string fileProblem;
    if (!dataDir.empty()) {
        try {
            auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                (dataDir / "lintarparuvel.log").string(), 2 * 1024 * 1024, 2);
            file->set_level(std::min(lvl, spdlog::level::info));
            sinks.push_back(file);
        } catch (const spdlog::spdlog_ex& e) {
            fileProblem = e.what();
        }
    }
    auto logger = std::make_shared<spdlog::logger>("lintarparuvel", sinks.begin(), sinks.end());
    logger->set_level(std::min(lvl, spdlog::level::info));
    logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    if (!fileProblem.empty()) spdlog::warn("No log file in {}: {}", dataDir.string(), fileProblem);
}

}  // namespace app
