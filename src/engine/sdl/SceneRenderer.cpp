/*
 * Turns a Runtime's scene and interface into lists of triangles and hands them to SoftRaster when
 * the SDL renderer is a software one, to SDL_RenderGeometry otherwise. A call to render takes the
 * pending pictures, builds the interface list, then the world list, joins the two and submits
 * them, leaving presenting to the caller. Pictures share the frame's textures but have a draw list
 * and statistics of their own. A screenshot reads the pixels back from the renderer, so it belongs
 * between render and present.
 */
#include "engine/sdl/SceneRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureCamera.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/InterfaceDrawer.h"
#include "engine/sdl/SoftRaster.h"
#include "engine/sdl/Targets.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/TextureCache.h"
#include "engine/sdl/WorldGeometry.h"

namespace eng::sdl {

namespace {

constexpr Color kNoCameraBackground{0.12f, 0.13f, 0.2f, 1};
// A picture is drawn this many times larger each way and averaged down: its
// edges are smooth without the screen's edge smoothing.
constexpr int kPictureSupersample = 2;
// Applied to each side before supersampling, so the largest picture is filled at 4096 x 4096:
// 16,777,216 pixels, or 64 MiB, for each of the two buffers.
constexpr int kMaxPictureSide = 2048;

// A picture drawn over black and over white gives, per pixel, the share the
// subject covers (what the white shows through) and its colour over black
// (premultiplied): averaged over a k x k block into one straight-alpha pixel.
void composePicture(const std::vector<std::uint32_t>& onBlack, const std::vector<std::uint32_t>& onWhite, int w, int h,
                    int k, PixelImage& out) {
    out.width = w;
    out.height = h;
    // Blocks with no cover are skipped below and keep this zero: fully transparent black.
    out.pixels.assign(static_cast<std::size_t>(w) * h, 0u);
    const int bigW = w * k;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sumA = 0, sumR = 0, sumG = 0, sumB = 0;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const std::size_t i = static_cast<std::size_t>(y * k + dy) * bigW + (x * k + dx);
                    const std::uint32_t b = onBlack[i], wh = onWhite[i];
                    int r = (b >> 16) & 0xff, g = (b >> 8) & 0xff, bl = b & 0xff;
                    // Over white each channel gains 255 less the cover, so the three differences
                    // add up to three times that. Half-covered red reads (128, 0, 0) on black and
                    // (255, 127, 127) on white: seen is 381 and a becomes 255 - 382 / 3 = 128.
                    int seen = ((wh >> 16) & 0xff) - r + ((wh >> 8) & 0xff) - g + (wh & 0xff) - bl;
                    int a = std::clamp(255 - (seen + 1) / 3, 0, 255);
                    sumA += a;
                    sumR += std::min(r, a);
                    sumG += std::min(g, a);
                    sumB += std::min(bl, a);
                }
            if (sumA == 0) continue;
            // Dividing by the summed alpha, not by the block's size, keeps a thin edge from
            // darkening. With one of four pixels opaque red, sumA and sumR are both 255: red comes
            // out as 255, and the alpha below as (255 + 2) / 4 = 64.
            auto straight = [sumA](int c) {
                return static_cast<std::uint32_t>(std::min(255, (c * 255 + sumA / 2) / sumA));
            };
            const auto a = static_cast<std::uint32_t>((sumA + k * k / 2) / (k * k));
            out.pixels[static_cast<std::size_t>(y) * w + x] = (a << 24) | (straight(sumR) << 16) |
                                                              (straight(sumG) << 8) | straight(sumB);
        }
}

}  // namespace

// The order of the fields matters: soft is read to construct textures and text, and list,
// interfaceList and stats are handed to world and interfaceDrawer, so each must stay declared
// before its users. The renderer and the resources are borrowed.
struct SceneRenderer::Impl {
    SDL_Renderer* r;
    Resources& res;
    // Software renderers are filled by our own rasterizer; the others draw
    // the same list with SDL_RenderGeometry.
    bool soft = false;
    TextureCache textures;
    TextCache text;
    std::unique_ptr<SoftRaster> raster;
    std::vector<std::uint32_t> buffer;  // soft drawing for a renderer that is not off-screen
    SDL_Texture* stream = nullptr;
    int streamW = 0, streamH = 0;
    Stats stats;

    // --- the frame's draw list: the world pass, then the interface pass over it
    DrawList list;
    DrawList interfaceList;  // drawn before the world (the filler's threads then work without a break), added after it
    WorldGeometry world;
    InterfaceDrawer interfaceDrawer;
    std::vector<SDL_Vertex> sdlVerts;
    std::size_t worldCommands = 0;  // the world's commands come first; their edges are smoothed
    bool smoothing = true;

    static bool isSoftware(SDL_Renderer* renderer) {
        SDL_RendererInfo info;
        return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }

    // --- pictures of single objects, filled by our own filler on every renderer
    std::unique_ptr<SoftRaster> pictureRaster;  // when the frame has none
    DrawList pictureList;
    Stats pictureStats;
    std::unique_ptr<WorldGeometry> pictureWorld;
    std::vector<std::uint32_t> onBlack, onWhite;

