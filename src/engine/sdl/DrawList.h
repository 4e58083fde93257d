#pragma once
// The frame's draw list, shared by the world pass and the interface pass:
// vertices in output pixels, grouped into commands of one texture, blend mode
// and clip. Kept between frames, so a frame allocates nothing once it has
// grown to size. Software targets hand it to our own filler, the others to
// SDL_RenderGeometry.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/SoftRaster.h"
#include "engine/sdl/TextureCache.h"

namespace eng::sdl {

inline SDL_Color toSdl(Color c) {
    // Rounded halves up, as lround does for these (non-negative) values, without its call.
    auto ch = [](float v) {
        float f = std::clamp(v, 0.0f, 1.0f) * 255.0f;  // NaN stays NaN here...
        if (!(f >= 0)) f = 0;                          // ...and is drawn as 0
        int i = static_cast<int>(f);
        return static_cast<Uint8>(i + (f - static_cast<float>(i) >= 0.5f ? 1 : 0));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

struct DrawList {
    std::vector<RasterVertex> verts;
    std::vector<RasterCommand> cmds;
    std::vector<SDL_Texture*> cmdTextures;
    bool clipOn = false;
    SDL_Rect clip{};

    void clear() {
        verts.clear();
        cmds.clear();
        cmdTextures.clear();
        clipOn = false;
    }

    void use(const DrawImage* img, bool blend, bool filter, bool wrap) {
        useAt(img, blend, filter, wrap, static_cast<std::uint32_t>(verts.size()));
    }
    // The same for vertices that start at first (already in verts, or next).
    void useAt(const DrawImage* img, bool blend, bool filter, bool wrap, std::uint32_t first) {
        if (img && !img->ready()) img = nullptr;
        if (!cmds.empty()) {
            const RasterCommand& c = cmds.back();
            bool sameClip = c.clipped == clipOn && (!clipOn || (c.clipX == clip.x && c.clipY == clip.y &&
                                                                c.clipW == clip.w && c.clipH == clip.h));
            if (sameClip && c.texture.pixels == (img ? img->pixels.data() : nullptr) && c.blend == blend &&
                c.filter == filter && c.wrap == wrap)
                return;
        }
        RasterCommand c;
        if (img) c.texture = img->raster();
        c.blend = blend;
        c.filter = filter;
        c.wrap = wrap;
        c.clipped = clipOn;
        c.clipX = clip.x;
        c.clipY = clip.y;
        c.clipW = clip.w;
        c.clipH = clip.h;
        c.first = first;
        cmds.push_back(c);
        cmdTextures.push_back(img ? img->texture : nullptr);
    }
    // Another list's commands after these, as if they had been drawn here.
    void append(const DrawList& o) {
        for (std::size_t i = 0; i < o.cmds.size(); ++i) {
            const RasterCommand& c = o.cmds[i];
            bool merged = false;
            if (!cmds.empty()) {
                const RasterCommand& b = cmds.back();
                merged = b.clipped == c.clipped &&
                         (!c.clipped ||
                          (b.clipX == c.clipX && b.clipY == c.clipY && b.clipW == c.clipW && b.clipH == c.clipH)) &&
                         b.texture.pixels == c.texture.pixels && b.blend == c.blend && b.filter == c.filter &&
                         b.wrap == c.wrap;
            }
            if (!merged) {
                cmds.push_back(c);
                cmds.back().first = static_cast<std::uint32_t>(verts.size());
                cmds.back().count = 0;
                cmdTextures.push_back(o.cmdTextures[i]);
            }
            verts.insert(verts.end(), o.verts.begin() + c.first, o.verts.begin() + c.first + c.count);
            cmds.back().count += c.count;
        }
    }
    void put(const RasterVertex& v) {
        verts.push_back(v);
        ++cmds.back().count;
    }
    void putTriangle(const RasterVertex* v) {
        verts.insert(verts.end(), v, v + 3);
        cmds.back().count += 3;
    }
};

}  // namespace eng::sdl
