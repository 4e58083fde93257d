/*
 * Draws the game's pictures in code and stores them under "art/" names in the engine's resources.
 * Small colour and painting helpers feed the functions that each build one image and return it by
 * value; registerAll() then calls these with fixed sizes and palettes and hands over the results.
 * awake() starts this unless the art is already present. The functions that take a level, type or
 * variant index fixed tables with it unchecked, so the loops in registerAll() must stay within the
 * table sizes.
 */
#include "game/art/GameArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/render/Procedural.h"

namespace game {

namespace gen = eng::gen;
using eng::Color;
using eng::PixelImage;

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Linear blend of all four channels, alpha included: t = 0 gives a, t = 1 gives b. t is not
// clamped, so the caller keeps it in that range.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Scales the colour and leaves alpha alone, so a shaded shape keeps its outline; k below 1
// darkens.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Starts fully transparent, so that whatever paint() or drawOver() does not touch stays
// see-through.
PixelImage blank(int w, int h) { return gen::solid(w, h, Color{0, 0, 0, 0}); }

// Fills every pixel from a coverage function of the pixel centre: the colour
// that f returns is laid over what is there.
template <class F>
void paint(PixelImage& img, F f) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Sampling at pixel centres keeps shapes symmetric: in a 64 pixel image with its
            // centre at 32, pixels 31 and 32 are sampled at 31.5 and 32.5, equally far from it.
            Color s = f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Besides saving work, this keeps the division below valid: over a transparent pixel,
            // a source alpha of 0 would make a zero too.
            if (s.a <= 0) continue;
            auto& p = img.pixels[static_cast<std::size_t>(y) * img.width + x];
            Color d = gen::unpackColor(p);
            // Source-over blending with colours not premultiplied, hence the division by the
            // resulting alpha. Half-opaque over half-opaque gives a = 0.5 + 0.5 * 0.5 = 0.75, of
            // which the new colour weighs 0.5 / 0.75, two thirds, and the old one a third.
            float a = s.a + d.a * (1 - s.a);
            p = gen::packColor({(s.r * s.a + d.r * d.a * (1 - s.a)) / a, (s.g * s.a + d.g * d.a * (1 - s.a)) / a,
                                (s.b * s.a + d.b * d.a * (1 - s.a)) / a, a});
        }
    ++img.version;
}

// Multiplies the colour's own alpha by a coverage clamped to 0..1. Callers often pass 0.5 - d with
// d a signed distance in pixels: d = -0.5 gives full cover, 0 gives half and 0.5 none, which makes
// an edge one pixel soft.
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * clamp01(a)}; }

// Signed distance to a heart of size s centred at the origin (y down), negative inside.
float heartDistance(float x, float y, float s) {
    // Two circles and a triangle, unioned: cheap and good enough for icons.
    float r = s * 0.27f;
    // For s = 100 the lobes are circles of radius 27 around (-22, -12) and (22, -12); the radius
    // exceeds 22, so they overlap in the middle.
    float d1 = std::hypot(x + s * 0.22f, y + s * 0.12f) - r;
    float d2 = std::hypot(x - s * 0.22f, y + s * 0.12f) - r;
    // Triangle pointing down: inside when below the two lobes' tangents.
    float ty = y - s * 0.40f;                        // tip
    // Not a true distance: the factors have a combined length of about 1.23, so the value grows
    // faster than pixels do and the slanted edges come out a little sharper than the lobes. For s
    // = 100 the side is at |x| = 32.8 when y = 0.
    float side = std::fabs(x) * 0.95f + ty * 0.78f;  // > 0 outside the slanted sides
    float top = -(y + s * 0.02f);                    // triangle's top edge
    // The larger value intersects the two conditions, so a point must be below the top edge and
    // between the sides. The minimum that follows unites the triangle with the lobes.
    float d3 = std::max(side, top);
    return std::min({d1, d2, d3});
}

