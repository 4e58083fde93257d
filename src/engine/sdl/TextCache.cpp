/*
 * Turns text requests into premultiplied pixel images, and SDL textures if asked, and keeps them
 * for reuse. A lookup key is built from what shapes the image; on a miss a size is chosen, the
 * text laid out, the lines rendered to a surface and the result stored. Fonts come in two kinds:
 * one shared font per weight, resized on demand, and a bounded list opened at fixed sizes from
 * font files held in memory. Both caches are stamped with a frame counter that only endFrame
 * advances, so it has to run once per frame for old texts to be dropped.
 */
#include "engine/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace eng::sdl {

namespace {

constexpr long long kEvictAfterFrames = 120;
// Not a hard cap: above it endFrame only shortens the time an unused text is kept.
constexpr std::size_t kMaxEntries = 600;
// Shrinking stops here even if the text still does not fit; requests already smaller keep their
// own size.
constexpr int kMinShrinkPixels = 8;
constexpr std::size_t kMaxSizedFonts = 48;
// The largest rendered text, either way: what lies beyond is off any screen,
// and a stored text of a million letters must not become a texture that big.
constexpr int kMaxTexturePixels = 4096;

std::string findFont(bool bold) {
    const char* fallback = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string found;
    if (FcConfig* cfg = FcInitLoadConfigAndFonts()) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
        if (pat) {
            FcConfigSubstitute(cfg, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult res;
            if (FcPattern* match = FcFontMatch(cfg, pat, &res)) {
                FcChar8* family = nullptr;
                FcChar8* file = nullptr;
                int weight = 0;
                // Fontconfig always answers; only take the answer when it is the family asked for.
                if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                    FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                    std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans") {
                    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
                    // A regular face can be the nearest match for a bold request; it is refused so
                    // that the fallback path gets its turn. The string belongs to the match, so it
                    // is copied before the pattern is destroyed.
                    if (!bold || weight >= FC_WEIGHT_BOLD) found = reinterpret_cast<const char*>(file);
                }
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pat);
        }
        FcConfigDestroy(cfg);
    }
    std::error_code ec;
    // The error_code overload keeps a file system error from throwing; it just counts as no file.
    if (found.empty() || !std::filesystem::is_regular_file(found, ec)) {
        if (std::filesystem::is_regular_file(fallback, ec)) {
            found = fallback;
        } else {
            spdlog::error("text: no DejaVu Sans{} font found (install fonts-dejavu-core); texts are not drawn",
                          bold ? " Bold" : "");
            found.clear();
        }
    }
    return found;
}

