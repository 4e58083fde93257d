// The performers' costume looks by level. Each level changes colour and
// pattern together, so a purchase shows at a glance even on a small figure.
// Names: "art/perfP/WHATN" (performer P, part WHAT, level N), e.g.
// "art/perf0/body3"; parts are body, bow, kostum, aksB and aksC. Level 0
// is the look before the first purchase.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/render/Procedural.h"
#include "game/art/GameArt.h"

namespace game {

namespace gen = eng::gen;
using eng::Color;
using eng::PixelImage;

namespace {

// Side of every costume tile in pixels. The zigzag's period of 16 divides it evenly, so that
// pattern ends on a whole repeat, while make places its trims and bands at offsets chosen for this
// size.
constexpr int kSize = 64;

enum class Pattern { Plain, Stripes, Checker, Dots, Diagonal, Stars, Zigzag, Sequins, Hearts, Flames, Plaid, Band };

Color c(unsigned hex) { return Color::rgb(hex); }

Color shade(Color col, float k) { return {col.r * k, col.g * k, col.b * k, col.a}; }

// Source-over blending with unpremultiplied colours, hence the division by the resulting alpha.
// Half-transparent white over an empty pixel gives a = 0.5 and a channel of (1 * 0.5 + 0) / 0.5 =
// 1, so soft edges on a transparent image keep their full colour.
void blend(PixelImage& img, int x, int y, Color s) {
    // Points outside the image are dropped before the index is formed. Refusing a source alpha of
    // 0 also keeps a above 0, so the divisions below cannot divide by zero.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || s.a <= 0) return;
    auto& p = img.pixels[static_cast<std::size_t>(y) * img.width + x];
    const Color d = gen::unpackColor(p);
    const float a = s.a + d.a * (1 - s.a);
    p = gen::packColor({(s.r * s.a + d.r * d.a * (1 - s.a)) / a, (s.g * s.a + d.g * d.a * (1 - s.a)) / a,
                        (s.b * s.a + d.b * d.a * (1 - s.a)) / a, a});
}

// Covers the pixels where inside(x, y) is positive (a signed distance in pixels), anti-aliased.
template <class F>
void fill(PixelImage& img, Color col, F inside) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Sampled at the pixel's centre, so both coordinates are positive, which the fmod
            // patterns in make rely on.
            const float d = inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The edge is a ramp one pixel wide: d = 0.5 or more covers fully, d = 0 covers half,
            // and d = -0.5 or less leaves the pixel alone. The shape functions must therefore
            // return pixels, not fractions of the image.
            const float cover = std::fmin(1.0f, std::fmax(0.0f, d + 0.5f));
            if (cover > 0) blend(img, x, y, {col.r, col.g, col.b, col.a * cover});
        }
    ++img.version;
}

// A tiled motif: stamps `motif` on a grid of `cell` pixels, rows staggered.
void tile(PixelImage& img, const PixelImage& motif, int cell) {
    // Columns start at -1 because odd rows are pushed right by half a cell, which would otherwise
    // leave a gap at their left end.
    for (int row = 0; row * cell < img.height + cell; ++row)
        for (int col = -1; col * cell < img.width + cell; ++col) {
            // With a cell of 16 and a motif of 14 pixels, odd rows place column -1 at -16 + 8 + 1
            // = -7, so the right half of that motif shows at the left border.
            const int x = col * cell + (row % 2 ? cell / 2 : 0) + (cell - motif.width) / 2;
            gen::drawOver(img, motif, x, row * cell + (cell - motif.height) / 2);
        }
}

PixelImage heart(int size, Color col) {
    PixelImage img = gen::solid(size, size, Color{0, 0, 0, 0});
    const float s = static_cast<float>(size);
    fill(img, col, [s](float x, float y) {
        // Offsets are fractions of the size, so the same shape serves the 14-pixel costume motif
        // and the 48-pixel particle. Multiplying the result by s turns it back into pixels, which
        // keeps the soft edge one pixel wide at either size.
        const float u = (x - s * 0.5f) / s, v = (y - s * 0.45f) / s;
        const float d1 = 0.24f - std::hypot(u + 0.2f, v + 0.05f);
        const float d2 = 0.24f - std::hypot(u - 0.2f, v + 0.05f);
        const float d3 = -(std::fabs(u) * 1.05f + v * 0.95f - 0.38f);
        return std::fmax(std::fmax(d1, d2), std::fmin(d3, 0.45f - v)) * s;
    });
    return img;
}

