// The stages' level and fever looks. Every level of a part differs from the
// one before in colour and in pattern; the steps of a fever cycle shift their
// pattern by a third, so the cycle reads as movement.
#include <algorithm>
#include <array>
#include <string>

#include "engine/Resources.h"
#include "engine/render/Procedural.h"
#include "game/art/GameArt.h"

namespace game {

namespace {

namespace gen = eng::gen;
using eng::Color;
using eng::PixelImage;

constexpr int kSize = 64;
// Counts the cases in pattern, the last of which is its default branch. A new pattern needs this
// raised along with its own case, and that changes the looks of families whose levels wrap round.
constexpr int kPatterns = 6;

Color rgb(unsigned hex) { return Color::rgb(hex); }

// Pattern k of the six the families take turns with.
PixelImage pattern(int k, Color a, Color b) {
    // The remainder lets a family count on past the last pattern: the bus aisle starts at 3 and
    // has five levels, so it takes 3, 4, 5, 0 and 1. k should not be negative, as a negative
    // remainder lands in the default branch.
    switch (k % kPatterns) {
        case 0: return gen::stripes(kSize, kSize, a, b, 16, 0);
        case 1: return gen::checker(kSize, kSize, a, b, 16);
        case 2: return gen::dots(kSize, kSize, a, b, 16, 4.5f);
        case 3: return gen::stripes(kSize, kSize, a, b, 8, 90);
        case 4: return gen::stripes(kSize, kSize, a, b, 8, 45);
        default: {
            PixelImage img = gen::checker(kSize, kSize, a, b, 32);
            // The dots share colour b with the checker, so they show only where they fall on
            // squares of colour a.
            gen::drawOver(img, gen::dots(kSize, kSize, Color{0, 0, 0, 0}, b, 32, 7.0f, false), 0, 0);
            return img;
        }
    }
}

// The image moved right by dx pixels, wrapping round.
PixelImage rolled(const PixelImage& src, int dx) {
    PixelImage out = src;
    // Taking the remainder twice keeps the target column in range for negative shifts too: dx = -1
    // at x = 0 gives -1, then 63. A shift of 21 sends column 50 to 71 % 64 = 7. Reading from src
    // means no pixel is overwritten before it is read.
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            out.pixels[static_cast<std::size_t>(y) * src.width + ((x + dx) % src.width + src.width) % src.width] =
                src.pixels[static_cast<std::size_t>(y) * src.width + x];
    // The copy arrives with the version of src although its pixels now differ, so it is raised.
    ++out.version;
    return out;
}

struct Family {
    const char* name;  // registered as name + "Lv" + level
    int levels;
    int firstPattern;  // level 1 takes this pattern, level 2 the next, ...
    // One {a, b} pair per level, so levels must not exceed 5. Families with three levels leave the
    // last two pairs zero-filled, and those are not read because registration stops at levels.
    std::array<std::array<unsigned, 2>, 5> colours;
};

// A fever cycle: three steps of one pattern, each shifted and recoloured.
struct Cycle {
    const char* name;  // registered as name + step (1..3)
    int pattern;
    // One pair per step. The literal 3 in registerCycles matches this size, both as the number of
    // steps and as the divisor of the shift.
    std::array<std::array<unsigned, 2>, 3> colours;
};

struct Single {
    const char* name;
    int pattern;
    std::array<unsigned, 2> colours;
};

// The bus (stage 0): the parts the generic art does not cover.
constexpr Family kBus[] = {
    {"stage/bus/aisle",
     5,
     3,
     {{{0xd6c7a8, 0xbfae8c}, {0x9ecbe8, 0x6fa8d6}, {0xf2a7b8, 0xe07a95}, {0xa6d98c, 0x6fbf5a}, {0xf6d26b, 0xe0a82e}}}},
    {"stage/bus/roof",
     5,
     2,
     {{{0xfbe7c6, 0xf2d39a}, {0xdcefff, 0xa9d3f5}, {0xffe0ec, 0xf7a8c8}, {0xe4f7d4, 0xb5e39a}, {0xfff2b3, 0xffd34d}}}},
    {"stage/bus/window",
     5,
     0,
     {{{0xffc23d, 0xf7b32b}, {0xc9f0e3, 0x8fd9c0}, {0xf3ddff, 0xd3a8f2}, {0xfff0c9, 0xf5cf7a}, {0xffd6d6, 0xf29a9a}}}},
    {"stage/bus/door",
     5,
     4,
     {{{0x9aa0ad, 0x7c8290}, {0x6fa8d6, 0x4a7fb0}, {0xe07a95, 0xb04e6c}, {0x6fbf5a, 0x3f8f35}, {0xe0a82e, 0xb07a10}}}},
};
constexpr Single kBusFever[] = {
    {"stage/bus/aisleFever", 4, {0xff3d9a, 0x3a0ca3}}, {"stage/bus/wallFever", 0, {0xf72585, 0xffd60a}},
    {"stage/bus/roofFever", 2, {0x3a0ca3, 0xff4d9d}},  {"stage/bus/windowFever", 3, {0xc74bff, 0x4cc9f0}},
    {"stage/bus/doorFever", 1, {0xffd60a, 0x7209b7}},
};

// The warung (stage 1).
constexpr Family kWarung[] = {
    {"stage/warung/roof", 3, 3, {{{0xd64550, 0xfff3d6}, {0x2a9d8f, 0xfff3d6}, {0xf4a261, 0x264653}}}},
    {"stage/warung/wall", 3, 0, {{{0xf6e3c3, 0xe9c99a}, {0xbfe3d0, 0x7cc4a4}, {0xffd6a5, 0xe76f51}}}},
    {"stage/warung/floor", 3, 1, {{{0xc68b59, 0xa86f42}, {0xe9d8a6, 0x94a378}, {0x9b5de5, 0xf7efe0}}}},
    {"stage/warung/floorB", 3, 4, {{{0xb07a4a, 0x8f5e34}, {0x7fb7be, 0x4f8f99}, {0xe5989b, 0xb5646a}}}},
};
constexpr Single kWarungFever[] = {
    {"stage/warung/floorFever", 1, {0xff4d9d, 0x240046}},
    {"stage/warung/roofFever", 4, {0x7209b7, 0xffd60a}},
};
constexpr Cycle kWarungCycles[] = {
    {"stage/warung/wallFever", 4, {{{0xff4d9d, 0x3a0ca3}, {0x4cc9f0, 0x7209b7}, {0xffd60a, 0xf72585}}}},
};

// The garden (stage 2).
constexpr Family kTaman[] = {
    {"stage/taman/boards", 3, 3, {{{0xc68b59, 0x9c6b3f}, {0xe9c46a, 0xc99a2e}, {0xf4f1de, 0xe07a5f}}}},
    {"stage/taman/ground", 3, 2, {{{0x8ac926, 0x6fa81c}, {0x52b788, 0x2d6a4f}, {0xb7e4c7, 0xffafcc}}}},
    {"stage/taman/backdrop", 3, 0, {{{0x4cc9f0, 0xe0f7ff}, {0xff8fab, 0xfff0f3}, {0x9b5de5, 0xfee440}}}},
    {"stage/taman/arch", 3, 4, {{{0xf4a261, 0xfff3d6}, {0x2a9d8f, 0xe9f5db}, {0xe63946, 0xffd166}}}},
    {"stage/taman/path", 3, 1, {{{0xd9d2c5, 0xbdb4a3}, {0xe6ccb2, 0xb08968}, {0xcdb4db, 0xffc8dd}}}},
    {"stage/taman/bush", 3, 2, {{{0x40916c, 0x74c69d}, {0x2d6a4f, 0xffd6e0}, {0x1b4332, 0xffd166}}}},
    {"stage/taman/flower", 3, 5, {{{0xffd6e0, 0xff4d6d}, {0xfff3b0, 0xf4a261}, {0xcdb4db, 0x7209b7}}}},
    {"stage/taman/fence", 3, 3, {{{0xfff8e7, 0xd9cbb0}, {0xa7c957, 0x6a994e}, {0x90e0ef, 0x0077b6}}}},
    {"stage/taman/gate", 3, 0, {{{0x9c6b3f, 0x6b4423}, {0xbc4749, 0xf2e8cf}, {0x3a86ff, 0xffbe0b}}}},
    {"stage/taman/canopy", 3, 4, {{{0xfff3d6, 0xf08a24}, {0xe0fbfc, 0x3d5a80}, {0xffcad4, 0x9d4edd}}}},
};
constexpr Single kTamanFever[] = {
    {"stage/taman/pathFever", 1, {0xff4d9d, 0x240046}}, {"stage/taman/fenceFever", 3, {0xf72585, 0xffd60a}},
    {"stage/taman/gateFever", 0, {0x4cc9f0, 0x3a0ca3}}, {"stage/taman/canopyFever", 4, {0x7209b7, 0xff9e00}},
    {"stage/taman/archFever", 2, {0xffd60a, 0xc74bff}},
};
// The boards keep their second colour through all steps and the two flower rows keep their first,
// so only one colour of the pair changes there. flowerDFever runs through the dot colours of
// flowerFever one step ahead, so at equal steps the two differ.
constexpr Cycle kTamanCycles[] = {
    {"stage/taman/backdropFever", 4, {{{0xff4d9d, 0x3a0ca3}, {0x4cc9f0, 0x7209b7}, {0xffd60a, 0xf72585}}}},
    {"stage/taman/boardsFever", 0, {{{0xf72585, 0x240046}, {0x4361ee, 0x240046}, {0x06d6a0, 0x240046}}}},
    {"stage/taman/flowerFever", 2, {{{0x240046, 0xff4d9d}, {0x240046, 0xffd60a}, {0x240046, 0x4cc9f0}}}},
    {"stage/taman/flowerDFever", 2, {{{0x3a0ca3, 0xffd60a}, {0x3a0ca3, 0x4cc9f0}, {0x3a0ca3, 0xff4d9d}}}},
    {"stage/taman/bushFever", 4, {{{0x06d6a0, 0x3a0ca3}, {0xc74bff, 0x06d6a0}, {0xffd60a, 0x7209b7}}}},
    {"stage/taman/groundFever", 3, {{{0x7209b7, 0x06d6a0}, {0xf72585, 0x4cc9f0}, {0x3a0ca3, 0xffd60a}}}},
};

// Taking the table as a reference to an array lets N be deduced, so a row added to a table is
// registered with no count to update.
template <std::size_t N>
void registerFamilies(eng::Resources& res, const Family (&fams)[N]) {
    for (const Family& f : fams)
        for (int lv = 0; lv < f.levels; ++lv) {
            // Levels count from 0 here and from 1 in the names. For the bus aisle, lv = 3 picks
            // the fourth colour pair and pattern 3 + 3 = 6, which wraps to 0, under the name
            // "stage/bus/aisleLv4".
            const auto& c = f.colours[static_cast<std::size_t>(lv)];
            res.registerImage(std::string(f.name) + "Lv" + std::to_string(lv + 1),
                              pattern(f.firstPattern + lv, rgb(c[0]), rgb(c[1])));
        }
}

template <std::size_t N>
void registerSingles(eng::Resources& res, const Single (&singles)[N]) {
    for (const Single& s : singles) res.registerImage(s.name, pattern(s.pattern, rgb(s.colours[0]), rgb(s.colours[1])));
}

template <std::size_t N>
void registerCycles(eng::Resources& res, const Cycle (&cycles)[N]) {
    for (const Cycle& c : cycles)
        for (int k = 0; k < 3; ++k) {
            // The shift k * 64 / 3 comes to 0, 21 and 42 pixels. On a pattern that repeats every
            // 16 pixels this looks like moves of 0, 5 and 10, about a third of the repeat per
            // step.
            const auto& col = c.colours[static_cast<std::size_t>(k)];
            res.registerImage(std::string(c.name) + std::to_string(k + 1),
                              rolled(pattern(c.pattern, rgb(col[0]), rgb(col[1])), k * kSize / 3));
        }
}

// The television of the calendar prize: a bright test card.
PixelImage tvScreen() {
    PixelImage img = gen::solid(kSize, kSize / 2, rgb(0x1b1b2f));
    static constexpr std::array<unsigned, 7> bars = {0xffffff, 0xffd60a, 0x4cc9f0, 0x06d6a0,
                                                     0xff4d9d, 0xe63946, 0x3a0ca3};
    // Integer division gives bars 9 pixels wide, and 7 * 9 = 63 leaves the last column dark. The
    // bars are 24 pixels tall, so the lowest 8 rows stay dark as well.
    const int w = kSize / static_cast<int>(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i)
        gen::drawOver(img, gen::solid(w, kSize / 2 - 8, rgb(bars[i])), static_cast<int>(i) * w, 0);
    return img;
}

}  // namespace

void registerStageArt(eng::Resources& res) {
    registerFamilies(res, kBus);
    registerSingles(res, kBusFever);
    registerFamilies(res, kWarung);
    registerSingles(res, kWarungFever);
    registerCycles(res, kWarungCycles);
    registerFamilies(res, kTaman);
    registerSingles(res, kTamanFever);
    registerCycles(res, kTamanCycles);
    res.registerImage("stage/tv", tvScreen());
    // Scrolling night sky of the concert hall and the road under the bus.
    PixelImage sky = gen::verticalGradient(16, kSize, rgb(0x10002b), rgb(0x3c096c));
    // The dots have a transparent ground so the gradient stays visible between them. A width of 16
    // is enough because the gradient changes only from top to bottom.
    gen::drawOver(sky, gen::dots(16, kSize, Color{0, 0, 0, 0}, Color{1, 1, 0.85f, 0.9f}, 16, 1.2f), 0, 0);
    res.registerImage("stage/nightSky", std::move(sky));
    res.registerImage("stage/roadLines", gen::stripes(kSize, kSize, rgb(0x4b4f5c), rgb(0x575b69), 16, 90));
}

}  // namespace game