PixelImage heart(int size, Color fill, Color rim) {
    PixelImage img = blank(size, size);
    // The heart is made a little smaller than the image so the lobes are not cut off: at size 96,
    // s is 88.3 and they reach about 43 pixels from the centre, where 48 are available.
    float c = size * 0.5f, s = size * 0.92f;
    paint(img, [&](float x, float y) {
        float d = heartDistance(x - c, y - c - size * 0.02f, s);
        Color col = d > -size * 0.05f ? rim : fill;
        return withAlpha(col, 0.5f - d);
    });
    // A shine on the left lobe.
    paint(img, [&](float x, float y) {
        // Stretching x by 1.3 before measuring narrows the circle to an upright ellipse: at size
        // 96 it is about 5.2 pixels wide and 6.7 high from its centre.
        float d = std::hypot((x - c + size * 0.22f) * 1.3f, y - c + size * 0.16f) - size * 0.07f;
        return withAlpha(Color{1, 1, 1, 0.75f}, 0.5f - d);
    });
    return img;
}

// An eighth note (head, stem, flag) for the singer's particles.
PixelImage musicNote(int size, bool beamed) {
    // With beamed set, two heads, two stems and a joining beam are drawn in place of the single
    // note. All positions are fractions of the size, and each part is painted over the ones
    // before.
    PixelImage img = blank(size, size);
    Color ink{1, 1, 1, 1};
    float s = static_cast<float>(size);
    auto headAt = [&](float cx, float cy) {
        paint(img, [&](float x, float y) {
            float dx = (x - cx), dy = (y - cy);
            // Tilted ellipse.
            float u = dx * 0.87f + dy * 0.5f, v = -dx * 0.5f + dy * 0.87f;
            // The ellipse equation gives 0 on the outline and -1 at the centre, without a unit.
            // Multiplying by s * 0.1 below turns it roughly into pixels, so the soft edge stays
            // about one to one and a half pixels wide.
            float d = std::hypot(u / (s * 0.15f), v / (s * 0.105f)) - 1.0f;
            return withAlpha(ink, 0.5f - d * s * 0.1f);
        });
    };
    auto rect = [&](float x0, float y0, float x1, float y1) {
        paint(img, [&](float x, float y) {
            // The smallest distance to the four sides is positive inside. Adding 0.5 gives half
            // cover exactly on a side, as for the round shapes.
            float cover = clamp01(std::min({x - x0, x1 - x, y - y0, y1 - y}) + 0.5f);
            return withAlpha(ink, cover);
        });
    };
    if (!beamed) {
        headAt(s * 0.38f, s * 0.76f);
        rect(s * 0.49f, s * 0.14f, s * 0.56f, s * 0.74f);
        // Flag: a thick curve from the stem's top.
        paint(img, [&](float x, float y) {
            // t runs from 0 at the stem's top to 1 at half the image height. Outside that range
            // the lambda returns alpha 0, which paint() skips.
            float t = (y - s * 0.14f) / (s * 0.36f);
            if (t < 0 || t > 1) return Color{0, 0, 0, 0};
            // The curve leaves the stem's right edge, swings out furthest at t of about 0.65,
            // where the sine peaks, and comes part of the way back. Its half width shrinks to 40
            // percent: at size 64 from about 4.5 to 1.8 pixels.
            float cx = s * 0.56f + std::sin(t * 2.4f) * s * 0.2f;
            float w = s * 0.07f * (1.0f - t * 0.6f);
            return withAlpha(ink, w - std::fabs(x - cx) + 0.5f);
        });
    } else {
        headAt(s * 0.26f, s * 0.78f);
        headAt(s * 0.70f, s * 0.70f);
        rect(s * 0.37f, s * 0.2f, s * 0.43f, s * 0.76f);
        rect(s * 0.81f, s * 0.12f, s * 0.87f, s * 0.68f);
        paint(img, [&](float x, float y) {
            // t runs from the left edge of the first stem (0.37) to the right edge of the second
            // (0.87).
            float t = (x - s * 0.37f) / (s * 0.5f);
            if (t < 0 || t > 1) return Color{0, 0, 0, 0};
            // The beam rises by 0.08 of the size, just as the second stem starts 0.08 higher than
            // the first. The added 0.05 puts its middle below the stem tops, so its upper edge
            // nearly meets them; moving a stem means moving this line too.
            float cy = s * 0.2f - t * s * 0.08f + s * 0.05f;
            return withAlpha(ink, s * 0.055f - std::fabs(y - cy) + 0.5f);
        });
    }
    return img;
}

