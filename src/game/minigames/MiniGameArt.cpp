#include "game/minigames/MiniGameArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/render/Procedural.h"

namespace game {

namespace {

using eng::Color;
using eng::PixelImage;
namespace gen = eng::gen;

// Paints a shape given by its signed distance in pixels (negative inside), anti-aliased over one pixel.
void paintShape(PixelImage& img, Color c, const std::function<float(float, float)>& distance) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0) continue;
            std::uint32_t& px = img.pixels[static_cast<std::size_t>(y * img.width + x)];
            const Color under = gen::unpackColor(px);
            const float a = c.a * cover;
            const float outA = a + under.a * (1 - a);
            auto mix = [&](float top, float bottom) {
                return outA > 0 ? (top * a + bottom * under.a * (1 - a)) / outA : 0.0f;
            };
            px = gen::packColor({mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), outA});
        }
}

// A heart of the given width centred at (cx, cy), y down, from two circles and a point.
float heartDistance(float x, float y, float cx, float cy, float size) {
    const float r = size * 0.27f;
    const float lobeY = cy - size * 0.12f;
    const float dl = std::hypot(x - (cx - r * 0.95f), y - lobeY) - r;
    const float dr = std::hypot(x - (cx + r * 0.95f), y - lobeY) - r;
    // The lower point: inside the triangle below the lobes.
    const float tipY = cy + size * 0.42f;
    const float halfW = r * 1.95f;
    const float t = std::clamp((y - lobeY) / (tipY - lobeY), 0.0f, 1.0f);
    const float width = halfW * (1.0f - t);
    const float dTri = y < lobeY ? 1e9f : (std::abs(x - cx) - width) * 0.75f;
    const float dBelow = y > tipY ? y - tipY : -1e9f;
    return std::min({dl, dr, std::max(dTri, dBelow)});
}

// A round like badge: a coloured disc with a rim, a white heart (or a cracked one) and a shine.
PixelImage likeBadge(int size, Color fill, Color rim, bool cracked) {
    PixelImage img = gen::circle(size, fill, static_cast<float>(size) * 0.07f, rim);
    const float c = static_cast<float>(size) * 0.5f, s = static_cast<float>(size) * 0.56f;
    const Color white{1, 1, 1, 1};
    paintShape(img, white, [&](float x, float y) {
        float d = heartDistance(x, y, c, c + s * 0.04f, s);
        if (cracked) {
            // A zig-zag crack down the middle.
            const float zig = std::abs(std::fmod(y * 0.25f, 2.0f) - 1.0f) * s * 0.08f;
            d = std::max(d, s * 0.035f - std::abs(x - c - zig + s * 0.04f));
        }
        return d;
    });
    paintShape(img, Color{1, 1, 1, 0.45f}, [&](float x, float y) {
        return std::hypot((x - c * 0.62f) * 1.4f, y - c * 0.5f) - static_cast<float>(size) * 0.09f;
    });
    return img;
}

// The likes game's trigger icon: a phone with a heart on its screen; unlit it is grey.
PixelImage phoneIcon(int size, bool lit) {
    const Color body = lit ? Color::rgb(0x3b2f63) : Color::rgb(0x6c6a75);
    const Color screen = lit ? Color::rgb(0x4cc9f0) : Color::rgb(0xa9a6b3);
    const Color heart = lit ? Color::rgb(0xff4d6d) : Color::rgb(0xe6e4ea);
    PixelImage img{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size), 0u), 0};
    const int w = size * 6 / 10, h = size * 9 / 10;
    gen::drawOver(img, gen::roundedRect(w, h, static_cast<float>(size) * 0.1f, body), (size - w) / 2, (size - h) / 2);
    const int sw = w * 8 / 10, sh = h * 7 / 10;
    gen::drawOver(img, gen::roundedRect(sw, sh, static_cast<float>(size) * 0.04f, screen), (size - sw) / 2,
                  (size - sh) / 2 - size / 40);
    const float c = static_cast<float>(size) * 0.5f;
    paintShape(img, heart,
               [&](float x, float y) { return heartDistance(x, y, c, c, static_cast<float>(size) * 0.32f); });
    return img;
}

// The horn game's trigger icon: a bus horn (a flared trumpet) with sound waves; unlit it is grey.
PixelImage hornIcon(int size, bool lit) {
    const Color brass = lit ? Color::rgb(0xffc43d) : Color::rgb(0xb8b5bf);
    const Color wave = lit ? Color::rgb(0xff4d9d) : Color::rgb(0xe6e4ea);
    PixelImage img{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size), 0u), 0};
    const float s = static_cast<float>(size);
    // The flare widens from the mouthpiece at the left to the bell at the right.
    paintShape(img, brass, [&](float x, float y) {
        const float x0 = s * 0.12f, x1 = s * 0.66f;
        const float t = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
        const float half = s * (0.05f + 0.25f * t * t);
        const float dx = std::max(x0 - x, x - x1);
        return std::max(dx, std::abs(y - s * 0.5f) - half);
    });
    for (int k = 0; k < 2; ++k) {
        const float r = s * (0.2f + 0.12f * static_cast<float>(k));
        paintShape(img, wave, [&](float x, float y) {
            const float d = std::abs(std::hypot(x - s * 0.62f, y - s * 0.5f) - r) - s * 0.025f;
            return x < s * 0.7f + static_cast<float>(k) * s * 0.02f ? std::max(d, s * 0.7f - x) : d;
        });
    }
    return img;
}

}  // namespace

void MiniGameArt::awake() {
    eng::Resources& res = eng::Runtime::get().resources();
    constexpr int kLike = 112, kIcon = 96;
    res.registerImage("mg1/likeGold", likeBadge(kLike, Color::rgb(0xffc43d), Color::rgb(0xe08e0b), false));
    res.registerImage("mg1/likePink", likeBadge(kLike, Color::rgb(0xff4d9d), Color::rgb(0xc9184a), false));
    res.registerImage("mg1/likeBlue", likeBadge(kLike, Color::rgb(0x4cc9f0), Color::rgb(0x277da1), false));
    res.registerImage("mg1/likeBroken", likeBadge(kLike, Color::rgb(0x6c6a75), Color::rgb(0x3b2f63), true));
    res.registerImage("mg/iconLikes", phoneIcon(kIcon, false));
    res.registerImage("mg/iconLikesLit", phoneIcon(kIcon, true));
    res.registerImage("mg/iconHorn", hornIcon(kIcon, false));
    res.registerImage("mg/iconHornLit", hornIcon(kIcon, true));
}

}  // namespace game
