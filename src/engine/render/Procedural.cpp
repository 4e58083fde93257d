/*
 * Builds images in memory, pixel by pixel. Most generators allocate through blank and give
 * forEachPixel a function from a pixel's centre to a Color, which packColor clamps and packs.
 * Shapes turn a distance to their outline into coverage and multiply it into the alpha, which is
 * what smooths their edges. shadeBottom, drawOver and stroke instead change an existing image,
 * unpacking and repacking pixels, so each pass rounds to 8 bits again.
 */
#include "engine/render/Procedural.h"

#include <algorithm>
#include <cmath>

namespace eng::gen {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Sizes below 1 become 1, so callers can divide by the width or height. Pixels start at 0, which
// is transparent black.
PixelImage blank(int w, int h) {
    PixelImage img;
    img.width = std::max(1, w);
    img.height = std::max(1, h);
    img.pixels.assign(static_cast<std::size_t>(img.width) * img.height, 0u);
    return img;
}

Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Scales the alpha instead of replacing it, so a translucent fill stays translucent.
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// Signed distance from p to a rounded box centred at the origin with half
// size (hx, hy) and corner radius r; negative inside.
float roundedBoxDistance(float px, float py, float hx, float hy, float r) {
    // q is measured from the centre of the corner's arc. With half size 32 and radius 16, the
    // point (32, 0) gives q = (16, -16) and distance 16 + 0 - 16 = 0, on the edge; the origin
    // gives 0 - 16 - 16 = -32.
    float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// f receives pixel centres, so the first pixel is (0.5, 0.5), and may return channels outside
// 0..1.
template <class F>
void forEachPixel(PixelImage& img, F f) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.pixels[static_cast<std::size_t>(y) * img.width + x] =
                packColor(f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

}  // namespace

std::uint32_t packColor(Color c) {
    // Halves round up, as lround does for these non-negative values; the sum is
    // exact in double, so this is lround without the library call (start-up packs
    // millions of pixels). NaN stays 0.
    auto ch = [](float v) {
        const float x = clamp01(v) * 255.0f;
        // For example 0.5 becomes 127.5 and packs as 128.
        return x >= 0.0f ? static_cast<std::uint32_t>(static_cast<double>(x) + 0.5) : 0u;
    };
    return (ch(c.a) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

Color unpackColor(std::uint32_t p) {
    return {((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f, (p >> 24) / 255.0f};
}

PixelImage solid(int w, int h, Color c) {
    PixelImage img = blank(w, h);
    std::fill(img.pixels.begin(), img.pixels.end(), packColor(c));
    return img;
}

PixelImage verticalGradient(int w, int h, Color top, Color bottom) {
    PixelImage img = blank(w, h);
    float H = static_cast<float>(img.height);
    // y - 0.5 is the row index, so the first and last rows get the exact end colours: 4 rows give
    // t = 0, 1/3, 2/3, 1. A single row takes the top colour.
    forEachPixel(img, [&](float, float y) { return mix(top, bottom, H > 1 ? (y - 0.5f) / (H - 1) : 0); });
    return img;
}

PixelImage horizontalGradient(int w, int h, Color left, Color right) {
    PixelImage img = blank(w, h);
    float W = static_cast<float>(img.width);
    forEachPixel(img, [&](float x, float) { return mix(left, right, W > 1 ? (x - 0.5f) / (W - 1) : 0); });
    return img;
}

PixelImage stripes(int w, int h, Color a, Color b, int stripe, float angleDegrees) {
    PixelImage img = blank(w, h);
    float s = static_cast<float>(std::max(1, stripe));
    float ca = std::cos(angleDegrees * kDeg2Rad), sa = std::sin(angleDegrees * kDeg2Rad);
    forEachPixel(img, [&](float x, float y) {
        // u is the position across the bands, and the pattern repeats every 2 * s along it.
        float u = x * ca + y * sa;
        float m = std::fmod(u, 2 * s);
        // fmod keeps the sign of u, which a tilt can make negative; this brings m into one period.
        if (m < 0) m += 2 * s;
        // How much of the pixel's footprint [m - 0.5, m + 0.5] lies in a band of a.
        auto overlap = [m](float lo, float hi) { return clamp01(std::min(m + 0.5f, hi) - std::max(m - 0.5f, lo)); };
        // A footprint can reach into the next period, whose first band is a again. With s = 4 and
        // m = 7.75 it spans 7.25 to 8.25, so a quarter of the pixel is a.
        float inA = overlap(0, s) + overlap(2 * s, 3 * s) + overlap(-2 * s, -s);
        return mix(b, a, inA);
    });
    return img;
}

PixelImage checker(int w, int h, Color a, Color b, int cell) {
    PixelImage img = blank(w, h);
    // At least 1, because the cell size is a divisor. The top-left cell is a, and the parity of
    // column plus row decides the others.
    int c = std::max(1, cell);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.pixels[static_cast<std::size_t>(y) * img.width + x] = packColor(((x / c + y / c) & 1) ? b : a);
    return img;
}

PixelImage dots(int w, int h, Color background, Color dot, int spacing, float radius, bool staggered) {
    PixelImage img = blank(w, h);
    float sp = static_cast<float>(std::max(2, spacing));
    forEachPixel(img, [&](float x, float y) {
        int row = static_cast<int>(std::floor(y / sp));
        float ox = (staggered && (row & 1)) ? sp * 0.5f : 0.0f;
        // Centre of the dot in this pixel's cell. With sp = 8 in a shifted row, x = 3.5 gives
        // floor(-0.5 / 8) = -1 and a centre at -4 + 4 = 0. Only this one dot is measured, so a
        // radius beyond half the spacing is cut at the cell's border.
        float cx = (std::floor((x - ox) / sp) + 0.5f) * sp + ox;
        float cy = (static_cast<float>(row) + 0.5f) * sp;
        float d = std::hypot(x - cx, y - cy) - radius;
        // Coverage falls from 1 to 0 over one pixel and is one half on the outline.
        return mix(background, dot, clamp01(0.5f - d));
    });
    return img;
}

PixelImage noise(int w, int h, Color base, float amount, std::uint32_t seed) {
    PixelImage img = blank(w, h);
    // The shifts and xors below would keep a zero state at zero for ever, so seed 0 gives the same
    // grain as seed 1.
    std::uint32_t s = seed ? seed : 1;
    for (auto& p : img.pixels) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The top 24 bits fit a float exactly; n lies within plus or minus amount. Half of it goes
        // equally to the three colour channels, so amount 0.2 shifts each by at most 0.1.
        float n = (static_cast<float>(s >> 8) / static_cast<float>(1u << 24) - 0.5f) * 2.0f * amount;
        p = packColor({base.r + n * 0.5f, base.g + n * 0.5f, base.b + n * 0.5f, base.a});
    }
    return img;
}

PixelImage roundedRect(int w, int h, float radius, Color fill, float border, Color borderColor) {
    PixelImage img = blank(w, h);
    float hx = img.width * 0.5f, hy = img.height * 0.5f;
    // A radius over half the shorter side would leave no straight edge to round, so it is limited
    // there; circle passes exactly that limit.
    float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    forEachPixel(img, [&](float x, float y) {
        float d = roundedBoxDistance(x - hx, y - hy, hx, hy, r);
        float cover = clamp01(0.5f - d);
        Color c = fill;
        // The border blends in around depth border. With border 2 the colour is pure fill up to d
        // = -2.5, half and half at -2, and pure border from -1.5.
        if (border > 0) c = mix(fill, borderColor, clamp01(d + border + 0.5f));
        return withAlpha(c, cover);
    });
    return img;
}

PixelImage circle(int diameter, Color fill, float border, Color borderColor) {
    return roundedRect(diameter, diameter, diameter * 0.5f, fill, border, borderColor);
}

PixelImage ring(int diameter, float thickness, Color c) {
    PixelImage img = blank(diameter, diameter);
    float R = img.width * 0.5f;
    forEachPixel(img, [&](float x, float y) {
        float d = std::hypot(x - R, y - R);
        // With R = 32 and thickness 6, both terms are 1 at distance 29, outer is one half at 32
        // and inner is one half at 26.
        float outer = clamp01(R - d + 0.5f), inner = clamp01(d - (R - thickness) + 0.5f);
        return withAlpha(c, std::min(outer, inner));
    });
    return img;
}

PixelImage softDot(int diameter, Color c) {
    PixelImage img = blank(diameter, diameter);
    float R = img.width * 0.5f;
    forEachPixel(img, [&](float x, float y) {
        float t = clamp01(1.0f - std::hypot(x - R, y - R) / R);
        // A smoothstep, flat at both ends, so neither the centre nor the rim shows a crease.
        // Halfway out it gives 0.5.
        return withAlpha(c, t * t * (3 - 2 * t));
    });
    return img;
}

PixelImage star(int size, int points, float innerRatio, Color fill) {
    PixelImage img = blank(size, size);
    int n = std::max(3, points);
    float R = img.width * 0.5f, r = R * std::clamp(innerRatio, 0.05f, 1.0f);
    // Coverage by 4x4 supersampling of the star polygon's inside test.
    auto inside = [&](float px, float py) {
        float a = std::atan2(px, -py);  // 0 at the top, clockwise
        float d = std::hypot(px, py);
        float sector = 2 * kPi / n;
        // atan2 returns negative angles on the left half; the added full turn keeps fmod's result
        // from going negative.
        float t = std::fmod(a + 2 * kPi, sector) / sector;  // 0..1 across one spike
        float f = std::fabs(t - 0.5f) * 2;                  // 1 at a tip, 0 between tips
        // Radius of the outline at this angle, between inner and outer points.
        float edge = r + (R - r) * f;
        return d <= edge;
    };
    forEachPixel(img, [&](float x, float y) {
        int hits = 0;
        // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in each direction, giving alpha in
        // steps of 1/16.
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                hits += inside(x - 0.5f + (i + 0.5f) / 4 - R, y - 0.5f + (j + 0.5f) / 4 - R) ? 1 : 0;
        return withAlpha(fill, hits / 16.0f);
    });
    return img;
}

void shadeBottom(PixelImage& img, float amount) {
    for (int y = 0; y < img.height; ++y) {
        float t = img.height > 1 ? static_cast<float>(y) / (img.height - 1) : 0;
        // The shade grows with the square of the height: amount 0.4 darkens by 0.1 halfway down
        // and by 0.4 in the last row.
        float k = 1.0f - amount * t * t;
        for (int x = 0; x < img.width; ++x) {
            auto& p = img.pixels[static_cast<std::size_t>(y) * img.width + x];
            Color c = unpackColor(p);
            p = packColor({c.r * k, c.g * k, c.b * k, c.a});
        }
    }
}

void drawOver(PixelImage& dst, const PixelImage& src, int ox, int oy) {
    for (int y = 0; y < src.height; ++y) {
        int dy = y + oy;
        if (dy < 0 || dy >= dst.height) continue;
        for (int x = 0; x < src.width; ++x) {
            int dx = x + ox;
            if (dx < 0 || dx >= dst.width) continue;
            Color s = unpackColor(src.pixels[static_cast<std::size_t>(y) * src.width + x]);
            auto& dp = dst.pixels[static_cast<std::size_t>(dy) * dst.width + dx];
            Color d = unpackColor(dp);
            // Stored colours are not multiplied by their alpha, so the weighted sum is divided by
            // the combined alpha. Half-opaque over half-opaque gives a = 0.75, with weights 2/3
            // for src and 1/3 for dst.
            float a = s.a + d.a * (1 - s.a);
            // Both pixels are fully transparent here, and the division below would be by zero.
            if (a <= 0) {
                dp = 0;
                continue;
            }
            dp = packColor({(s.r * s.a + d.r * d.a * (1 - s.a)) / a, (s.g * s.a + d.g * d.a * (1 - s.a)) / a,
                            (s.b * s.a + d.b * d.a * (1 - s.a)) / a, a});
        }
    }
    ++dst.version;
}

void registerStandardImages(Resources& res) {
    const Color white{1, 1, 1, 1};
    res.registerImage("ui/rounded", roundedRect(64, 64, 16, white));
    res.registerImage("ui/circle", circle(64, white));
    res.registerImage("ui/ring", ring(64, 6, white));
    res.registerImage("fx/dot", softDot(32, white));
    res.registerImage("fx/star", star(48, 5, 0.45f, white));
    PixelImage sparkle = star(48, 4, 0.18f, white);
    // The glow must be blended in before the image is moved into the resources.
    drawOver(sparkle, softDot(48, {1, 1, 1, 0.6f}), 0, 0);
    res.registerImage("fx/sparkle", std::move(sparkle));
    res.registerImage("tex/white", solid(4, 4, white));
}

void stroke(PixelImage& img, float x0, float y0, float x1, float y1, float width, Color c) {
    // The lower bound keeps a zero-length line from dividing by zero; it is drawn as a round dot.
    const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Clamping to the segment makes pixels past an end measure to the end point, which
            // rounds the caps.
            const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f);
            const float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
            // With width 4, coverage is full up to distance 1.5, half at 2 and none from 2.5.
            const float a = std::clamp(width * 0.5f - std::sqrt(ex * ex + ey * ey) + 0.5f, 0.0f, 1.0f) * c.a;
            // Past this test out is at least a, so the division is by a positive number.
            if (a <= 0) continue;
            auto& p = img.pixels[static_cast<std::size_t>(y) * img.width + x];
            const Color d = unpackColor(p);
            const float out = a + d.a * (1 - a);
            p = packColor({(c.r * a + d.r * d.a * (1 - a)) / out, (c.g * a + d.g * d.a * (1 - a)) / out,
                           (c.b * a + d.b * d.a * (1 - a)) / out, out});
        }
}

}  // namespace eng::gen