// A building front: a wall colour with rows of lit and dark windows.
PixelImage facade(Color wall, Color window, Color lit, std::uint32_t seed) {
    PixelImage img = gen::noise(128, 128, wall, 0.035f, seed);
    // Unsigned arithmetic wraps by definition, so a seed gives the same windows on every run.
    std::uint32_t s = seed * 2654435761u;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col) {
            s = s * 1664525u + 1013904223u;
            // The top four bits are used because the low bits of such a generator repeat quickly.
            // Of the values 0 to 15, six are divisible by 3 (0, 3, 6, 9, 12, 15), so roughly three
            // windows in eight are lit.
            Color c = (s >> 28) % 3 == 0 ? lit : window;
            PixelImage w = gen::roundedRect(18, 13, 3, c);
            // Columns start at 10, 40, 70 and 100; with windows 18 wide the last ends at 118,
            // leaving 10 pixels free on both sides. The sill drawn next starts one pixel below the
            // window: 8 + 13 = 21, sill at 22.
            gen::drawOver(img, w, 10 + col * 30, 8 + row * 20);
            gen::drawOver(img, gen::solid(18, 2, shade(wall, 0.8f)), 10 + col * 30, 22 + row * 20);
        }
    return img;
}

// A round coin face with a rim and a stamp in the middle.
PixelImage coinWith(const PixelImage& stamp, Color rim, Color face, Color edge) {
    PixelImage coin = gen::circle(96, rim, 7, edge);
    // An offset of 16 centres the 64 pixel face on the 96 pixel coin. The stamp is centred from
    // its own size, so a 44 pixel star goes to 26.
    gen::drawOver(coin, gen::circle(64, face), 16, 16);
    gen::drawOver(coin, stamp, 48 - stamp.width / 2, 48 - stamp.height / 2);
    // Painted last, so the highlight lies over the stamp as well as the face.
    paint(coin, [](float x, float y) {
        float d = std::hypot(x - 30, y - 28) - 9;
        return withAlpha(Color{1, 1, 1, 0.55f}, 0.5f - d);
    });
    return coin;
}

// Seat fabric of a level: a base colour with a woven pattern that gets richer.
PixelImage seatFabric(int level) {
    static const std::array<unsigned, 5> base = {0x2f8f9d, 0xe05a47, 0x6a4fb3, 0x2e9e5b, 0xc9354f};
    static const std::array<unsigned, 5> accent = {0x287c89, 0xf08a5d, 0xffc94a, 0xf6e27a, 0xffd166};
    // Level counts from 0 to 4 and is not checked. The default branch below therefore stands for
    // level 4, not for a fallback.
    Color a = Color::rgb(base[level]), b = Color::rgb(accent[level]);
    switch (level) {
        case 0: return gen::stripes(32, 32, a, shade(a, 0.88f), 4, 0);
        case 1: return gen::checker(32, 32, a, shade(a, 0.86f), 8);
        case 2: return gen::dots(32, 32, a, b, 16, 3.5f);
        case 3: return gen::stripes(32, 32, a, b, 4, 45);
        default: {
            PixelImage img = gen::dots(32, 32, a, b, 16, 4.5f);
            // The strip covers rows 14 to 17, the middle of the 32 pixel cloth.
            gen::drawOver(img, gen::stripes(32, 4, shade(b, 0.9f), b, 2, 0), 0, 14);
            return img;
        }
    }
}

PixelImage floorTiles(int level) {
    static const std::array<unsigned, 5> a = {0xcbb89a, 0xb9c6c9, 0xd9b38c, 0xc4d9b0, 0xe8d8f0};
    static const std::array<unsigned, 5> b = {0xbda986, 0xa3b2b6, 0xb7885c, 0xa7c490, 0xcbb4dc};
    // Level 2 swaps the checker for stripes. The checker's last argument is 16, halved to 8 for
    // level 4.
    if (level == 2) return gen::stripes(64, 64, Color::rgb(a[2]), Color::rgb(b[2]), 8, 90);
    return gen::checker(64, 64, Color::rgb(a[level]), Color::rgb(b[level]), 16 - (level == 4 ? 8 : 0));
}

PixelImage wallPanel(int level) {
    static const std::array<unsigned, 5> a = {0xf2e2c4, 0xd7ecf5, 0xfde1e7, 0xe3f4da, 0xfff3c9};
    static const std::array<unsigned, 5> b = {0xe7d3b0, 0xbcdcea, 0xf7c1cf, 0xc8e6b9, 0xf9dd8c};
    // Both tables are read before the switch, so level must be 0 to 4 for every branch.
    Color ca = Color::rgb(a[level]), cb = Color::rgb(b[level]);
    switch (level) {
        case 0: return gen::stripes(64, 64, ca, cb, 16, 0);
        case 1: return gen::stripes(64, 64, ca, cb, 8, 90);
        case 2: return gen::dots(64, 64, ca, cb, 16, 4);
        case 3: return gen::checker(64, 64, ca, cb, 16);
        default: return gen::stripes(64, 64, ca, cb, 8, 45);
    }
}