    Impl(SDL_Renderer* renderer, Resources& resources)
        : r(renderer),
          res(resources),
          soft(isSoftware(renderer)),
          textures(renderer, resources, !soft),
          text(renderer, !soft),
          world(textures, soft, list, stats),
          interfaceDrawer(textures, text, interfaceList, stats) {
        if (soft) {
            raster = std::make_unique<SoftRaster>();
            // Lends the filler's threads to the world's building. SoftRaster holds a single
            // current job, so this must not run while a draw is under way; render keeps them apart
            // by building before it submits. The captured this needs an Impl that stays in place.
            world.parallel = [this](int n, const std::function<void(int)>& f) { raster->forEach(n, f); };
        }
    }
    ~Impl() {
        // SDL_DestroyRenderer frees a renderer's textures too, so the SceneRenderer has to go
        // before its SDL_Renderer.
        if (stream) SDL_DestroyTexture(stream);
    }

    // ---------------------------------------------------------------- back ends
    void submitSdl(Color bg) {
        SDL_Color b = toSdl(bg);
        // The loop below takes it that no clip is set at the start; one left by earlier drawing
        // would cut the unclipped commands.
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, b.r, b.g, b.b, 255);
        SDL_RenderClear(r);
        bool clipped = false;
        for (std::size_t i = 0; i < list.cmds.size(); ++i) {
            const RasterCommand& c = list.cmds[i];
            if (c.count == 0) continue;
            if (c.clipped) {
                SDL_Rect rc{c.clipX, c.clipY, c.clipW, c.clipH};
                SDL_RenderSetClipRect(r, &rc);
                clipped = true;
            } else if (clipped) {
                SDL_RenderSetClipRect(r, nullptr);
                clipped = false;
            }
            SDL_Texture* tex = list.cmdTextures[i];
            SDL_BlendMode mode = c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
            // SDL_RenderGeometry blends by the texture's mode when there is a texture and by the
            // renderer's draw mode when there is none.
            if (tex) SDL_SetTextureBlendMode(tex, mode);
            else SDL_SetRenderDrawBlendMode(r, mode);
            sdlVerts.clear();
            for (std::uint32_t k = c.first; k < c.first + c.count; ++k) {
                const RasterVertex& v = list.verts[k];
                sdlVerts.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
            }
            SDL_RenderGeometry(r, tex, sdlVerts.data(), static_cast<int>(sdlVerts.size()), nullptr, 0);
        }
        if (clipped) SDL_RenderSetClipRect(r, nullptr);
    }

    void submitSoft(Color bg, int ow, int oh) {
        SDL_Color b = toSdl(bg);
        std::uint32_t background = 0xff000000u | (b.r << 16) | (b.g << 8) | b.b;
        // An OffscreenTarget registers its surface; for a renderer with none, such as a software
        // window's, this is null and the copying path below is taken.
        SDL_Surface* target = offscreenSurfaceOf(r);
        // The filler writes ow x oh 32-bit pixels straight into the surface's memory, so format
        // and size have to match exactly.
        if (target && target->format->format == SDL_PIXELFORMAT_ARGB8888 && target->w == ow && target->h == oh) {
            SDL_LockSurface(target);
            // With smoothing off the count is 0, and the filler then draws every command in a
            // single pass straight into the target.
            raster->draw(static_cast<std::uint32_t*>(target->pixels), ow, oh, target->pitch, background, list.verts,
                         list.cmds, smoothing ? worldCommands : 0);
            SDL_UnlockSurface(target);
            return;
        }
        // A software window: fill our own image and copy it over.
        buffer.resize(static_cast<std::size_t>(ow) * oh);
        raster->draw(buffer.data(), ow, oh, ow * 4, background, list.verts, list.cmds, smoothing ? worldCommands : 0);
        if (!stream || streamW != ow || streamH != oh) {
            if (stream) SDL_DestroyTexture(stream);
            stream = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ow, oh);
            streamW = ow;
            streamH = oh;
        }
        if (!stream) return;
        SDL_UpdateTexture(stream, nullptr, buffer.data(), ow * 4);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetTextureBlendMode(stream, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, stream, nullptr, nullptr);
    }

    // Fills the camera's view twice, over black and over white, at kPictureSupersample times the
    // size, and lets composePicture recover colour and alpha from the difference. The result goes
    // to the resources under the name in cam.image, not to the renderer's output.
    void takePicture(PictureCamera& cam) {
        const auto started = std::chrono::steady_clock::now();
        const int w = std::clamp(cam.width, 1, kMaxPictureSide), h = std::clamp(cam.height, 1, kMaxPictureSide);
        const int k = kPictureSupersample, bw = w * k, bh = h * k;
        if (!pictureWorld) pictureWorld = std::make_unique<WorldGeometry>(textures, true, pictureList, pictureStats);
        SoftRaster* filler = raster.get();
        if (!filler) {
            if (!pictureRaster) pictureRaster = std::make_unique<SoftRaster>();
            filler = pictureRaster.get();
        }
        WorldGeometry& pw = *pictureWorld;
        // Lengths are already in supersampled pixels, so the scale is 1 and the centre is half the
        // enlarged size: a 100 x 50 picture is 200 x 100 here, centred at (100, 50).
        pw.sx = pw.sy = 1;
        pw.cx = 0.5f * bw;
        pw.cy = 0.5f * bh;
        pictureList.clear();
        pw.buildPicture(cam, static_cast<float>(bh));
        pw.drawWorld(false);
        pw.drawWorld(true);
        const std::size_t n = static_cast<std::size_t>(bw) * bh;
        onBlack.resize(n);
        onWhite.resize(n);
        // Both fills use the same list, so the background is the only thing that differs between
        // them; composePicture depends on that.
        filler->draw(onBlack.data(), bw, bh, bw * 4, 0x000000u, pictureList.verts, pictureList.cmds);
        filler->draw(onWhite.data(), bw, bh, bw * 4, 0xffffffu, pictureList.verts, pictureList.cmds);
        PixelImage img;
        composePicture(onBlack, onWhite, w, h, k, img);
        res.registerImage(cam.image, std::move(img));
        cam.pictureTaken();
        spdlog::debug("picture \"{}\" ({}x{}) taken in {:.1f} ms", cam.image, w, h,
                      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }

    void render(Runtime& rt) {
        // Taken before the lists are built, so a picture made now is registered when the frame is
        // put together. This also happens when the output has no area and the frame itself is
        // given up.
        for (PictureCamera* cam : PictureCamera::pendingIn(rt.scene())) takePicture(*cam);
        int hitsBefore = text.hits, missesBefore = text.misses;
        // Cleared before the early return, so a frame without output reports zeros.
        stats = {};
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        if (ow <= 0 || oh <= 0) return;
        int w = std::max(1, rt.screenWidth()), h = std::max(1, rt.screenHeight());
        float sx = static_cast<float>(ow) / w;
        float sy = static_cast<float>(oh) / h;
        world.sx = interfaceDrawer.sx = sx;
        world.sy = interfaceDrawer.sy = sy;
        world.cx = 0.5f * w;
        world.cy = 0.5f * h;
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        auto t0 = Clock::now();
        interfaceList.clear();
        interfaceDrawer.drawInterface(rt);
        auto t1 = Clock::now();
        list.clear();
        world.buildWorld(rt);
        world.drawWorld(false);
        // Counted before the interface is added, so edge smoothing covers the first world pass
        // alone.
        worldCommands = list.cmds.size();
        list.append(interfaceList);
        auto t2 = Clock::now();
        // Goes into the list after the interface and is therefore painted over it; its time falls
        // into fillMs, as t2 is already taken.
        world.drawWorld(true);
        Color bg = world.haveCamera ? Camera::main()->background : kNoCameraBackground;
        if (soft) submitSoft(bg, ow, oh);
        else submitSdl(bg);
        auto t3 = Clock::now();
        stats.interfaceMs = ms(t0, t1);
        stats.worldMs = ms(t1, t2);
        stats.fillMs = ms(t2, t3);
        stats.drawCalls = static_cast<int>(list.cmds.size());
        text.endFrame();
        stats.textCacheHits = text.hits - hitsBefore;
        stats.textCacheMisses = text.misses - missesBefore;
    }
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Resources& resources)
    : impl_(std::make_unique<Impl>(renderer, resources)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::render(Runtime& rt) {
    if (!impl_->r) return;
    impl_->render(rt);
}

SceneRenderer::Stats SceneRenderer::lastStats() const { return impl_->stats; }

void SceneRenderer::setEdgeSmoothing(bool on) { impl_->smoothing = on; }

bool SceneRenderer::saveScreenshot(const std::string& pngPath, bool rgb) {
    int w = 0, h = 0;
    if (!impl_->r || SDL_GetRendererOutputSize(impl_->r, &w, &h) != 0 || w <= 0 || h <= 0) {
        spdlog::error("screenshot: no renderer to read from");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        spdlog::error("screenshot: cannot make a {}x{} image: {}", w, h, SDL_GetError());
        return false;
    }
    // For an OffscreenTarget this reads the surface that submitSoft filled directly, since the
    // software renderer draws into that same surface.
    bool ok = SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) {
        spdlog::error("screenshot: cannot read the frame: {}", SDL_GetError());
    } else {
        // The frame is opaque; some targets leave the alpha byte undefined.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
        }
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(pngPath).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        SDL_Surface* out = rgb ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0) : s;
        ok = out && IMG_SavePNG(out, pngPath.c_str()) == 0;
        if (!ok) spdlog::error("screenshot: cannot write {}: {}", pngPath, out ? IMG_GetError() : SDL_GetError());
        // Without rgb, out is s itself, which is freed once below.
        if (out && out != s) SDL_FreeSurface(out);
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng::sdl
