/*
 * Draws the first scene's pictures in code when the component wakes and registers them by name in
 * the runtime's resources. Each one is composed in memory from procedural shapes, gradients and
 * noise. The three building fronts share one helper, which differs between them only by colours
 * and seed, so their window patterns come out the same on every run.
 */
#include "game/demo/DemoArt.h"

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/render/Procedural.h"

namespace game {

namespace gen = eng::gen;
using eng::Color;

namespace {

// A building front: a wall colour with rows of lit and dark windows.
eng::PixelImage facade(Color wall, Color window, Color lit, std::uint32_t seed) {
    eng::PixelImage img = gen::noise(128, 128, wall, 0.04f, seed);
    // Spreads small seeds such as 3, 5 and 9 far apart before the window sequence starts.
    std::uint32_t s = seed * 2654435761u;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col) {
            s = s * 1664525u + 1013904223u;
            // The top four bits give 0 to 15; six of those values divide by 3, so about three
            // windows in eight are lit.
            Color c = (s >> 28) % 3 == 0 ? lit : window;
            // Columns start at x 10, 40, 70 and 100, so the last 18-wide window ends at 118 of
            // 128.
            gen::drawOver(img, gen::roundedRect(18, 13, 3, c), 10 + col * 30, 8 + row * 20);
        }
    return img;
}

}  // namespace

void DemoArt::awake() {
    eng::Resources& res = eng::Runtime::get().resources();
    gen::registerStandardImages(res);

    // A gold coin: rim, face, and a star stamped in the middle.
    eng::PixelImage coin = gen::circle(96, Color::rgb(0xf7c531), 7, Color::rgb(0xd08a12));
    // Offset 18 is (96 - 60) / 2, which centres the face and leaves an even rim.
    gen::drawOver(coin, gen::circle(60, Color::rgb(0xffd95a)), 18, 18);
    gen::drawOver(coin, gen::star(44, 5, 0.48f, Color::rgb(0xe8a21c)), 26, 25);
    res.registerImage("demo/coin", std::move(coin));

    res.registerImage("demo/sky", gen::verticalGradient(8, 128, Color::rgb(0x5fb8f0), Color::rgb(0xcdeefc)));
    res.registerImage("demo/asphalt", gen::noise(64, 64, Color::rgb(0x4b4f5c), 0.08f, 11));
    res.registerImage("demo/sidewalk", gen::checker(64, 64, Color::rgb(0xd9d2c5), Color::rgb(0xcbc3b5), 16));
    res.registerImage("demo/seat", gen::stripes(32, 32, Color::rgb(0x2f8f9d), Color::rgb(0x287c89), 4, 0));
    res.registerImage("demo/glass",
                      gen::verticalGradient(8, 64, Color::rgb(0xd8f3ff, 0.55f), Color::rgb(0x9fd8f2, 0.45f)));
    res.registerImage("demo/facade1", facade(Color::rgb(0xf4a9a0), Color::rgb(0x7a6e8f), Color::rgb(0xffe9a8), 3));
    res.registerImage("demo/facade2", facade(Color::rgb(0xa8d5ba), Color::rgb(0x5f7d8c), Color::rgb(0xfff2c2), 5));
    res.registerImage("demo/facade3", facade(Color::rgb(0xf6d58e), Color::rgb(0x8a6f5c), Color::rgb(0xfff7dd), 9));
    eng::PixelImage panel = gen::roundedRect(96, 96, 24, Color{1, 1, 1, 1});
    gen::shadeBottom(panel, 0.12f);
    res.registerImage("demo/panel", std::move(panel));
}

}  // namespace game