// Straight-alpha "over" of src onto dst at (ox, oy); both ARGB8888.
void compositeOver(SDL_Surface* dst, SDL_Surface* src, int ox, int oy) {
    for (int y = 0; y < src->h; ++y) {
        int dy = y + oy;
        if (dy < 0 || dy >= dst->h) continue;
        // Pitch is in bytes, so the row offset is added before the cast to pixels.
        auto* s =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int dx = x + ox;
            if (dx < 0 || dx >= dst->w) continue;
            std::uint32_t sp = s[x];
            std::uint32_t sa = sp >> 24;
            if (sa == 0) continue;
            std::uint32_t dp = d[dx];
            std::uint32_t da = dp >> 24;
            // An opaque source or an empty destination gives exactly the source pixel, with no
            // rounding.
            if (sa == 255 || da == 0) {
                d[dx] = sp;
                continue;
            }
            // a = sa + da (1 - sa); c = (cs sa + cd da (1 - sa)) / a, in 0..255 fixed point.
            std::uint32_t dw = da * (255 - sa);  // 0..65025
            // Half-opaque white over opaque black: sa = 128, da = 255 gives dw = 32385 and a =
            // 32640 + 32385 = 65025, which is alpha 255; each channel is 255 * 128 * 255 / 65025 =
            // 128. Since sa is at least 1 here, a is never zero, and the sums stay below 2^24.
            std::uint32_t a = sa * 255 + dw;     // alpha * 255
            auto ch = [&](int shift) {
                std::uint32_t cs = (sp >> shift) & 0xff, cd = (dp >> shift) & 0xff;
                return ((cs * sa * 255 + cd * dw) / a) & 0xff;
            };
            d[dx] = ((a / 255) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
}

// Takes over the surface: when a conversion is needed the old one is freed, even if the conversion
// fails and null comes back. The caller frees only the result.
SDL_Surface* toArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

// Both weights are looked up once per process, on the first call, so fonts installed later are not
// noticed.
const std::string& TextCache::fontPath(bool bold) {
    static const std::string regular = findFont(false);
    static const std::string boldPath = findFont(true);
    return bold ? boldPath : regular;
}

TextCache::TextCache(SDL_Renderer* renderer, bool sdlTextures) : renderer_(renderer), sdlTextures_(sdlTextures) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        spdlog::error("text: SDL_ttf cannot start: {}", TTF_GetError());
        return;
    }
    for (int b = 0; b < 2; ++b) {
        const std::string& path = fontPath(b == 1);
        if (path.empty()) continue;
        // Read once: fonts of their own sizes are opened from memory.
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
            Sint64 n = SDL_RWsize(rw);
            if (n > 0) {
                fontData_[b].resize(static_cast<std::size_t>(n));
                // A short read counts as no file, so a truncated font is never opened.
                if (SDL_RWread(rw, fontData_[b].data(), 1, fontData_[b].size()) != fontData_[b].size())
                    fontData_[b].clear();
            }
            SDL_RWclose(rw);
        }
        // SDL reads straight from fontData_ without copying it, so the buffer must stay unchanged
        // while any font opened from it lives. The 1 lets SDL_ttf close the stream itself; 16 is
        // only a starting size.
        fonts_[b] =
            fontData_[b].empty()
                ? nullptr
                : TTF_OpenFontRW(SDL_RWFromConstMem(fontData_[b].data(), static_cast<int>(fontData_[b].size())), 1, 16);
        if (!fonts_[b]) {
            spdlog::error("text: cannot open {}: {}", path, TTF_GetError());
            // With the data gone, sizedFont gives null for this weight as well.
            fontData_[b].clear();
        }
        fontSize_[b] = 16;
    }
}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        if (e.t.texture) SDL_DestroyTexture(e.t.texture);
    // Fonts must not be closed once SDL_ttf has shut down.
    if (TTF_WasInit()) {
        for (TTF_Font* f : fonts_)
            if (f) TTF_CloseFont(f);
        for (SizedFont& f : sized_) TTF_CloseFont(f.font);
    }
}

// Finds or opens a font kept at one size and outline, which spares the glyph cache that resizing
// would flush. The list keeps ownership.
TTF_Font* TextCache::sizedFont(bool bold, int px, int outline) {
    // Without a bold face, bold requests share the regular entries instead of opening duplicates.
    bold = bold && fonts_[1];
    for (SizedFont& f : sized_)
        if (f.bold == bold && f.px == px && f.outline == outline) {
            f.lastUsed = frame_;
            return f.font;
        }
    const std::vector<unsigned char>& data = fontData_[bold ? 1 : 0];
    TTF_Font* f = data.empty() ? nullptr
                               : TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, px);
    if (!f) return nullptr;  // the shared font does the same, only slower
    if (outline > 0) TTF_SetFontOutline(f, outline);
    // Done after the open succeeded, so a failure evicts nothing. The lowest lastUsed goes, the
    // earliest in the list on a tie.
    if (sized_.size() >= kMaxSizedFonts) {
        auto oldest = std::min_element(sized_.begin(), sized_.end(),
                                       [](const SizedFont& a, const SizedFont& b) { return a.lastUsed < b.lastUsed; });
        TTF_CloseFont(oldest->font);
        sized_.erase(oldest);
    }
    sized_.push_back({bold, px, outline, f, frame_});
    return f;
}

