// The software triangle filler on its own: shared edges, clipping, blending.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/sdl/SoftRaster.h"

namespace {

using eng::sdl::RasterCommand;
using eng::sdl::RasterVertex;

constexpr int kW = 96, kH = 96;
constexpr std::uint32_t kWhite = 0xffffffffu;

// The transparency is what makes faults visible: a pixel covered twice is blended twice and
// differs from one covered once, and a gap keeps the background.
RasterVertex at(float x, float y) { return {x, y, 1, 0, 0, 0, 0, 255, 128}; }  // half-transparent blue

// Draws closed fans in one command and compares the pixels inside with one next to the centre.
TEST(RenderRasterTest, TrianglesSharingEdgesCoverEachPixelOnce) {
    struct Case {
        const char* name;
        int spokes;  // a fan of triangles around the centre
        float turn;  // start angle, radians
    };
    // A start angle of 45 degrees puts the four corners on the diagonals, which makes a square
    // with upright sides.
    const Case cases[] = {{"quad split on its diagonal", 4, 0.785398f},
                          {"seven odd slices", 7, 0.3f},
                          {"thirteen thin slices", 13, 1.1f}};
    eng::sdl::SoftRaster raster;
    for (const Case& c : cases) {
        std::vector<RasterVertex> v;
        // The centre lies off the pixel grid, so the slices meet within a pixel and not at its
        // corner.
        const float cx = 47.3f, cy = 48.6f, r = 40;
        for (int i = 0; i < c.spokes; ++i) {
            // Neighbouring slices work out their common corner with the same expression and so get
            // the same coordinates; a difference there would be a fault of the test, not of the
            // filler.
            float a0 = c.turn + 2 * 3.14159265f * i / c.spokes, a1 = c.turn + 2 * 3.14159265f * (i + 1) / c.spokes;
            v.push_back(at(cx, cy));
            v.push_back(at(cx + r * std::cos(a0), cy + r * std::sin(a0)));
            v.push_back(at(cx + r * std::cos(a1), cy + r * std::sin(a1)));
        }
        RasterCommand cmd;
        cmd.count = static_cast<std::uint32_t>(v.size());
        std::vector<std::uint32_t> img(kW * kH);
        raster.draw(img.data(), kW, kH, kW * 4, kWhite, v, {cmd});
        std::uint32_t once = img[static_cast<int>(cy) * kW + static_cast<int>(cx)];
        // Without this, a filler that draws nothing would pass, every pixel being equally white.
        EXPECT_NE(once, kWhite) << c.name;
        // Inside a circle a little smaller than the polygon every pixel was blended exactly once.
        int odd = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                // The sides of the polygon come closer to the centre than its corners, down to r *
                // cos(pi / spokes). For 4 spokes that is 28.3, less a margin of 1.5 gives 26.8;
                // for 13 spokes it is 37.3.
                float inner = r * std::cos(3.14159265f / c.spokes) - 1.5f;
                if (dx * dx + dy * dy < inner * inner && img[y * kW + x] != once) ++odd;
            }
        EXPECT_EQ(odd, 0) << c.name;
    }
}

TEST(RenderRasterTest, AJitteredMeshHasNoGapsOrOverlaps) {
    // A grid of quads, each split on a diagonal, with its inner points moved about.
    constexpr int n = 40;
    // The grid covers 80 pixels, so its cells are 2 pixels wide and many triangles are hardly
    // larger than a pixel.
    const float step = 80.0f / n;
    std::vector<float> gx((n + 1) * (n + 1)), gy((n + 1) * (n + 1));
    std::uint32_t seed = 12345;
    auto jitter = [&] {
        // A fixed seed and unsigned arithmetic, which wraps round, give the same mesh on every
        // run.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and become a number from 0 to just under 1.
        // Centred and scaled it moves a point by at most 0.6 pixels, so neighbours in a row keep
        // at least 0.8 between them.
        return (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * step * 0.6f;
    };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            // Border points stay in place, so the mesh fills exactly the square from 8 to 88 that
            // is checked below.
            bool border = i == 0 || j == 0 || i == n || j == n;
            gx[j * (n + 1) + i] = 8 + i * step + (border ? 0 : jitter());
            gy[j * (n + 1) + i] = 8 + j * step + (border ? 0 : jitter());
        }
    std::vector<RasterVertex> v;
    // Corners come from the common arrays, so triangles that share a point share its exact
    // coordinates.
    auto p = [&](int i, int j) { return at(gx[j * (n + 1) + i], gy[j * (n + 1) + i]); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            v.insert(v.end(), {p(i, j), p(i + 1, j), p(i + 1, j + 1)});
            v.insert(v.end(), {p(i + 1, j + 1), p(i, j + 1), p(i, j)});
        }
    RasterCommand cmd;
    cmd.count = static_cast<std::uint32_t>(v.size());
    std::vector<std::uint32_t> img(kW * kH);
    eng::sdl::SoftRaster raster;
    raster.draw(img.data(), kW, kH, kW * 4, kWhite, v, {cmd});
    std::uint32_t once = img[48 * kW + 48];
    int odd = 0;
    // The centres of these pixels run from 8.5 to 87.5, so the mesh has to cover them without
    // exception.
    for (int y = 8; y < 88; ++y)
        for (int x = 8; x < 88; ++x) odd += img[y * kW + x] != once;
    EXPECT_EQ(odd, 0);
}