PixelImage curtain(int level) {
    static const std::array<unsigned, 5> a = {0xd64550, 0x3f7cc9, 0x8e44ad, 0x1f9e89, 0xe0a800};
    Color c = Color::rgb(a[level]);
    PixelImage img = gen::stripes(64, 64, c, shade(c, 0.78f), 6, 0);
    // From level 2 on a gold band fills the lowest 8 rows, 56 to 63.
    if (level >= 2) gen::drawOver(img, gen::solid(64, 8, Color::rgb(0xffd166)), 0, 56);
    return img;
}

// Clothes of the passengers: a pattern per type and look variant.
PixelImage clothes(int type, int variant) {
    // Types 0 to 3 have a case of their own and 4 lands in default. The order must match the type
    // names in registerAll(), and variant must be 0 to 3 for all of them.
    switch (type) {
        case 0: {  // student: white shirt, coloured school trousers come from the mesh; collar stripe
            static const std::array<unsigned, 4> tie = {0x9b2d30, 0x2b4c8c, 0x3b7d3a, 0x6a3d9a};
            PixelImage img = gen::solid(64, 64, Color::rgb(0xfafafa));
            gen::drawOver(img, gen::solid(8, 40, Color::rgb(tie[variant])), 28, 0);
            gen::drawOver(img, gen::roundedRect(14, 12, 3, Color::rgb(0x3a4a8a)), 8, 22);
            return img;
        }
        case 1: {  // office worker: a shirt of fine stripes with a tie
            static const std::array<unsigned, 4> shirt = {0xdfe9f7, 0xf7e3e3, 0xe6f2e0, 0xf5ecd0};
            static const std::array<unsigned, 4> tie = {0xd1343a, 0x25386e, 0xe2a400, 0x2a9d8f};
            Color s = Color::rgb(shirt[variant]);
            PixelImage img = gen::stripes(64, 64, s, shade(s, 0.9f), 3, 0);
            PixelImage t = gen::roundedRect(10, 46, 4, Color::rgb(tie[variant]));
            // The tie is 10 wide, so x = 27 puts its middle at 32, the centre of the shirt.
            gen::drawOver(img, t, 27, 4);
            return img;
        }
        case 2: {  // grandmother: batik, flowers on a warm ground
            static const std::array<unsigned, 4> ground = {0x8a4b2a, 0x2d5a7b, 0x6b2d5c, 0x2f6b3a};
            static const std::array<unsigned, 4> flower = {0xf2c572, 0xf4e3b2, 0xf9b4c8, 0xf7d774};
            Color g = Color::rgb(ground[variant]), f = Color::rgb(flower[variant]);
            PixelImage img = gen::dots(64, 64, g, f, 16, 5.0f);
            // Smaller dots in the ground colour at the same spacing of 16 give the flowers a
            // centre. The transparent background lets the first layer show between them.
            gen::drawOver(img, gen::dots(64, 64, Color{0, 0, 0, 0}, g, 16, 2.0f), 0, 0);
            return img;
        }
        case 3: {  // street vendor: a bold striped shirt
            static const std::array<unsigned, 4> a = {0xf28c28, 0x2a9d8f, 0xe63946, 0x457b9d};
            return gen::stripes(64, 64, Color::rgb(a[variant]), Color::rgb(0xfff3d6), 7, 90);
        }
        default: {  // tourist: a flowered holiday shirt
            static const std::array<unsigned, 4> a = {0x1fb5c9, 0xff6f91, 0x7bc950, 0xffb703};
            static const std::array<unsigned, 4> f = {0xfff275, 0xffffff, 0xff9f1c, 0xe63946};
            PixelImage img = gen::dots(64, 64, Color::rgb(a[variant]), Color::rgb(f[variant]), 21, 6.0f);
            // Again two layers of dots; the spacing of 21 has to be the same in both for the white
            // centres to sit on the flowers.
            gen::drawOver(img, gen::dots(64, 64, Color{0, 0, 0, 0}, Color::rgb(0xffffff), 21, 2.2f), 0, 0);
            return img;
        }
    }
}