// Returns the shared font of this weight, regular if bold is missing. A later call with another
// size changes the same font, so ask again before using it at a given size.
TTF_Font* TextCache::font(bool bold, int px) {
    int i = bold && fonts_[1] ? 1 : 0;
    TTF_Font* f = fonts_[i];
    if (!f) return nullptr;
    if (fontSize_[i] != px) {
        TTF_SetFontSize(f, px);
        fontSize_[i] = px;
    }
    return f;
}

int TextCache::measure(TTF_Font* f, std::string_view s) {
    if (s.empty()) return 0;
    // SDL_ttf wants a terminated string, which a view does not promise; the member buffer is
    // reused to avoid an allocation per piece.
    piece_.assign(s);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, piece_.c_str(), &w, &h);
    return w;
}

void TextCache::layout(TTF_Font* f, const std::string& text, int maxWidth, std::vector<Line>& out) {
    ui::TextLayoutLimits limits;
    // With a line skip of 20 this allows 4096 / 20 = 204 lines; the inner max guards the division,
    // the outer keeps at least one line.
    limits.maxLines = std::max(1, kMaxTexturePixels / std::max(1, TTF_FontLineSkip(f)));
    limits.maxLineWidth = kMaxTexturePixels;
    ui::layoutText(
        text, maxWidth, [this, f](std::string_view s) { return measure(f, s); }, out, limits);
}

// Draws the lines into a new transparent surface that the caller frees, or returns null if there
// is nothing to draw. o is the outline width, added as a margin on every side.
SDL_Surface* TextCache::renderLines(TTF_Font* f, TTF_Font* outlined, const std::vector<Line>& lines,
                                    const TextRequest& r, int o) {
    int maxW = 0;
    for (const Line& l : lines) maxW = std::max(maxW, l.width);
    int skip = TTF_FontLineSkip(f), height = TTF_FontHeight(f);
    // Three lines with skip 20, height 19 and outline 2 need 40 + 19 + 4 = 63 rows.
    int w = maxW + 2 * o, h = skip * static_cast<int>(lines.size() - 1) + height + 2 * o;
    if (maxW <= 0 || h <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    SDL_Color fill = r.color;
    // Fill alpha is ignored, matching the cache key, which leaves it out.
    fill.a = 255;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.text.empty()) continue;
        piece_.assign(l.text);
        // Alignment is against the longest line, not the box: with maxW 100, a line of 60 starts
        // at 20 centred or 40 right-aligned.
        int x = r.align == 1 ? (maxW - l.width) / 2 : (r.align == 2 ? maxW - l.width : 0);
        int y = static_cast<int>(i) * skip;
        if (o > 0) {
            // Without a separate outlined font, the outline is switched on for this call and off
            // again, or the fill below would be drawn outlined too.
            if (!outlined) TTF_SetFontOutline(f, o);
            SDL_Surface* os = toArgb(TTF_RenderUTF8_Blended(outlined ? outlined : f, piece_.c_str(), r.outline));
            if (!outlined) TTF_SetFontOutline(f, 0);
            if (os) {
                compositeOver(out, os, x, y);
                SDL_FreeSurface(os);
            }
        }
        if (SDL_Surface* fs = toArgb(TTF_RenderUTF8_Blended(f, piece_.c_str(), fill))) {
            // Outlined glyphs reach o pixels further on each side, so the fill is shifted by o to
            // sit in their middle.
            compositeOver(out, fs, x + o, y + o);
            SDL_FreeSurface(fs);
        }
    }
    return out;
}

