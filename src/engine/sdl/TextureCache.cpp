/*
 * Turns images into drawable TextureInfo records and keeps them by folder and name, so later
 * requests reuse the first result. A lookup asks Resources first and then looks for a PNG in the
 * requested folder and its alternative; both routes end in one upload step. That step stores
 * premultiplied pixels and, when SDL textures are wanted, a texture made from the original pixels.
 * The rounded masks and the dot are generated on demand and pass through the same step. Failed
 * lookups are stored too, so their warning is not repeated.
 */
#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "engine/Resources.h"
#include "engine/render/Procedural.h"

namespace eng::sdl {

namespace fs = std::filesystem;

namespace {
constexpr int kMinTextureSide = 32;
}

TextureCache::TextureCache(SDL_Renderer* renderer, Resources& resources, bool sdlTextures)
    : renderer_(renderer), sdlTextures_(sdlTextures), resources_(resources) {}

// SDL_DestroyRenderer also frees the renderer's textures, so the cache has to be destroyed before
// the renderer.
TextureCache::~TextureCache() {
    for (auto& [k, e] : entries_) release(e.info);
    for (auto& [k, m] : masks_) release(m);
    release(dot_);
}

void TextureCache::release(TextureInfo& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t = TextureInfo{};
}

TextureInfo TextureCache::upload(const PixelImage& source) {
    TextureInfo t;
    // The result keeps zero size here, so ready() is false and get() returns nullptr for it.
    if (source.width <= 0 || source.height <= 0 ||
        source.pixels.size() < static_cast<std::size_t>(source.width) * source.height)
        return t;
    t.width = source.width;
    t.height = source.height;
    t.pixels.resize(static_cast<std::size_t>(t.width) * t.height);
    // Reads exactly width * height pixels; surplus ones in the source are ignored.
    std::transform(source.pixels.begin(), source.pixels.begin() + t.pixels.size(), t.pixels.begin(), premultiply);
    t.opaque = std::all_of(t.pixels.begin(), t.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xff; });
    if (!sdlTextures_) return t;
    // SDL's software triangle filler samples tiny textures wrongly (a 2x2
    // checker comes out as one colour): blow them up, texel for texel.
    const PixelImage* src = &source;
    PixelImage big;
    // Doubles until the shorter side reaches the minimum: a 2x2 image gets k = 16 and becomes
    // 32x32, a 10x40 one gets k = 4 and becomes 40x160. The recorded width and height stay those
    // of the source.
    int k = 1;
    while (std::min(source.width, source.height) * k < kMinTextureSide) k *= 2;
    if (k > 1) {
        big.width = source.width * k;
        big.height = source.height * k;
        big.pixels.resize(static_cast<std::size_t>(big.width) * big.height);
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x)
                big.pixels[static_cast<std::size_t>(y) * big.width + x] =
                    source.pixels[static_cast<std::size_t>(y / k) * source.width + x / k];
        src = &big;
    }
    const PixelImage& img = *src;
    t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    // Only the SDL texture is lacking in this case: size and pixels are set, so the entry still
    // counts as ready.
    if (!t.texture) {
        spdlog::warn("render: cannot make a {}x{} texture: {}", img.width, img.height, SDL_GetError());
        return t;
    }
    // The source goes up without premultiplying, because SDL_BLENDMODE_BLEND multiplies colour by
    // alpha itself.
    SDL_UpdateTexture(t.texture, nullptr, img.pixels.data(), img.width * 4);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return t;
}

const TextureInfo* TextureCache::get(const std::string& name, const char* folder) {
    if (name.empty()) return nullptr;
    key_.assign(folder).append(":").append(name);
    auto it = entries_.find(key_);
    if (it != entries_.end()) {
        Entry& e = it->second;
        // Entries loaded from files or marked missing have no image and are returned as stored. If
        // Resources no longer knows the name, the last upload stays in use.
        if (e.image) {
            // A generated image may have been replaced or redrawn since.
            PixelImage* now = resources_.image(name);
            if (now && (now != e.image || now->version != e.version)) {
                release(e.info);
                e.info = upload(*now);
                e.image = now;
                e.version = now->version;
            }
        }
        return e.missing || !e.info.ready() ? nullptr : &e.info;
    }
    Entry e;
    if (PixelImage* img = resources_.image(name)) {
        e.info = upload(*img);
        e.image = img;
        e.version = img->version;
    } else {
        const char* other = std::string_view(folder) == "Textures" ? "Sprites" : "Textures";
        fs::path file;
        for (const char* dir : {folder, other}) {
            fs::path p = resources_.assetsDir() / dir / (name + ".png");
            // With an error code, a failing file check counts as not found instead of throwing.
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) {
                file = p;
                break;
            }
        }
        if (file.empty()) {
            spdlog::warn("render: no image \"{}\" (neither generated nor {}/{}.png); drawing without it", name, folder,
                         name);
            e.missing = true;
        } else if (SDL_Surface* s = IMG_Load(file.string().c_str())) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb) {
                PixelImage img;
                img.width = argb->w;
                img.height = argb->h;
                img.pixels.resize(static_cast<std::size_t>(argb->w) * argb->h);
                // Copied row by row because a surface's pitch can be larger than its width times
                // four.
                for (int y = 0; y < argb->h; ++y)
                    std::memcpy(&img.pixels[static_cast<std::size_t>(y) * argb->w],
                                static_cast<const char*>(argb->pixels) + y * argb->pitch, argb->w * 4u);
                SDL_FreeSurface(argb);
                e.info = upload(img);
            }
            // Also covers a failed conversion, which leaves the info empty.
            e.missing = !e.info.ready();
        } else {
            spdlog::warn("render: \"{}\" is not a readable PNG ({}); drawing without it", file.string(),
                         IMG_GetError());
            e.missing = true;
        }
    }
    // Elements of an unordered_map keep their address when it grows, so pointers returned earlier
    // survive new entries.
    auto& slot = entries_[key_] = std::move(e);
    return slot.missing || !slot.info.ready() ? nullptr : &slot.info;
}

const TextureInfo& TextureCache::roundedMask(int r) {
    r = std::clamp(r, 1, 256);
    auto it = masks_.find(r);
    if (it != masks_.end()) return it->second;
    int size = 2 * r + 2;
    PixelImage img;
    img.width = img.height = size;
    img.pixels.assign(static_cast<std::size_t>(size) * size, 0xffffffffu);
    // Anti-aliased quarter circles in the corners, centred r pixels in.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Each pixel centre is measured from the nearest point of the inner square r..size -
            // r. With r = 4 and size = 10, pixel (1, 1) has its centre at 1.5 and is measured from
            // (4, 4): d is about 3.54, a about 0.96, alpha 246. Pixel (0, 0) has d of about 4.95
            // and becomes transparent.
            float cx = px < r ? static_cast<float>(r) : (px > size - r ? static_cast<float>(size - r) : px);
            float cy = py < r ? static_cast<float>(r) : (py > size - r ? static_cast<float>(size - r) : py);
            float d = std::hypot(px - cx, py - cy);
            float a = std::clamp(static_cast<float>(r) - d + 0.5f, 0.0f, 1.0f);
            img.pixels[static_cast<std::size_t>(y) * size + x] =
                (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | 0x00ffffffu;
        }
    return masks_[r] = upload(img);
}

const TextureInfo& TextureCache::softDot() {
    // ready() looks only at the size, so a dot without an SDL texture is not uploaded again.
    if (!dot_.ready()) dot_ = upload(gen::softDot(32, {1, 1, 1, 1}));
    return dot_;
}

}  // namespace eng::sdl