// A speech balloon: a rounded body with a tail at the bottom middle.
PixelImage balloon(int w, int h) {
    PixelImage img = blank(w, h);
    // The tail gets the lowest fifth: at a height of 120 the body is 96 high and 24 rows remain.
    int bodyH = h - h / 5;
    Color ink = Color::rgb(0x3b2f63), paper{1, 1, 1, 1};
    gen::drawOver(img, gen::roundedRect(w, bodyH, bodyH * 0.45f, paper, 4, ink), 0, 0);
    float cx = w * 0.5f;
    paint(img, [&](float x, float y) {
        // The tail starts 6 pixels inside the body, so it paints over the 4 pixel outline there
        // and the two shapes join without a line between them.
        if (y < bodyH - 6) return Color{0, 0, 0, 0};
        float t = (y - (bodyH - 6)) / static_cast<float>(h - bodyH + 6);  // 0 at the body, 1 at the tip
        float half = (1 - t) * w * 0.09f;
        // The tail's centre moves left as t grows, by up to 0.06 of the width, while its half
        // width falls from 0.09 of the width to 0. For a width of 192 that is a lean of 11.5
        // pixels and a half width of 17.3 at the top.
        float d = std::fabs(x - cx + t * w * 0.06f) - half;
        // The side outline starts only near the body's lower edge; above that the tail is plain
        // paper, which keeps the balloon open.
        Color c = d > -4 && t < 0.97f && y > bodyH - 2 ? ink : paper;
        if (t >= 0.92f) c = ink;
        return withAlpha(c, 0.5f - d);
    });
    return img;
}

// Rays from the centre, for the fever banner.
PixelImage sunburst(int size, Color a, Color b, int rays) {
    PixelImage img = blank(size, size);
    float c = size * 0.5f;
    paint(img, [&](float x, float y) {
        float ang = std::atan2(y - c, x - c);
        float r = std::hypot(x - c, y - c) / c;
        // Maps the angle from -pi..pi to 0..rays and keeps the fraction, so each ray is a pair of
        // bands, the first half in a, the second in b. With 18 rays a band spans 10 degrees.
        float t = std::fmod((ang + 3.14159265f) / (2 * 3.14159265f) * rays, 1.0f);
        Color col = t < 0.5f ? a : b;
        // Full strength up to two thirds of the radius, then a linear fade to nothing at the rim.
        // In the corners r exceeds 1 and the negative value is clamped to 0.
        return withAlpha(col, (1.0f - r) * 3.0f);
    });
    return img;
}

PixelImage discoTiles() {
    PixelImage img = gen::checker(32, 32, Color::rgb(0xe8eef7), Color::rgb(0x9fb1cc), 4);
    gen::drawOver(img, gen::softDot(12, Color{1, 1, 1, 0.9f}), 6, 5);
    return img;
}

PixelImage rainbowGauge(int w, int h) {
    // This shape supplies the alpha; the loop replaces its colour and keeps c.a, so the rounded
    // ends stay smooth.
    PixelImage img = gen::roundedRect(w, h, h * 0.5f, Color{1, 1, 1, 1});
    static const std::array<unsigned, 4> stops = {0xffd166, 0xff9f1c, 0xff4d6d, 0xc74bff};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto& p = img.pixels[static_cast<std::size_t>(y) * w + x];
            Color c = gen::unpackColor(p);
            if (c.a <= 0) continue;
            // Four stops make three spans, so t runs from 0 to 3 across the width; w must be above
            // 1 for the division.
            float t = static_cast<float>(x) / static_cast<float>(w - 1) * 3.0f;
            // The cap at 2 matters in the last column: t is 3 there, and stops[i + 1] would lie
            // past the table. With i = 2 the blend factor becomes 1, exactly the last stop.
            int i = std::min(2, static_cast<int>(t));
            Color g = mix(Color::rgb(stops[i]), Color::rgb(stops[i + 1]), t - i);
            float hi = y < h * 0.35f ? 0.25f : 0.0f;  // a glossy top band
            g = mix(g, Color{1, 1, 1, 1}, hi);
            p = gen::packColor({g.r, g.g, g.b, c.a});
        }
    return img;
}

