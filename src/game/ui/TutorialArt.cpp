// The tutorial's pictures: the pointing hand, the phone it shakes, and the
// driver who talks the player through (head, body and waving arm apart, so
// each can move).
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

Color rgb(unsigned hex) { return Color::rgb(hex); }

const Color kInk = rgb(0x3b2f63);
const Color kSkinHand = rgb(0xffd3b0);
const Color kSkinDriver = rgb(0xc68642);
const Color kUniform = rgb(0x3a6ea5);
const Color kCap = rgb(0x1d4e89);

PixelImage blank(int w, int h) { return gen::solid(w, h, Color{0, 0, 0, 0}); }

// An outlined stroke: the ink a little wider under the colour.
void inkedStroke(PixelImage& img, float x0, float y0, float x1, float y1, float width, Color c) {
    gen::stroke(img, x0, y0, x1, y1, width + 8, kInk);
    gen::stroke(img, x0, y0, x1, y1, width, c);
}

// A hand with the index finger up; the fingertip is at the top middle.
PixelImage pointingHand() {
    PixelImage img = blank(100, 132);
    inkedStroke(img, 30, 96, 16, 70, 16, kSkinHand);                               // thumb
    gen::drawOver(img, gen::roundedRect(58, 62, 20, kSkinHand, 4, kInk), 20, 56);  // palm
    for (int i = 0; i < 3; ++i)                                                    // folded fingers
        gen::drawOver(img, gen::roundedRect(30, 20, 10, kSkinHand, 4, kInk), 58, 58 + i * 17);
    inkedStroke(img, 44, 14, 44, 70, 20, kSkinHand);  // the index finger
    gen::stroke(img, 40, 18, 40, 30, 4, Color{1, 1, 1, 0.7f});
    gen::drawOver(img, gen::roundedRect(60, 20, 8, rgb(0x7b6cf6), 4, kInk), 20, 110);  // sleeve cuff
    return img;
}

PixelImage phone() {
    PixelImage img = gen::roundedRect(64, 112, 14, rgb(0x2b2340), 4, rgb(0x15102a));
    PixelImage screen = gen::roundedRect(50, 84, 6, rgb(0x4cc9f0));
    gen::drawOver(screen, gen::circle(26, rgb(0xff4d9d), 3, rgb(0xffffff)), 12, 29);
    gen::drawOver(img, screen, 7, 10);
    gen::drawOver(img, gen::circle(8, rgb(0x8a82a8)), 28, 98);
    return img;
}

// Three short arcs either side of the phone: it is being shaken.
PixelImage shakeMarks() {
    PixelImage img = blank(120, 60);
    for (int i = 0; i < 2; ++i) {
        const float r = 16.0f + 12.0f * static_cast<float>(i);
        for (int s = -1; s <= 1; s += 2) {
            const float cx = 60.0f, cy = 30.0f;
            const float a0 = -0.5f, a1 = 0.5f;
            const float x0 = cx + s * (r + 16) * std::cos(a0), y0 = cy + (r + 16) * std::sin(a0);
            const float x1 = cx + s * (r + 16) * std::cos(a1), y1 = cy + (r + 16) * std::sin(a1);
            gen::stroke(img, x0, y0, x1, y1, 5, rgb(0xfff3b0));
        }
    }
    return img;
}

PixelImage driverHead() {
    PixelImage img = blank(120, 124);
    gen::drawOver(img, gen::circle(92, kSkinDriver, 4, kInk), 14, 28);  // face
    gen::drawOver(img, gen::circle(22, kSkinDriver, 4, kInk), 6, 62);   // ears
    gen::drawOver(img, gen::circle(22, kSkinDriver, 4, kInk), 92, 62);
    gen::drawOver(img, gen::roundedRect(96, 34, 14, kCap, 4, kInk), 12, 10);          // cap
    gen::drawOver(img, gen::roundedRect(112, 14, 7, rgb(0x15376a), 3, kInk), 4, 38);  // brim
    gen::drawOver(img, gen::star(22, 5, 0.45f, rgb(0xffd166)), 49, 14);               // badge
    gen::drawOver(img, gen::circle(12, kInk), 40, 66);                                // eyes
    gen::drawOver(img, gen::circle(12, kInk), 68, 66);
    gen::drawOver(img, gen::circle(5, rgb(0xffffff)), 43, 68);
    gen::drawOver(img, gen::circle(5, rgb(0xffffff)), 71, 68);
    gen::drawOver(img, gen::softDot(18, rgb(0xff8fa3)), 28, 80);  // cheeks
    gen::drawOver(img, gen::softDot(18, rgb(0xff8fa3)), 74, 80);
    gen::stroke(img, 44, 92, 58, 88, 8, rgb(0x2b1d14));  // moustache
    gen::stroke(img, 62, 88, 76, 92, 8, rgb(0x2b1d14));
    gen::stroke(img, 52, 102, 68, 102, 5, rgb(0xc2185b));  // smile
    return img;
}

PixelImage driverBody() {
    PixelImage img = blank(150, 110);
    gen::drawOver(img, gen::roundedRect(138, 104, 36, kUniform, 4, kInk), 6, 4);
    PixelImage collar = blank(60, 40);
    gen::stroke(collar, 8, 6, 30, 30, 12, rgb(0xffffff));
    gen::stroke(collar, 52, 6, 30, 30, 12, rgb(0xffffff));
    gen::drawOver(img, collar, 45, 2);
    gen::stroke(img, 75, 34, 75, 74, 10, rgb(0xe63946));  // tie
    for (int i = 0; i < 2; ++i) gen::drawOver(img, gen::circle(9, rgb(0xffd166), 2, kInk), 100, 44 + i * 24);
    gen::drawOver(img, gen::roundedRect(26, 18, 5, rgb(0xffffff), 3, kInk), 24, 46);  // name tag
    return img;
}

// The waving arm, raised: the hand at the top, the shoulder at the bottom.
PixelImage driverArm() {
    PixelImage img = blank(48, 110);
    inkedStroke(img, 24, 96, 24, 36, 22, kUniform);
    gen::drawOver(img, gen::circle(36, kSkinDriver, 4, kInk), 6, 4);
    gen::stroke(img, 16, 10, 16, 22, 4, Color{1, 1, 1, 0.5f});
    return img;
}

}  // namespace

void registerTutorialArt(eng::Resources& res) {
    res.registerImage("art/tutHand", pointingHand());
    res.registerImage("art/tutPhone", phone());
    res.registerImage("art/tutShakeMarks", shakeMarks());
    res.registerImage("art/tutSupirHead", driverHead());
    res.registerImage("art/tutSupirBody", driverBody());
    res.registerImage("art/tutSupirArm", driverArm());
}

}  // namespace game
