#pragma once
// Where the game's data is when the command line does not say: found from the
// executable's own place, so that a build tree, an installed copy and a moved
// or packaged one all find theirs and no build path is compiled in.
#include <filesystem>
#include <vector>

namespace eng {

// The folders tried for an executable in exeDir, in order: the installed layout
// (PREFIX/bin next to PREFIX/share/lintarparuvel), then "assets" beside it (the build tree).
std::vector<std::filesystem::path> assetsCandidates(const std::filesystem::path& exeDir);

// The first candidate holding the main scene; the installed place when none does,
// so that the load error names where the data was expected.
std::filesystem::path defaultAssetsDir();

}  // namespace eng
