#pragma once
// Comparing a drawn picture with a stored golden one within a tolerance (fonts
// and edge smoothing may move a few pixels).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace lptest {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

inline SurfacePtr loadRgba(const std::filesystem::path& p) {
    SurfacePtr raw(IMG_Load(p.c_str()), &SDL_FreeSurface);
    if (!raw) return SurfacePtr(nullptr, &SDL_FreeSurface);
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
}

struct Difference {
    double meanAbs = 0;         // mean of |a - b| over every channel, 0..255
    double differentShare = 0;  // pixels whose largest channel difference exceeds the threshold
};

inline Difference compare(SDL_Surface* a, SDL_Surface* b, int threshold) {
    Difference d;
    long long sum = 0, different = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* pa = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
        auto* pb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                int delta = std::abs(int(pa[x * 4 + c]) - int(pb[x * 4 + c]));
                sum += delta;
                worst = std::max(worst, delta);
            }
            if (worst > threshold) ++different;
        }
    }
    double pixels = double(a->w) * a->h;
    d.meanAbs = double(sum) / (pixels * 3);
    d.differentShare = double(different) / pixels;
    return d;
}

// The limits a drawn picture must stay within.
inline constexpr int kGoldenChannelThreshold = 40;
inline constexpr double kGoldenMeanAbs = 2.5;
inline constexpr double kGoldenDifferentShare = 0.015;

}  // namespace lptest