const TextTexture* TextCache::get(const TextRequest& r) {
    if (!r.text || r.text->empty() || !fonts_[0] || r.pixelSize <= 0) return nullptr;
    int px = std::clamp(r.pixelSize, 1, 512);
    bool outline = r.outline.a > 0;
    int wrapW = r.wrap ? r.boxWidth : 0;
    // The text goes last, so a separator inside it cannot be confused with the fields before it.
    // Box sizes count only when wrapping or shrinking uses them, letting equal texts in different
    // boxes share an image.
    key_.clear();
    fmt::format_to(
        std::back_inserter(key_), "{}|{}|{}|{:08x}|{:08x}|{}|{}|{}|{}", px, r.bold ? 1 : 0, r.align,
        (r.color.r << 16) | (r.color.g << 8) | r.color.b,
        outline ? (static_cast<unsigned>(r.outline.a) << 24) | (r.outline.r << 16) | (r.outline.g << 8) | r.outline.b
                : 0u,
        wrapW, r.shrinkToFit ? r.boxWidth : 0, r.shrinkToFit ? r.boxHeight : 0, *r.text);
    if (auto it = entries_.find(key_); it != entries_.end()) {
        ++hits;
        it->second.lastUsed = frame_;
        // Failed renders are stored too, so they return null here without being tried again each
        // frame.
        return it->second.t.ready() ? &it->second.t : nullptr;
    }
    ++misses;
    auto outlineOf = [outline](int size) {
        // Size 20 gives 1, size 21 gives 2; never less than 1 when an outline is wanted.
        return outline ? std::max(1, static_cast<int>(std::lround(size / 14.0))) : 0;
    };
    auto fits = [&](int size) {
        // Only the full size gets its own font; the bisection's trial sizes use the shared one, so
        // they do not crowd out the sized fonts.
        TTF_Font* f = size == px ? sizedFont(r.bold, size, 0) : nullptr;
        if (!f) f = font(r.bold, size);
        layout(f, *r.text, wrapW, lines_);
        int o = outlineOf(size);
        int maxW = 0;
        for (const Line& l : lines_) maxW = std::max(maxW, l.width);
        int h = TTF_FontLineSkip(f) * static_cast<int>(lines_.size() - 1) + TTF_FontHeight(f);
        // When wrapping, only the height decides.
        return h + 2 * o <= std::max(1, r.boxHeight) && (wrapW > 0 || maxW + 2 * o <= std::max(1, r.boxWidth));
    };
    int size = px;
    if (r.shrinkToFit && r.boxHeight > 0 && !fits(px)) {
        // The largest size that fits, by bisection.
        int lo = std::min(kMinShrinkPixels, px), hi = px - 1;
        // Used if no trial fits. For px = 20 with 14 the largest fit, the trials are 13 (fits), 16
        // (no), 14 (fits), 15 (no), leaving 14. For px = 8 or less the loop does not run.
        size = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    TTF_Font* f = sizedFont(r.bold, size, 0);
    if (!f) f = font(r.bold, size);
    // Laid out again because lines_ holds the last trial, which may be of another size.
    layout(f, *r.text, wrapW, lines_);
    const int o = outlineOf(size);
    TTF_Font* outlined = o > 0 ? sizedFont(r.bold, size, o) : nullptr;
    Entry e;
    e.lastUsed = frame_;
    e.t.pixelSize = size;
    if (SDL_Surface* s = renderLines(f, outlined, lines_, r, o)) {
        e.t.width = s->w;
        e.t.height = s->h;
        e.t.pixels.resize(static_cast<std::size_t>(s->w) * s->h);
        for (int y = 0; y < s->h; ++y) {
            const auto* src =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
            // Rows are packed without the surface's padding and premultiplied for the software
            // filler. The SDL texture below is made from the untouched straight-alpha surface, as
            // its blend mode expects.
            std::transform(src, src + s->w, &e.t.pixels[static_cast<std::size_t>(y) * s->w], premultiply);
        }
        if (sdlTextures_) {
            e.t.texture = SDL_CreateTextureFromSurface(renderer_, s);
            if (e.t.texture) SDL_SetTextureBlendMode(e.t.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_FreeSurface(s);
    }
    auto& slot = entries_[key_] = std::move(e);
    return slot.t.ready() ? &slot.t : nullptr;
}

void TextCache::endFrame() {
    ++frame_;
    bool over = entries_.size() > kMaxEntries;
    // When frame_ becomes 500, texts last used before frame 380 go, or before 498 when over the
    // limit. Those of the frame just ended carry 499 and always stay.
    long long horizon = frame_ - (over ? 2 : kEvictAfterFrames);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed < horizon) {
            if (it->second.t.texture) SDL_DestroyTexture(it->second.t.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::sdl
