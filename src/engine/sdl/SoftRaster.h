#pragma once
// Our own triangle filler for software targets (headless screenshots, windows
// without a graphics card): SDL's generic one is slow and mis-samples some
// textures. Textures are perspective-correct, optionally filtered and
// repeated; colours are modulated and alpha-blended. Rows of the image are
// split into bands filled in parallel by a few worker threads; each band
// draws its triangles in order, so the result is the same as one thread's.
// Pixels that a later large opaque triangle paints over are not drawn.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng::sdl {

struct RasterVertex {
    // Left unset when made without values: buffers of them are sized, then written.
    RasterVertex() {}  // NOLINT: no member initialisers on purpose
    RasterVertex(float x_, float y_, float q_, float u_, float v_, std::uint8_t r_, std::uint8_t g_, std::uint8_t b_,
                 std::uint8_t a_)
        : x(x_), y(y_), q(q_), u(u_), v(v_), r(r_), g(g_), b(b_), a(a_) {}
    float x, y;  // pixels
    float q;     // 1 / view depth (1 for flat interface drawing)
    float u, v;  // texture coordinates
    std::uint8_t r, g, b, a;
};

struct RasterTexture {
    const std::uint32_t* pixels = nullptr;  // 0xAARRGGBB, premultiplied alpha
    int width = 0, height = 0;
};

struct RasterCommand {
    RasterTexture texture;  // no pixels: untextured
    bool blend = true;
    bool filter = false;  // bilinear sampling
    bool wrap = false;    // texture coordinates repeat
    bool clipped = false;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    std::uint32_t first = 0, count = 0;  // vertices, three per triangle
};

// Straight alpha to premultiplied, as the filler wants its textures.
inline std::uint32_t premultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 255) return p;
    auto ch = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (ch((p >> 16) & 0xff) << 16) | (ch((p >> 8) & 0xff) << 8) | ch(p & 0xff);
}

class SoftRaster {
public:
    SoftRaster();
    ~SoftRaster();
    SoftRaster(const SoftRaster&) = delete;
    SoftRaster& operator=(const SoftRaster&) = delete;

    // Fills the image (pitch in bytes) with the background, then draws the
    // commands. With smoothUntil > 0, the image of the first smoothUntil
    // commands (the world) has its hard edges smoothed before the rest (the
    // interface, whose text is already smooth) is drawn over it.
    void draw(std::uint32_t* pixels, int width, int height, int pitch, std::uint32_t background,
              const std::vector<RasterVertex>& vertices, const std::vector<RasterCommand>& commands,
              std::size_t smoothUntil = 0);
    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Runs f(0) .. f(n - 1) on the filler's threads (this one included) and
    // returns when all are done. Not while draw() runs.
    void forEach(int n, const std::function<void(int)>& f);

private:
    struct Job {
        std::uint32_t* pixels = nullptr;
        int width = 0, height = 0, pitch = 0;  // pitch in pixels
        std::uint32_t background = 0;
        const std::vector<RasterVertex>* vertices = nullptr;
        const std::vector<RasterCommand>* commands = nullptr;
        std::size_t begin = 0, end = 0;  // commands of this phase
        bool clear = false;
        bool keepLuma = false;           // the world pass: brightness of the drawn rows kept for smoothing
        bool smooth = false;             // the second pass: smooth world into pixels, then draw the commands
        std::uint32_t* world = nullptr;  // the world's image (width pixels a row), before smoothing
        std::uint8_t* luma = nullptr;    // and its brightness
        int bands = 1;
        const std::function<void(int)>* task = nullptr;  // forEach: bands are calls of this
    };
    void run(const Job& job);
    void runBand(const Job& job, int band);
    struct BandTriangle {
        std::uint32_t command, first, number;  // number: place in the pass's drawing order, from 1
    };
    void binTriangles(const Job& job);
    void drawCommands(const Job& job, int band, std::uint32_t* pixels, int pitch, int y0, int y1);
    int claimBand(std::uint64_t generation, int bands);
    void finishBand(int bands);
    void smoothRows(const Job& job, int y0, int y1);
    void workerLoop();

    std::vector<std::thread> workers_;
    std::mutex m_;
    std::condition_variable wake_, finished_;
    Job job_;                                   // the pass being drawn (written under m_)
    std::atomic<std::uint64_t> generation_{0};  // one more for every pass (written under m_)
    std::atomic<std::uint64_t> next_{0};        // the pass's generation (low 32 bits) and its next band
    std::atomic<int> done_{0};                  // bands of the pass finished
    std::atomic<bool> quit_{false};
    std::vector<std::vector<BandTriangle>> bins_;  // chunk by chunk, band by band
    int binChunks_ = 1;
    std::vector<std::size_t> firsts_;  // triangles of the pass before each of its commands
    std::vector<std::uint32_t> worldImage_;
    std::vector<std::uint8_t> luma_;
    std::vector<std::uint32_t> ids_;  // last large opaque triangle of each pixel (the first pass)
};

}  // namespace eng::sdl
