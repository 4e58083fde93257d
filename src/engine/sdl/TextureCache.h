#pragma once
// Textures the renderer draws with: images by name (generated ones registered
// in Resources first, else a PNG under the assets folder), the rounded-corner
// masks of interface panels and the soft dot of particles. Generated images
// are uploaded again when their version changes. A missing or broken file is
// logged once and drawn without texture.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sdl/SoftRaster.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {
class Resources;
struct PixelImage;
}  // namespace eng

namespace eng::sdl {

// An image ready to draw: its pixels (for our own filler) and, on renderers
// that draw themselves, the SDL texture made from them.
struct DrawImage {
    SDL_Texture* texture = nullptr;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, premultiplied (for our own filler)
    int width = 0, height = 0;
    RasterTexture raster() const { return {pixels.data(), width, height}; }
    bool ready() const { return width > 0 && height > 0; }
};

struct TextureInfo : DrawImage {
    bool opaque = false;  // every pixel fully opaque
};

class TextureCache {
public:
    // sdlTextures: make SDL textures too (renderers that draw themselves).
    TextureCache(SDL_Renderer* renderer, Resources& resources, bool sdlTextures);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // folder: "Textures" for materials, "Sprites" for interface images (the
    // other folder is tried too). nullptr when there is no such image.
    const TextureInfo* get(const std::string& name, const char* folder);
    // A white square mask whose corners are rounded with radius r pixels,
    // (2r + 2) pixels wide: a solid 2-pixel cross in the middle lets it be
    // stretched as nine slices. r is clamped to 1..256.
    const TextureInfo& roundedMask(int r);
    const TextureInfo& softDot();

private:
    struct Entry {
        TextureInfo info;
        const PixelImage* image = nullptr;
        std::uint64_t version = 0;
        bool missing = false;
    };
    TextureInfo upload(const PixelImage& img);
    void release(TextureInfo& t);

    SDL_Renderer* renderer_;
    bool sdlTextures_;
    Resources& resources_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<int, TextureInfo> masks_;
    TextureInfo dot_;
    std::string key_;
};

}  // namespace eng::sdl