// In the cases drawn by hand, a is the ground and b is laid over it, so swapping a row's two
// colours changes the look.
PixelImage make(Pattern p, Color a, Color b) {
    switch (p) {
        case Pattern::Plain: {
            PixelImage img = gen::noise(kSize, kSize, a, 0.04f, 7);
            // The trim covers rows 54 to 59, leaving four rows of ground below it. Where a and b
            // are equal, as in performer 2's aksB of level 0, only the ground's noise sets it
            // apart.
            gen::drawOver(img, gen::solid(kSize, 6, b), 0, kSize - 10);
            return img;
        }
        case Pattern::Stripes: return gen::stripes(kSize, kSize, a, b, 8, 0);
        case Pattern::Checker: return gen::checker(kSize, kSize, a, b, 16);
        case Pattern::Dots: return gen::dots(kSize, kSize, a, b, 16, 4.0f);
        case Pattern::Diagonal: return gen::stripes(kSize, kSize, a, b, 6, 45);
        case Pattern::Stars: {
            PixelImage img = gen::solid(kSize, kSize, a);
            tile(img, gen::star(14, 5, 0.45f, b), 21);
            return img;
        }
        case Pattern::Hearts: {
            PixelImage img = gen::solid(kSize, kSize, a);
            tile(img, heart(14, b), 16);
            return img;
        }
        case Pattern::Zigzag: {
            PixelImage img = gen::solid(kSize, kSize, a);
            fill(img, b, [](float x, float y) {
                const float t = std::fmod(x, 16.0f);
                // The band is centred where y + ridge equals 8 (modulo 16): at x = 8 the ridge is
                // 0 and the centre lies at y = 8, at x = 0 the ridge is 8 and the centre lies at y
                // = 0. The returned 3 - |yy - 8| makes the band about 6 pixels tall.
                const float ridge = std::fabs(t - 8.0f);  // 0..8: a V every 16 pixels
                const float yy = std::fmod(y + ridge, 16.0f);
                return 3.0f - std::fabs(yy - 8.0f);
            });
            return img;
        }
        case Pattern::Sequins: {
            PixelImage img = gen::dots(kSize, kSize, a, b, 8, 2.6f);
            gen::drawOver(img, gen::dots(kSize, kSize, Color{0, 0, 0, 0}, Color{1, 1, 1, 0.85f}, 16, 1.3f, false), 0,
                          0);
            return img;
        }
        case Pattern::Flames: {
            PixelImage img = gen::solid(kSize, kSize, a);
            const Color tip = Color{1.0f, 0.93f, 0.35f, 1};
            fill(img, b, [](float x, float y) {
                const float wave = 10.0f + 8.0f * std::sin(x * 0.39f) + 4.0f * std::sin(x * 0.9f);
                return (kSize - y) - (kSize - 44.0f) - wave * 0.9f;  // tongues rising from the bottom
            });
            fill(img, tip, [](float x, float y) {
                const float wave = 6.0f + 6.0f * std::sin(x * 0.39f + 0.6f);
                return (kSize - y) - 8.0f - wave;
            });
            return img;
        }
        case Pattern::Plaid: {
            PixelImage img = gen::solid(kSize, kSize, a);
            // At 60 percent opacity the ground shows through, and where these bands cross the
            // horizontal ones b reaches 1 - 0.4 * 0.4 = 84 percent, which gives the deeper squares
            // of a woven plaid. The period of 21.3 pixels fits three times into 64.
            fill(img, Color{b.r, b.g, b.b, 0.6f},
                 [](float x, float) { return 4.0f - std::fabs(std::fmod(x, 21.3f) - 10.6f); });
            fill(img, Color{b.r, b.g, b.b, 0.6f},
                 [](float, float y) { return 4.0f - std::fabs(std::fmod(y, 21.3f) - 10.6f); });
            // Adding 5 moves the line's centre from x = 10.6 to 5.6, just left of the band's edge
            // at 6.6. It is drawn last and opaque, so it runs unbroken across the horizontal
            // bands.
            fill(img, shade(a, 0.6f), [](float x, float) { return 0.8f - std::fabs(std::fmod(x + 5, 21.3f) - 10.6f); });
            return img;
        }
        case Pattern::Band: {
            PixelImage img = gen::verticalGradient(kSize, kSize, a, shade(a, 0.8f));
            gen::drawOver(img, gen::stripes(kSize, 14, b, shade(b, 0.75f), 4, 45), 0, 25);
            return img;
        }
    }
    // Reached only by a value that is no enumerator, since every enumerator returns above. Leaving
    // out a default case lets compilers warn when a new pattern has no case.
    return gen::solid(kSize, kSize, a);
}

