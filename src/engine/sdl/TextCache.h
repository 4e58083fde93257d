#pragma once
// Text rendered with SDL_ttf into textures, cached by what was asked for
// (text, size, style, colours, box) and evicted when unused for a while.
// Fonts: DejaVu Sans and DejaVu Sans Bold found through fontconfig, with the
// Debian path as the fallback (fontconfig matches any family to something).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_pixels.h>

#include "engine/sdl/TextureCache.h"
#include "engine/ui/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

struct TextRequest {
    const std::string* text = nullptr;
    int pixelSize = 16;
    bool bold = false;
    SDL_Color color{255, 255, 255, 255};  // alpha is applied when drawing
    SDL_Color outline{0, 0, 0, 0};        // alpha 0: none
    int boxWidth = 0, boxHeight = 0;      // pixels
    bool wrap = true;
    bool shrinkToFit = true;
    int align = 0;  // lines: 0 left, 1 centre, 2 right
};

struct TextTexture : DrawImage {
    int pixelSize = 0;  // size used after shrinking
};

class TextCache {
public:
    // sdlTextures: make SDL textures too (renderers that draw themselves).
    TextCache(SDL_Renderer* renderer, bool sdlTextures);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool fontsLoaded() const { return fonts_[0] != nullptr; }
    // nullptr when there is nothing to draw (empty text, no font).
    const TextTexture* get(const TextRequest& r);
    // Forgets textures not used for a while; call once per rendered frame.
    void endFrame();
    int hits = 0, misses = 0;
    std::size_t size() const { return entries_.size(); }

    // Paths of the regular and bold fonts found (empty when none).
    static const std::string& fontPath(bool bold);

private:
    using Line = ui::TextLine;
    struct Entry {
        TextTexture t;
        long long lastUsed = 0;
    };
    // The shared font of a style, set to a size (measuring while shrinking).
    TTF_Font* font(bool bold, int px);
    // A font of its own for a style, size and outline, kept while it is used:
    // its glyphs stay loaded (SDL_ttf forgets them when size or outline change).
    TTF_Font* sizedFont(bool bold, int px, int outline);
    int measure(TTF_Font* f, std::string_view s);
    // Lines of text for f; at most as many as fit kMaxTexturePixels, none wider.
    void layout(TTF_Font* f, const std::string& text, int maxWidth, std::vector<Line>& out);
    // outlined: f with the outline set (nullptr: set on f while drawing it).
    SDL_Surface* renderLines(TTF_Font* f, TTF_Font* outlined, const std::vector<Line>& lines, const TextRequest& r,
                             int outlinePx);

    SDL_Renderer* renderer_;
    bool sdlTextures_;
    TTF_Font* fonts_[2] = {nullptr, nullptr};
    int fontSize_[2] = {0, 0};
    std::vector<unsigned char> fontData_[2];  // the font files, read once
    struct SizedFont {
        bool bold;
        int px, outline;
        TTF_Font* font;
        long long lastUsed;
    };
    std::vector<SizedFont> sized_;
    std::unordered_map<std::string, Entry> entries_;
    std::vector<Line> lines_;
    std::string key_;
    std::string piece_;  // a piece of text with its terminating zero, for SDL_ttf
    long long frame_ = 0;
};

}  // namespace eng::sdl
