// Packing a colour rounds each channel to the nearest of 256 steps, halves up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/render/Procedural.h"

namespace {

std::uint32_t blueOf(float v) { return eng::gen::packColor({0, 0, v, 0}) & 0xffu; }

TEST(PackColor, ChannelsRoundLikeLroundAndClamp) {
    // Every step, its halves and the floats right beside them.
    for (int k = 0; k <= 255 * 2; ++k) {
        const float half = static_cast<float>(k) * 0.5f / 255.0f;
        for (float v : {std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0f)}) {
            const auto want = static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            EXPECT_EQ(blueOf(v), want) << v;
        }
    }
    EXPECT_EQ(blueOf(-0.2f), 0u);
    EXPECT_EQ(blueOf(7.0f), 255u);
    EXPECT_EQ(blueOf(std::numeric_limits<float>::quiet_NaN()), 0u);
    EXPECT_EQ(eng::gen::packColor({1, 0.5f, 0, 1}), 0xffff8000u);
}

}  // namespace
