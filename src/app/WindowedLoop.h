#pragma once
// The game in a window: real time, real sound and vibration, the system clock
// (or a simulated one from --clock), until the window closes or SIGINT/SIGTERM.
#include <filesystem>

namespace app {

struct Options;
int runWindowed(const Options& options, const std::filesystem::path& dataDir);

}  // namespace app