TEST(RenderRasterTest, ClipRectanglesAndOpaqueDrawingKeepToTheirPixels) {
    // Reaches far outside the image on two sides. Its long edge is the line x + y = 150, and the
    // far corner of the clip rectangle adds up to 100, so the rectangle is covered completely.
    std::vector<RasterVertex> v = {at(-50, -50), at(200, -50), at(-50, 200)};
    for (auto& p : v) p.a = 255;
    RasterCommand cmd;
    cmd.count = 3;
    cmd.blend = false;
    cmd.clipped = true;
    cmd.clipX = 10;
    cmd.clipY = 20;
    cmd.clipW = 30;
    cmd.clipH = 40;
    std::vector<std::uint32_t> img(kW * kH);
    eng::sdl::SoftRaster raster;
    // The image starts as zeros and white is expected outside the rectangle, so draw has to fill
    // the background too. The pitch is given in bytes, four to a pixel.
    raster.draw(img.data(), kW, kH, kW * 4, kWhite, v, {cmd});
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The far edges are exclusive: columns 10 to 39 and rows 20 to 59.
            bool inside = x >= 10 && x < 40 && y >= 20 && y < 60;
            ASSERT_EQ(img[y * kW + x], inside ? 0xff0000ffu : kWhite) << x << "," << y;
        }
}

// Large opaque shapes hide what was drawn before them; half-transparent ones
// in between must still blend over the right colour, and those drawn after
// over the opaque one.
TEST(RenderRasterTest, HiddenDrawingIsSkippedWithoutChangingThePicture) {
    auto quad = [](std::vector<RasterVertex>& v, float x0, float y0, float x1, float y1, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b, std::uint8_t a) {
        auto p = [&](float x, float y) { return RasterVertex{x, y, 1, 0, 0, r, g, b, a}; };
        v.insert(v.end(), {p(x0, y0), p(x1, y0), p(x1, y1), p(x0, y0), p(x1, y1), p(x0, y1)});
    };
    std::vector<RasterVertex> v;
    quad(v, 0, 0, 96, 96, 255, 0, 0, 255);      // red, everything
    quad(v, 0, 0, 48, 96, 0, 0, 255, 128);      // half blue, the left half
    quad(v, 24, 0, 72, 96, 0, 255, 0, 255);     // green, the middle (over both)
    quad(v, 60, 0, 96, 96, 255, 255, 255, 64);  // a little white, the right part
    std::vector<RasterCommand> cmds(4);
    for (std::uint32_t i = 0; i < 4; ++i) {
        // Every quad is six vertices in the common list, so a command names its first vertex and
        // its count.
        cmds[i].first = i * 6;
        cmds[i].count = 6;
        // The quads with odd numbers are the transparent ones.
        cmds[i].blend = i % 2 == 1;
    }
    eng::sdl::SoftRaster raster;
    for (std::size_t smooth : {std::size_t{0}, std::size_t{4}}) {
        std::vector<std::uint32_t> img(kW * kH);
        raster.draw(img.data(), kW, kH, kW * 4, kWhite, v, cmds, smooth);
        // The probes keep away from the upright edges at 24, 48, 60 and 72, so smoothing must make
        // no difference to them.
        auto at = [&](int x) { return img[40 * kW + x]; };
        // Red keeps 127 of 255 (7f) and blue brings 128 (80). Were the red quad dropped because
        // green hides part of it, this would show blue over white.
        EXPECT_EQ(at(10), 0xff7f0080u) << "blue over red, smoothing " << smooth;
        EXPECT_EQ(at(30), 0xff00ff00u) << "green hides red and blue";
        EXPECT_EQ(at(66), 0xff40ff40u) << "white over green";
        EXPECT_EQ(at(90), 0xffff4040u) << "white over red";
    }
}

TEST(RenderRasterTest, ForEachRunsEveryIndexOnce) {
    eng::sdl::SoftRaster raster;
    // Covers no work at all, a single item, a few and a large number of them.
    for (int n : {0, 1, 7, 200}) {
        // The counters are atomic because the calls may come from several threads at once.
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(n));
        raster.forEach(n, [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); });
        int wrong = 0;
        // The counters are read right after forEach, which therefore must not return before its
        // last call has finished.
        for (auto& r : runs) wrong += r.load() != 1;
        EXPECT_EQ(wrong, 0) << n;
    }
    // And the filler still draws after it.
    std::vector<RasterVertex> v = {at(0, 0), at(200, 0), at(0, 200)};
    RasterCommand cmd;
    cmd.count = 3;
    std::vector<std::uint32_t> img(kW * kH);
    raster.draw(img.data(), kW, kH, kW * 4, kWhite, v, {cmd});
    EXPECT_NE(img[10 * kW + 10], kWhite);
}

}  // namespace
