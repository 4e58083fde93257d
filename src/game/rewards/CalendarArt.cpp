// The calendar's prize pictures: a television, a money bag for the big gold
// days, the performer the calendar hands out, and the "claimed" stamp.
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

constexpr int kSize = 96;  // pixels of each picture

Color rgb(unsigned hex) { return Color::rgb(hex); }

// The canvas starts fully transparent, so what the pictures leave unpainted shows the background.
PixelImage blank() { return gen::solid(kSize, kSize, Color{0, 0, 0, 0}); }

// Painted back to front: the aerial's lower ends at y 26 vanish under the case, which starts at y
// 24. The case is 84 wide at x 6, leaving 6 pixels on both sides of the 96.
PixelImage television() {
    PixelImage img = blank();
    const Color ink = rgb(0x2b2340);
    gen::stroke(img, 48, 26, 30, 6, 5, ink);
    gen::stroke(img, 48, 26, 66, 8, 5, ink);
    gen::drawOver(img, gen::roundedRect(84, 62, 14, rgb(0xff8fab), 5, ink), 6, 24);
    PixelImage screen = gen::roundedRect(58, 44, 8, rgb(0x1b1b2f));
    static constexpr unsigned bars[] = {0xffffff, 0xffd60a, 0x4cc9f0, 0x06d6a0, 0xff4d9d, 0xe63946};
    // Six bars of 8 pixels starting at x 5 end at 53, which leaves the same 5-pixel margin on the
    // right of the 58-pixel screen.
    for (int i = 0; i < 6; ++i) gen::drawOver(screen, gen::solid(8, 32, rgb(bars[i])), 5 + i * 8, 5);
    gen::drawOver(img, screen, 14, 33);
    gen::drawOver(img, gen::circle(10, rgb(0xffd166), 2, ink), 76, 40);
    gen::drawOver(img, gen::circle(10, rgb(0x7b6cf6), 2, ink), 76, 58);
    gen::stroke(img, 22, 88, 28, 92, 6, ink);
    gen::stroke(img, 74, 88, 68, 92, 6, ink);
    return img;
}

PixelImage moneyBag() {
    PixelImage img = blank();
    const Color ink = rgb(0x5a3410);
    gen::drawOver(img, gen::circle(78, rgb(0xd9a441), 5, ink), 9, 16);
    gen::drawOver(img, gen::roundedRect(34, 18, 8, rgb(0xc98f2e), 4, ink), 31, 8);
    gen::stroke(img, 30, 20, 66, 20, 6, rgb(0xe63946));
    PixelImage coin = gen::circle(40, rgb(0xffd95a), 4, rgb(0xd08a12));
    // The star goes onto the coin before the coin goes onto the bag, so its position is the coin's
    // own: 8 + 24 + 8 fills the 40 pixels.
    gen::drawOver(coin, gen::star(24, 5, 0.48f, rgb(0xe8a21c)), 8, 8);
    gen::drawOver(img, coin, 28, 40);
    gen::drawOver(img, gen::softDot(22, Color{1, 1, 1, 0.55f}), 22, 30);
    return img;
}

// The order of drawing makes the head: the large hair circle first, the face over it, then the
// fringe across the top of the face.
PixelImage performer() {
    PixelImage img = blank();
    const Color hair = rgb(0x2b2340);
    gen::drawOver(img, gen::circle(84, hair), 6, 8);
    gen::drawOver(img, gen::circle(64, rgb(0xffe0c7), 3, rgb(0x8a5a44)), 16, 24);
    gen::drawOver(img, gen::roundedRect(62, 18, 9, hair), 17, 20);
    gen::drawOver(img, gen::circle(9, hair), 34, 50);
    gen::drawOver(img, gen::circle(9, hair), 54, 50);
    gen::drawOver(img, gen::softDot(16, rgb(0xff8fa3)), 24, 60);
    gen::drawOver(img, gen::softDot(16, rgb(0xff8fa3)), 57, 60);
    gen::stroke(img, 42, 72, 54, 72, 4, rgb(0xc2185b));
    gen::drawOver(img, gen::star(26, 5, 0.45f, rgb(0xff4d9d)), 64, 10);
    return img;
}

PixelImage claimedStamp() {
    PixelImage img = gen::circle(kSize, Color{0.18f, 0.8f, 0.44f, 0.92f}, 6, rgb(0x1e7a45));
    // The two strokes share the point (42, 66), so they join into one tick.
    gen::stroke(img, 26, 50, 42, 66, 11, rgb(0xffffff));
    gen::stroke(img, 42, 66, 72, 32, 11, rgb(0xffffff));
    return img;
}

}  // namespace

// The pictures are painted here at registration; code that shows one has to use the same name.
void registerCalendarArt(eng::Resources& res) {
    res.registerImage("art/calendarTV", television());
    res.registerImage("art/calendarMoneyBag", moneyBag());
    res.registerImage("art/calendarPerformer", performer());
    res.registerImage("art/calendarClaimed", claimedStamp());
}

}  // namespace game
