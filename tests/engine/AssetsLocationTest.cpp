// The game's data is looked for beside the executable: installed first, then a build folder's link.
#include <gtest/gtest.h>

#include "engine/AssetsLocation.h"

TEST(AssetsLocation, TheInstalledLayoutComesBeforeTheBuildFolder) {
    const auto c = eng::assetsCandidates("/opt/lp/bin");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], std::filesystem::path("/opt/lp/share/lintarparuvel"));
    EXPECT_EQ(c[1], std::filesystem::path("/opt/lp/bin/assets"));
}

TEST(AssetsLocation, TheTestBinaryFindsTheCheckoutsDataThroughTheBuildFolder) {
    const auto found = eng::defaultAssetsDir();
    EXPECT_EQ(found.filename(), "assets");
    EXPECT_TRUE(std::filesystem::equivalent(found, LP_ASSETS_DIR)) << found;
}
