#include "app/WindowedLoop.h"

#include <spdlog/spdlog.h>

#include "app/CommandLine.h"

namespace app {

// Until the SDL back end is in the tree the window cannot open.
int runWindowed(const Options&, const std::filesystem::path&) {
    spdlog::error("This build has no window back end yet; use --headless --script FILE");
    return 3;
}

}  // namespace app
