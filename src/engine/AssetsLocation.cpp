#include "engine/AssetsLocation.h"

#include <system_error>

namespace eng {

namespace {

namespace fs = std::filesystem;

// A folder counts as the game's data when it has the scene every run starts from.
constexpr const char* kMarker = "Scenes/MainScene.json";

fs::path executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return fs::current_path(ec);
    return exe.parent_path();
}

}  // namespace

std::vector<fs::path> assetsCandidates(const fs::path& exeDir) {
    return {(exeDir / ".." / "share" / "lintarparuvel").lexically_normal(), exeDir / "assets"};
}

fs::path defaultAssetsDir() {
    const auto candidates = assetsCandidates(executableDir());
    for (const auto& dir : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(dir / kMarker, ec)) return dir;
    }
    return candidates.front();
}

}  // namespace eng