PixelImage button(int size, float radius) {
    PixelImage img = gen::roundedRect(size, size, radius, Color{1, 1, 1, 1});
    // A light top band and a darker bottom: a pressable, toy-like button.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            auto& p = img.pixels[static_cast<std::size_t>(y) * size + x];
            Color c = gen::unpackColor(p);
            if (c.a <= 0) continue;
            // Darkens the lowest fifth: at size 96, rows 77 to 95.
            float k = y > size * 0.8f ? 0.78f : 1.0f;
            p = gen::packColor({c.r * k, c.g * k, c.b * k, c.a});
        }
    paint(img, [&](float x, float y) {
        if (y > size * 0.34f || y < size * 0.1f) return Color{0, 0, 0, 0};
        // The light band keeps 0.6 of the corner radius away from both sides. For size 96 and
        // radius 30 it runs from x = 18 to 78 and fades in over one pixel, since the inset itself
        // serves as coverage.
        float inset = std::min(x - radius * 0.6f, size - radius * 0.6f - x);
        return withAlpha(Color{1, 1, 1, 0.28f}, inset);
    });
    return img;
}

}  // namespace

// One image stands for the whole set: when "art/coin" exists, nothing is drawn again. If that name
// changes in registerAll(), it must change here too.
void GameArt::awake() {
    // The resources outlive a scene: the art of an earlier scene of this run is still there.
    if (eng::Runtime::get().resources().image("art/coin")) return;
    registerAll();
}

void GameArt::registerAll() { registerAll(eng::Runtime::get().resources()); }

