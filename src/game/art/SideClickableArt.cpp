// The cockroach seen from above (its shell, one leg, one feeler, each moved on
// its own) and the rubber sandal that swats it, in the game's outlined style.
#include <algorithm>
#include <cmath>

#include "engine/Resources.h"
#include "engine/render/Procedural.h"
#include "game/art/GameArt.h"

namespace game {

namespace {

namespace gen = eng::gen;
using eng::Color;
using eng::PixelImage;

const Color kInk = Color::rgb(0x2b2340);

// Lays colour c with coverage a over one pixel.
void blend(PixelImage& img, int x, int y, Color c, float a) {
    a = std::clamp(a, 0.0f, 1.0f) * c.a;
    if (a <= 0) return;
    auto& p = img.pixels[static_cast<std::size_t>(y) * img.width + x];
    const Color d = gen::unpackColor(p);
    const float out = a + d.a * (1 - a);
    p = gen::packColor({(c.r * a + d.r * d.a * (1 - a)) / out, (c.g * a + d.g * d.a * (1 - a)) / out,
                        (c.b * a + d.b * d.a * (1 - a)) / out, out});
}

// Fills from a signed distance (pixels, negative inside): an outline of `rim` pixels in kInk.
template <class Distance>
void fillShape(PixelImage& img, Distance dist, Color fill, float rim) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float d = dist(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (d > 1) continue;
            blend(img, x, y, d > -rim ? kInk : fill, 0.5f - d);
            if (rim > 0 && d <= -rim) continue;
            // Soften the inner edge of the outline.
            if (rim > 0 && d > -rim - 1 && d <= -rim + 1) blend(img, x, y, fill, (-rim - d + 1) * 0.5f);
        }
    ++img.version;
}

// Approximate distance to an ellipse, good enough for outlines a few pixels wide.
auto ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        const float u = (x - cx) / rx, v = (y - cy) / ry;
        return (std::sqrt(u * u + v * v) - 1.0f) * std::min(rx, ry);
    };
}

// A round-capped stroke through the points, `width` pixels wide.
void polyline(PixelImage& img, const float* pts, int n, float width, Color c) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float best = 1e9f;
            for (int i = 0; i + 1 < n; ++i) {
                const float x0 = pts[2 * i], y0 = pts[2 * i + 1], x1 = pts[2 * i + 2], y1 = pts[2 * i + 3];
                const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f);
                const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f);
                best = std::min(best, std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)));
            }
            blend(img, x, y, c, width * 0.5f - best + 0.5f);
        }
    ++img.version;
}

// The shell from above, head up: wings split down the middle, a tan shield, a small head with eyes.
PixelImage kecoaBody() {
    PixelImage img = gen::solid(64, 104, Color{0, 0, 0, 0});
    const Color wing = Color::rgb(0x8a4b2a), shield = Color::rgb(0xc68642), head = Color::rgb(0x5a3220);
    fillShape(img, ellipse(32, 62, 23, 38), wing, 3);
    const float split[] = {32, 38, 32, 98};
    polyline(img, split, 2, 2.5f, kInk);
    fillShape(img, ellipse(23, 56, 5, 18), Color{1, 1, 1, 0.28f}, 0);
    fillShape(img, ellipse(32, 31, 19, 12), shield, 3);
    fillShape(img, ellipse(28, 28, 6, 3), Color{1, 1, 1, 0.35f}, 0);
    fillShape(img, ellipse(32, 15, 11, 8), head, 3);
    for (float ex : {27.0f, 37.0f}) {
        fillShape(img, ellipse(ex, 12, 3.6f, 3.6f), Color{1, 1, 1, 1}, 0);
        fillShape(img, ellipse(ex, 11.5f, 1.6f, 1.6f), kInk, 0);
    }
    return img;
}

// One leg, from the hip at the left edge outwards, bent at the knee.
PixelImage kecoaLeg() {
    PixelImage img = gen::solid(44, 16, Color{0, 0, 0, 0});
    const float pts[] = {3, 8, 22, 4, 40, 11};
    polyline(img, pts, 3, 4.5f, Color::rgb(0x3b2416));
    return img;
}

// One feeler, from the head at the bottom edge, curving up and outwards.
PixelImage kecoaAntenna() {
    PixelImage img = gen::solid(20, 56, Color{0, 0, 0, 0});
    const float pts[] = {16, 54, 13, 38, 9, 22, 4, 4};
    polyline(img, pts, 4, 3, Color::rgb(0x3b2416));
    return img;
}

// A flip-flop from above, toe up: a pale sole with a blue edge and the blue V strap.
PixelImage sandal() {
    PixelImage img = gen::solid(76, 132, Color{0, 0, 0, 0});
    const Color edge = Color::rgb(0x1d6fd8), sole = Color::rgb(0xf4f1ea), strap = Color::rgb(0x1d6fd8);
    // The sole: a stroke from the toe to the heel whose radius narrows towards the heel.
    auto soleDist = [](float inset) {
        return [inset](float x, float y) {
            const float x0 = 38, y0 = 36, y1 = 100;
            const float t = std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f);
            const float r = 32.0f - 8.0f * t - inset;
            return std::hypot(x - x0, y - (y0 + t * (y1 - y0))) - r;
        };
    };
    fillShape(img, soleDist(0), edge, 3);
    fillShape(img, soleDist(6), sole, 0);
    // Tread marks across the heel.
    for (float ty : {92.0f, 102.0f, 112.0f}) {
        const float tread[] = {26, ty, 50, ty};
        polyline(img, tread, 2, 2, Color::rgb(0xd8d2c4));
    }
    const float left[] = {38, 26, 12, 66};
    const float right[] = {38, 26, 64, 66};
    polyline(img, left, 2, 12, kInk);
    polyline(img, right, 2, 12, kInk);
    polyline(img, left, 2, 7, strap);
    polyline(img, right, 2, 7, strap);
    fillShape(img, ellipse(38, 26, 6, 6), Color::rgb(0x4cc9f0), 2.5f);
    return img;
}

}  // namespace

void registerSideClickableArt(eng::Resources& res) {
    res.registerImage("art/kecoaBody", kecoaBody());
    res.registerImage("art/kecoaLeg", kecoaLeg());
    res.registerImage("art/kecoaAntenna", kecoaAntenna());
    res.registerImage("art/sandal", sandal());
}

}  // namespace game
