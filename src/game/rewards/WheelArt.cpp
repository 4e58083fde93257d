// The disc is painted per pixel from its polar angle: segment i is centred
// i x 45 degrees clockwise from the top, where the pointer reads it once the
// disc has turned i x 45 degrees the other way.
#include "game/rewards/WheelArt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/render/Procedural.h"

namespace game {

namespace {

using eng::Color;
using eng::PixelImage;
namespace gen = eng::gen;

constexpr float kPi = 3.14159265358979f;
// Picture sizes in pixels.
constexpr int kDiscSize = 320;
constexpr int kPointerSize = 96;
// Shares of the disc's radius: the rim's inner edge, the pegs' circle and size, the hub.
constexpr float kRimInner = 0.88f;
constexpr float kPegCircle = 0.94f;
constexpr float kPegRadius = 0.035f;
constexpr float kHub = 0.15f;

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Over `under` with coverage `cover` (0 ... 1).
void over(std::uint32_t& px, Color c, float cover) {
    if (cover <= 0) return;
    const Color under = gen::unpackColor(px);
    const float a = c.a * std::min(cover, 1.0f);
    const float outA = a + under.a * (1 - a);
    auto m = [&](float top, float bottom) { return outA > 0 ? (top * a + bottom * under.a * (1 - a)) / outA : 0.0f; };
    px = gen::packColor({m(c.r, under.r), m(c.g, under.g), m(c.b, under.b), outA});
}

PixelImage disc(int size) {
    // Two warm and two cool colours in turn, as a fairground wheel.
    const Color segments[] = {Color::rgb(0xff4d9d), Color::rgb(0xffd23f), Color::rgb(0x4cc9f0), Color::rgb(0xff8c42),
                              Color::rgb(0x7b6cf6), Color::rgb(0xffd23f), Color::rgb(0x2ecc71), Color::rgb(0xff8c42)};
    const Color rim = Color::rgb(0x8a4b00), rimLight = Color::rgb(0xffb703), peg = Color::rgb(0xfff7ea);
    const Color line = Color::rgb(0xfff7ea), hub = Color::rgb(0x1c1433);
    PixelImage img = gen::solid(size, size, Color{0, 0, 0, 0});
    const float c = static_cast<float>(size) * 0.5f, r = c - 1.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
            const float d = std::hypot(dx, dy);
            const float edge = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (edge <= 0) continue;
            std::uint32_t& px = img.pixels[static_cast<std::size_t>(y * size + x)];
            // Clockwise from the top, image rows going down.
            float deg = std::atan2(dx, -dy) * 180.0f / kPi;
            if (deg < 0) deg += 360.0f;
            const int seg = static_cast<int>(std::floor((deg + 22.5f) / 45.0f)) % 8;
            const float shade = 1.0f - 0.18f * (d / r);
            Color fill = segments[seg];
            fill = {fill.r * shade, fill.g * shade, fill.b * shade, 1};
            over(px, fill, edge);
            // The white lines between segments, a little over a pixel wide.
            const float off = std::fmod(deg + 22.5f, 45.0f);
            const float toLine = std::min(off, 45.0f - off) * kPi / 180.0f * d;
            over(px, line, std::clamp(1.6f - toLine, 0.0f, 1.0f) * (d > r * kHub ? 1.0f : 0.0f));
            // The rim, lit from above.
            if (d > r * kRimInner)
                over(px, mix(rim, rimLight, 0.5f - 0.5f * dy / r), std::min(edge, d - r * kRimInner));
            // Pegs on the rim between the segments.
            const float pegDeg = std::round((deg - 22.5f) / 45.0f) * 45.0f + 22.5f;
            const float pa = pegDeg * kPi / 180.0f;
            const float px0 = std::sin(pa) * r * kPegCircle, py0 = -std::cos(pa) * r * kPegCircle;
            const float toPeg = std::hypot(dx - px0, dy - py0) - r * kPegRadius;
            over(px, peg, std::clamp(0.5f - toPeg, 0.0f, 1.0f));
            // The hub.
            over(px, hub, std::clamp(r * kHub - d + 0.5f, 0.0f, 1.0f));
            over(px, rimLight, std::clamp(r * kHub * 0.55f - d + 0.5f, 0.0f, 1.0f));
        }
    return img;
}

// A downward pointer: a red drop with a white rim.
PixelImage pointer(int size) {
    PixelImage img = gen::solid(size, size, Color{0, 0, 0, 0});
    const float s = static_cast<float>(size);
    const float cx = s * 0.5f, cy = s * 0.36f, rad = s * 0.3f, tipY = s * 0.96f;
    auto dist = [&](float x, float y) {
        const float dc = std::hypot(x - cx, y - cy) - rad;
        // The point: a triangle from the circle's sides down to the tip.
        const float t = std::clamp((y - cy) / (tipY - cy), 0.0f, 1.0f);
        const float half = rad * (1.0f - t);
        const float dt = y < cy ? 1e9f : std::max(std::fabs(x - cx) - half, y - tipY) * 0.85f;
        return std::min(dc, dt);
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = dist(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            std::uint32_t& px = img.pixels[static_cast<std::size_t>(y * size + x)];
            over(px, Color::rgb(0xfff7ea), std::clamp(0.5f - d, 0.0f, 1.0f));
            over(px, Color::rgb(0xe63946), std::clamp(0.5f - (d + s * 0.06f), 0.0f, 1.0f));
            over(px, Color::rgb(0xffffff, 0.55f),
                 std::clamp(0.5f - (std::hypot(static_cast<float>(x) - cx + rad * 0.35f,
                                               static_cast<float>(y) - cy + rad * 0.35f) -
                                    rad * 0.22f),
                            0.0f, 1.0f));
        }
    return img;
}

}  // namespace

void WheelArt::awake() {
    eng::Resources& res = eng::Runtime::get().resources();
    res.registerImage("wheel/disc", disc(kDiscSize));
    res.registerImage("wheel/pointer", pointer(kPointerSize));
}

}  // namespace game