// Has no check of its own, so each call draws and registers the full set again; awake() holds the
// guard.
void GameArt::registerAll(eng::Resources& res) {
    gen::registerStandardImages(res);
    const Color white{1, 1, 1, 1};

    // --- currency and tokens
    res.registerImage("art/coin", coinWith(gen::star(44, 5, 0.48f, Color::rgb(0xe8a21c)), Color::rgb(0xf7c531),
                                           Color::rgb(0xffd95a), Color::rgb(0xd08a12)));
    {
        PixelImage st = gen::star(96, 5, 0.44f, Color::rgb(0xd98e04));
        // The front star is 16 pixels smaller, so x = 8 centres it; y = 9 sets it one pixel below
        // the centre. The darker star behind remains visible as a rim.
        gen::drawOver(st, gen::star(80, 5, 0.44f, Color::rgb(0xffd43b)), 8, 9);
        gen::drawOver(st, gen::softDot(26, Color{1, 1, 1, 0.7f}), 30, 26);
        res.registerImage("art/star", std::move(st));
    }
    res.registerImage("art/heart", heart(96, Color::rgb(0xff4d6d), Color::rgb(0xc9184a)));
    res.registerImage("art/likecoin", coinWith(heart(50, white, Color::rgb(0xffe0e8)), Color::rgb(0xff5c8a),
                                               Color::rgb(0xff8fab), Color::rgb(0xc9184a)));
    res.registerImage("art/note", musicNote(64, false));
    res.registerImage("art/notes", musicNote(64, true));

    // --- interface
    {
        PixelImage panel = gen::roundedRect(96, 96, 24, white);
        // Shading has to come before the move below, which gives the image away.
        gen::shadeBottom(panel, 0.12f);
        res.registerImage("art/panel", std::move(panel));
    }
    res.registerImage("art/panelFlat", gen::roundedRect(96, 96, 28, white));
    res.registerImage("art/panelBorder", gen::roundedRect(128, 128, 30, white, 7, Color::rgb(0xffffff, 0.0f)));
    res.registerImage("art/button", button(96, 30));
    res.registerImage("art/pill", gen::roundedRect(128, 48, 24, white));
    res.registerImage("art/badge", gen::circle(48, Color::rgb(0xff3b5c), 5, white));
    res.registerImage("art/balloon", balloon(192, 120));
    res.registerImage("art/gaugeBack", gen::roundedRect(256, 36, 18, white));
    res.registerImage("art/gaugeFill", rainbowGauge(256, 36));
    res.registerImage("art/sunburst", sunburst(256, Color::rgb(0xffe066, 0.9f), Color::rgb(0xff8fab, 0.75f), 18));
    {
        PixelImage ribbon = gen::roundedRect(256, 64, 18, white);
        gen::drawOver(ribbon, gen::stripes(256, 6, Color{1, 1, 1, 0.0f}, Color{1, 1, 1, 0.0f}, 4, 0), 0, 0);
        gen::shadeBottom(ribbon, 0.2f);
        res.registerImage("art/ribbon", std::move(ribbon));
    }

    // --- city
    res.registerImage("art/facade1", facade(Color::rgb(0xf4a9a0), Color::rgb(0x7a6e8f), Color::rgb(0xffe9a8), 3));
    // Each front has its own seed, so its window sequence starts from another state.
    res.registerImage("art/facade2", facade(Color::rgb(0xa8d5ba), Color::rgb(0x5f7d8c), Color::rgb(0xfff2c2), 5));
    res.registerImage("art/facade3", facade(Color::rgb(0xf6d58e), Color::rgb(0x8a6f5c), Color::rgb(0xfff7dd), 9));
    res.registerImage("art/facade4", facade(Color::rgb(0xb9c3f2), Color::rgb(0x5c5f8f), Color::rgb(0xfff0b5), 13));
    res.registerImage("art/asphalt", gen::noise(64, 64, Color::rgb(0x4b4f5c), 0.08f, 11));
    res.registerImage("art/sidewalk", gen::checker(64, 64, Color::rgb(0xd9d2c5), Color::rgb(0xcbc3b5), 16));
    res.registerImage("art/awning", gen::stripes(32, 32, Color::rgb(0xff6b6b), Color::rgb(0xfff5e1), 4, 0));

    // --- the bus: level looks of seats, floor, wall and curtains, and the fever looks
    for (int lv = 0; lv < 5; ++lv) {
        // Names count from 1 while the tables count from 0: lv = 0 becomes "art/seatLv1" and lv =
        // 4 "art/seatLv5".
        std::string n = std::to_string(lv + 1);
        res.registerImage("art/seatLv" + n, seatFabric(lv));
        res.registerImage("art/floorLv" + n, floorTiles(lv));
        res.registerImage("art/wallLv" + n, wallPanel(lv));
        res.registerImage("art/curtainLv" + n, curtain(lv));
    }
    res.registerImage("art/seatFever", gen::stripes(32, 32, Color::rgb(0xff3d9a), Color::rgb(0xffd23f), 4, 45));
    res.registerImage("art/curtainFever", gen::stripes(64, 64, Color::rgb(0x7b2ff7), Color::rgb(0xf107a3), 6, 0));
    res.registerImage("art/floorFever1", gen::checker(64, 64, Color::rgb(0xff4d9d), Color::rgb(0x3a0ca3), 16));
    res.registerImage("art/floorFever2", gen::checker(64, 64, Color::rgb(0x4cc9f0), Color::rgb(0x7209b7), 16));
    res.registerImage("art/floorFever3", gen::checker(64, 64, Color::rgb(0xffd60a), Color::rgb(0xf72585), 16));
    res.registerImage("art/glass",
                      gen::verticalGradient(8, 64, Color::rgb(0xd8f3ff, 0.55f), Color::rgb(0x9fd8f2, 0.45f)));
    res.registerImage("art/disco", discoTiles());
    res.registerImage("art/drumSkin", gen::circle(64, Color::rgb(0xf3e0c0), 6, Color::rgb(0x8a5a2b)));
    res.registerImage("art/batikBox", gen::dots(32, 32, Color::rgb(0xb5522b), Color::rgb(0xf2c572), 11, 3.0f));

    // --- passengers: clothes per type and look variant
    static const std::array<const char*, 5> types = {"student", "office", "grandma", "vendor", "tourist"};
    // Unlike the bus levels, variants keep their zero-based number in the name: "art/pax/student0"
    // to "art/pax/tourist3", 20 images in all.
    for (int t = 0; t < 5; ++t)
        for (int v = 0; v < 4; ++v)
            res.registerImage(std::string("art/pax/") + types[t] + std::to_string(v), clothes(t, v));

    // --- performer costume
    res.registerImage("art/singerShirt", gen::stripes(32, 32, Color::rgb(0xef476f), Color::rgb(0xd63b61), 4, 0));
    res.registerImage("art/singerVest", gen::dots(32, 32, Color::rgb(0x2d2a6e), Color::rgb(0xffd166), 10, 2.0f));

    // These calls add to the same resources, and since they run under the same guard in awake(),
    // the check for the coin covers their art too.
    registerStageArt(res);
    registerPerformerArt(res);
    registerCalendarArt(res);
    registerSideClickableArt(res);
    registerTutorialArt(res);
}

}  // namespace game