struct Look {
    const char* part;
    int level;
    Pattern pattern;
    unsigned a, b;
};

// Every performer's looks: one row per part and level.
const std::vector<Look>& looks(int performer) {
    // Built once, on the first call, and the language guards that step if two threads arrive
    // together. Not every part has a level 0 row: performer 0 has one only for the bow, so
    // "art/perf0/body0" is not among the names registered from here.
    static const std::vector<Look> table[5] = {
        {
            // the street singer: shirt, scarf bow, vest (level 0: the plain bow before any costume)
            {"bow", 0, Pattern::Plain, 0xe63946, 0xc1121f},
            {"body", 1, Pattern::Stripes, 0x2ec4b6, 0xcbf3f0},
            {"body", 2, Pattern::Checker, 0xff9f1c, 0xffe8c2},
            {"body", 3, Pattern::Dots, 0x7b2ff7, 0xf1c0ff},
            {"body", 4, Pattern::Diagonal, 0x06d6a0, 0xfff275},
            {"body", 5, Pattern::Stars, 0xd62839, 0xffd23f},
            {"bow", 1, Pattern::Dots, 0x3a86ff, 0xffffff},
            {"bow", 2, Pattern::Stripes, 0xff006e, 0xffbe0b},
            {"bow", 3, Pattern::Checker, 0x2b2d42, 0xedf2f4},
            {"bow", 4, Pattern::Hearts, 0xffc8dd, 0xe63946},
            {"bow", 5, Pattern::Sequins, 0xffb703, 0xfff3b0},
            {"kostum", 1, Pattern::Plaid, 0x386641, 0xf2e8cf},
            {"kostum", 2, Pattern::Zigzag, 0x1d3557, 0xf4a261},
            {"kostum", 3, Pattern::Hearts, 0xe76f51, 0xfff1e6},
            {"kostum", 4, Pattern::Diagonal, 0x240046, 0xc77dff},
            {"kostum", 5, Pattern::Sequins, 0xc9a227, 0xfff7ae},
        },
        {
            // the dangdut diva: top and gown
            {"body", 0, Pattern::Plain, 0xf7a1c4, 0xffd166},
            {"kostum", 0, Pattern::Plain, 0xc74bff, 0xffd166},
            {"body", 1, Pattern::Dots, 0xff5d8f, 0xffe5ec},
            {"body", 2, Pattern::Zigzag, 0x9d4edd, 0xffd60a},
            {"body", 3, Pattern::Sequins, 0xd00000, 0xffba08},
            {"kostum", 1, Pattern::Stripes, 0xff70a6, 0xffd6e8},
            {"kostum", 2, Pattern::Stars, 0x5a189a, 0xffd60a},
            {"kostum", 3, Pattern::Sequins, 0xffb703, 0xfff3b0},
        },
        {
            // the rocker: jacket, guitar, shirt, belt, amplifier
            {"body", 0, Pattern::Plain, 0x3d3d4a, 0x2b2d42},    {"bow", 0, Pattern::Plain, 0xd00000, 0x1b1b1e},
            {"aksB", 0, Pattern::Plain, 0x6f1d1b, 0x6f1d1b},    {"aksC", 0, Pattern::Plain, 0x495057, 0x343a40},
            {"kostum", 1, Pattern::Band, 0x2b2d42, 0xd90429},   {"kostum", 2, Pattern::Checker, 0x3c096c, 0x10002b},
            {"kostum", 3, Pattern::Flames, 0x14213d, 0xfb5607}, {"bow", 1, Pattern::Stripes, 0xe63946, 0xf1faee},
            {"bow", 2, Pattern::Flames, 0x1b1b1e, 0xff7b00},    {"bow", 3, Pattern::Stars, 0x00b4d8, 0xffffff},
            {"body", 1, Pattern::Stripes, 0x8d99ae, 0x2b2d42},  {"body", 2, Pattern::Diagonal, 0xffd60a, 0x1b1b1e},
            {"body", 3, Pattern::Stars, 0x7209b7, 0x4cc9f0},    {"aksB", 1, Pattern::Checker, 0xffffff, 0x1b1b1e},
            {"aksB", 2, Pattern::Dots, 0xd00000, 0xe5e5e5},     {"aksB", 3, Pattern::Zigzag, 0x80ffdb, 0x5390d9},
            {"aksC", 1, Pattern::Stripes, 0x6f1d1b, 0x99582a},  {"aksC", 2, Pattern::Checker, 0x1b1b1e, 0xd00000},
            {"aksC", 3, Pattern::Flames, 0x3a0ca3, 0xf72585},
        },
        {
            // Mba Korea: skirt and top
            {"body", 0, Pattern::Plain, 0xfafafa, 0xffc8dd},
            {"kostum", 0, Pattern::Plain, 0xffc8dd, 0xffafcc},
            {"kostum", 1, Pattern::Plaid, 0xffafcc, 0xffffff},
            {"kostum", 2, Pattern::Checker, 0x1d3557, 0xa8dadc},
            {"kostum", 3, Pattern::Hearts, 0xcdb4db, 0xff006e},
            {"body", 1, Pattern::Stripes, 0xffffff, 0xbde0fe},
            {"body", 2, Pattern::Hearts, 0xfff0f3, 0xff4d6d},
            {"body", 3, Pattern::Stars, 0x48cae4, 0xfff3b0},
        },
        {
            // Mba Korvin: robe, hijab, frame drum
            {"body", 0, Pattern::Plain, 0x8ecae6, 0x219ebc},
            {"kostum", 0, Pattern::Plain, 0xffffff, 0xe5e5e5},
            {"aksB", 0, Pattern::Plain, 0xddb892, 0x7f5539},
            {"body", 1, Pattern::Dots, 0x2a9d8f, 0xe9f5db},
            {"body", 2, Pattern::Diagonal, 0x6a4c93, 0xe0c3fc},
            {"body", 3, Pattern::Sequins, 0x0b6e4f, 0xffd166},
            {"kostum", 1, Pattern::Stripes, 0xf4acb7, 0xffe5d9},
            {"kostum", 2, Pattern::Stars, 0x457b9d, 0xf1faee},
            {"kostum", 3, Pattern::Zigzag, 0xffc300, 0xfff3b0},
            {"aksB", 1, Pattern::Checker, 0xe9c46a, 0xb5651d},
            {"aksB", 2, Pattern::Dots, 0xe76f51, 0xfff1e6},
            {"aksB", 3, Pattern::Hearts, 0x3a86ff, 0xffbe0b},
        },
    };
    // The index is not checked: performer must be 0 to 4, the range registerPerformerArt loops
    // over.
    return table[performer];
}

}  // namespace

void registerPerformerArt(eng::Resources& res) {
    // The bound repeats the size of the table in looks, so a further performer needs both raised.
    for (int p = 0; p < 5; ++p)
        for (const Look& l : looks(p))
            res.registerImage("art/perf" + std::to_string(p) + "/" + l.part + std::to_string(l.level),
                              make(l.pattern, c(l.a), c(l.b)));
    // The vocal particles' looks of item level 1 and 2.
    res.registerImage("art/perfSparkle", gen::star(48, 4, 0.3f, Color{1, 1, 1, 1}));
    res.registerImage("art/perfHeart", heart(48, Color{1, 1, 1, 1}));
    res.registerImage("art/perfStar", gen::star(48, 5, 0.45f, Color{1, 1, 1, 1}));
}

}  // namespace game
