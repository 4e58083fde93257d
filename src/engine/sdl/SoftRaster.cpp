#include "engine/sdl/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {

namespace {

constexpr int kMaxThreads = 16;
constexpr int kMinBandRows = 8;
constexpr int kBandsPerThread = 6;
constexpr std::size_t kTrianglesPerChunk = 1024;  // binned on one thread at least
constexpr int kIdsSlack = 16;                     // the cover numbers are read sixteen at a time
constexpr float kCoverMinArea =
    2 *
    600.0f;  // twice the pixels of the least triangle that hides others  // more bands than threads even out busy and quiet rows

struct Box {
    int x0, y0, x1, y1;  // pixels, end exclusive
};

struct Gradient {
    float base, dx, dy;  // value at the first vertex and its steps
};

struct Setup {
    float ax, ay;
    float e1x, e1y, e2x, e2y;
    float inv;
    Gradient plane(float a0, float a1, float a2) const {
        float d1 = a1 - a0, d2 = a2 - a0;
        return {a0, (d1 * e2y - d2 * e1y) * inv, (d2 * e1x - d1 * e2x) * inv};
    }
};

inline std::uint32_t texel(const RasterTexture& t, int x, int y) {
    return t.pixels[static_cast<std::size_t>(y) * t.width + x];
}

// floor() without the library call (the build does not assume SSE4.1).
[[gnu::always_inline]] inline int floorInt(float f) {
    int i = static_cast<int>(f);
    return i - (f < static_cast<float>(i) ? 1 : 0);
}

inline int wrapIndex(int i, int n) {
    i %= n;
    return i < 0 ? i + n : i;
}

// Two channels at a time: lanes of 16 bits hold 0x00XX each.
[[gnu::always_inline]] inline std::uint32_t lerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t iw = 256 - w;
    std::uint32_t rb = (((a & 0x00ff00ffu) * iw + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((((a >> 8) & 0x00ff00ffu) * iw + ((b >> 8) & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    return rb | (ag << 8);
}

// x * k / 255 for both 16-bit lanes, k in 0..255.
[[gnu::always_inline]] inline std::uint32_t scaleLanes(std::uint32_t lanes, std::uint32_t k) {
    std::uint32_t x = lanes * k + 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Rounding can carry a lane to 256: keep it at 255.
[[gnu::always_inline]] inline std::uint32_t saturateLanes(std::uint32_t x) {
    if (x & 0x00000100u) x = (x & 0xffff0000u) | 0x000000ffu;
    if (x & 0x01000000u) x = (x & 0x0000ffffu) | 0x00ff0000u;
    return x;
}

// A premultiplied texel at fixed-point coordinates (16.16, in texels; for
// filtering already moved by half a texel).
// Inside: every texel the span reads lies within the image (no edge handling).
template <bool Filter, bool Wrap, bool Inside>
[[gnu::always_inline]] inline std::uint32_t sampleFixed(const RasterTexture& t, std::int32_t U, std::int32_t V,
                                                        bool pow2) {
    const int w = t.width, h = t.height;
    int x0 = U >> 16, y0 = V >> 16;
    auto fixX = [&](int x) {
        if constexpr (Inside) return x;
        if constexpr (Wrap) return pow2 ? (x & (w - 1)) : wrapIndex(x, w);
        return x < 0 ? 0 : (x >= w ? w - 1 : x);
    };
    auto fixY = [&](int y) {
        if constexpr (Inside) return y;
        if constexpr (Wrap) return pow2 ? (y & (h - 1)) : wrapIndex(y, h);
        return y < 0 ? 0 : (y >= h ? h - 1 : y);
    };
    if constexpr (!Filter) {
        return texel(t, fixX(x0), fixY(y0));
    } else {
        auto wx = static_cast<std::uint32_t>((U >> 8) & 0xff), wy = static_cast<std::uint32_t>((V >> 8) & 0xff);
        int xa = fixX(x0), xb = fixX(x0 + 1), ya = fixY(y0), yb = fixY(y0 + 1);
        return lerpPixel(lerpPixel(texel(t, xa, ya), texel(t, xb, ya), wx),
                         lerpPixel(texel(t, xa, yb), texel(t, xb, yb), wx), wy);
    }
}

#if defined(__SSE2__)
// Filtered texel inside the image as 16-bit lanes (b, g, r, a): the same sums
// as lerpPixel, both rows at once (at most 255 * 256, so nothing overflows).
// Both rows blended across: lanes 0..3 the upper row, 4..7 the lower one.
// r0 and r1 point at two neighbouring pixels each, weight in 0..256.
[[gnu::always_inline]] inline __m128i rowLanes(const std::uint32_t* r0, const std::uint32_t* r1, short wx) {
    const __m128i zero = _mm_setzero_si128();
    __m128i both = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1)));
    __m128i left = _mm_unpacklo_epi8(both, zero), right = _mm_unpackhi_epi8(both, zero);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(static_cast<short>(256 - wx))),
                                        _mm_mullo_epi16(right, _mm_set1_epi16(wx))),
                          8);
}

[[gnu::always_inline]] inline __m128i bilinearLanes(const std::uint32_t* r0, const std::uint32_t* r1, short wx,
                                                    short wy) {
    __m128i rows = rowLanes(r0, r1, wx);
    auto iwy = static_cast<short>(256 - wy);
    __m128i v = _mm_mullo_epi16(rows, _mm_set_epi16(wy, wy, wy, wy, iwy, iwy, iwy, iwy));
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2))), 8);
}

// Colour times texel, both scaled by the colour's alpha (see the scalar
// path): factors for b, g, r, a, twice.
[[gnu::always_inline]] inline __m128i colourFactors(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                                    std::uint32_t a) {
    auto factor = [](std::uint32_t c, std::uint32_t k) {
        std::uint32_t m = c * k;
        return static_cast<short>(m + (m >> 7));
    };
    auto ka = static_cast<short>(a * 257);
    short kr = factor(r, a), kg = factor(g, a), kb = factor(b, a);
    return _mm_set_epi16(ka, kr, kg, kb, ka, kr, kg, kb);
}

// (texel * k + 32768) >> 16 from the high and low halves of the product.
[[gnu::always_inline]] inline __m128i modulateLanes(__m128i lanes, __m128i k) {
    return _mm_add_epi16(_mm_mulhi_epu16(lanes, k), _mm_srli_epi16(_mm_mullo_epi16(lanes, k), 15));
}
#endif

// Texture coordinate (0..1 across the image) to 16.16 texels, kept in range.
[[gnu::always_inline]] inline std::int32_t toFixed(float coord, float size, float shift) {
    float f = coord * size - shift;
    f = std::clamp(f, -30000.0f, 30000.0f);
    return static_cast<std::int32_t>(f * 65536.0f);
}

// First pixel whose centre is at or past a coordinate, kept in int range
// (ceil() without the library call).
[[gnu::always_inline]] inline int firstAt(float c) {
    float f = std::clamp(c - 0.5f, -1e8f, 1e8f);
    int i = static_cast<int>(f);
    return i + (f > static_cast<float>(i) ? 1 : 0);
}

// A triangle's edges, each from its upper end, so that two triangles
// sharing one find exactly the same crossing: no gaps, no pixel drawn twice.
// The fourth lane is an edge no row crosses.
struct Edges {
    alignas(16) float px[4], py[4], qy[4], dx[4], dy[4];
};

// The rows a triangle covers within the clip; false for nothing (or a
// degenerate or broken triangle). The filler and the cover pass share it,
// so both see exactly the same pixels.
[[gnu::always_inline]] inline bool setupTriangle(const RasterVertex& A, const RasterVertex& B, const RasterVertex& C,
                                                 const Box& clip, Setup& s, Edges& edges, int& row0, int& row1) {
    s.ax = A.x;
    s.ay = A.y;
    s.e1x = B.x - A.x;
    s.e1y = B.y - A.y;
    s.e2x = C.x - A.x;
    s.e2y = C.y - A.y;
    float det = s.e1x * s.e2y - s.e2x * s.e1y;
    if (!(std::fabs(det) >= 1e-6f) || !std::isfinite(det)) return false;  // also rejects NaN
    s.inv = 1.0f / det;
    float ymin = std::min({A.y, B.y, C.y}), ymax = std::max({A.y, B.y, C.y});
    row0 = std::max(clip.y0, firstAt(ymin));
    row1 = std::min(clip.y1, firstAt(ymax));
    if (row0 >= row1) return false;
    const RasterVertex* vs[3] = {&A, &B, &C};
    for (int e = 0; e < 3; ++e) {
        const RasterVertex* p = vs[e];
        const RasterVertex* q = vs[(e + 1) % 3];
        if (q->y < p->y || (q->y == p->y && q->x < p->x)) std::swap(p, q);
        edges.px[e] = p->x;
        edges.py[e] = p->y;
        edges.qy[e] = q->y;
        edges.dx[e] = q->x - p->x;
        edges.dy[e] = q->y - p->y;
    }
    edges.px[3] = 0;
    edges.py[3] = 1e30f;
    edges.qy[3] = -1e30f;
    edges.dx[3] = 0;
    edges.dy[3] = 1;
    return true;
}

// The pixels [x0, x1) of row y inside the triangle and the clip; false for none.
[[gnu::always_inline]] inline bool rowSpan(const Edges& ed, float yc, const Box& clip, int& x0, int& x1) {
    float xl, xr;
#if defined(__SSE2__)
    // The three crossings at once; the same operations as one at a time.
    const __m128 y = _mm_set1_ps(yc);
    const __m128 py = _mm_load_ps(ed.py);
    __m128 x = _mm_add_ps(_mm_load_ps(ed.px),
                          _mm_div_ps(_mm_mul_ps(_mm_sub_ps(y, py), _mm_load_ps(ed.dx)), _mm_load_ps(ed.dy)));
    __m128 on = _mm_and_ps(_mm_cmpge_ps(y, py), _mm_cmplt_ps(y, _mm_load_ps(ed.qy)));
    __m128 lo = _mm_or_ps(_mm_and_ps(on, x), _mm_andnot_ps(on, _mm_set1_ps(1e30f)));
    __m128 hi = _mm_or_ps(_mm_and_ps(on, x), _mm_andnot_ps(on, _mm_set1_ps(-1e30f)));
    lo = _mm_min_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
    hi = _mm_max_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
    lo = _mm_min_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
    hi = _mm_max_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
    xl = _mm_cvtss_f32(lo);
    xr = _mm_cvtss_f32(hi);
#else
    xl = 1e30f;
    xr = -1e30f;
    for (int e = 0; e < 3; ++e) {
        if (yc < ed.py[e] || yc >= ed.qy[e]) continue;
        float x = ed.px[e] + (yc - ed.py[e]) * ed.dx[e] / ed.dy[e];
        xl = std::min(xl, x);
        xr = std::max(xr, x);
    }
#endif
    if (xl > xr) return false;
    x0 = std::max(clip.x0, firstAt(xl));
    x1 = std::min(clip.x1, firstAt(xr));
    return x0 < x1;
}

[[gnu::always_inline]] inline void fillPixels(std::uint32_t* p, int n, std::uint32_t value) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
    for (; i < n; ++i) p[i] = value;
}

// Hidden pixels: the cover pass leaves in each pixel the number of the last
// large opaque triangle drawn there. Everything drawn before it is painted
// over (opaque drawing does not read what is under it), so only triangles
// numbered at least that need to draw the pixel: the image is unchanged.
struct Cover {
    const std::uint32_t* ids = nullptr;  // one number a pixel, the image's rows
    int pitch = 0;
    std::uint32_t id = 0;  // this triangle's number
};

void coverTriangle(const RasterVertex& A, const RasterVertex& B, const RasterVertex& C, const Box& clip,
                   std::uint32_t* ids, int pitch, std::uint32_t id) {
    Setup s;
    Edges edges;
    int row0, row1;
    if (!setupTriangle(A, B, C, clip, s, edges, row0, row1)) return;
    for (int y = row0; y < row1; ++y) {
        int x0, x1;
        if (rowSpan(edges, static_cast<float>(y) + 0.5f, clip, x0, x1))
            fillPixels(ids + static_cast<std::size_t>(y) * pitch + x0, x1 - x0, id);
    }
}

// Bit i set: pixel i of the n (up to 16) from ids is not painted over later.
// The numbers may be read up to 16 past the n: each row of them has room
// (kIdsSlack) that nothing writes while a pass runs.
[[gnu::always_inline]] inline unsigned visibleMask(const std::uint32_t* ids, int n, std::uint32_t id) {
#if defined(__SSE2__)
    // Numbers stay below 2^31: signed compares are right.
    const __m128i k = _mm_set1_epi32(static_cast<int>(id));
    unsigned hidden = 0;
    for (int g = 0; g < 4; ++g) {
        __m128i later = _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ids + 4 * g)), k);
        hidden |= static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(later))) << (4 * g);
    }
    return ~hidden & ((1u << n) - 1);
#else
    unsigned m = 0;
    for (int i = 0; i < n; ++i)
        if (ids[i] <= id) m |= 1u << i;
    return m;
#endif
}

template <bool Tex, bool Blend, bool Persp, bool Filter, bool Wrap>
void fill(const RasterVertex& A, const RasterVertex& B, const RasterVertex& C, const RasterTexture* tex,
          const Box& clip, std::uint32_t* pixels, int pitchPx, const Cover* cover) {
    Setup s;
    Edges edges;
    int row0, row1;
    if (!setupTriangle(A, B, C, clip, s, edges, row0, row1)) return;

    // One colour over the whole triangle (the usual case for textures and
    // flat interface panels) needs no per-pixel colour steps.
    const bool uniform = A.r == B.r && A.r == C.r && A.g == B.g && A.g == C.g && A.b == B.b && A.b == C.b &&
                         A.a == B.a && A.a == C.a;
    const bool white = uniform && A.r == 255 && A.g == 255 && A.b == 255 && A.a == 255;
    Gradient gr = s.plane(A.r, B.r, C.r), gg = s.plane(A.g, B.g, C.g), gb = s.plane(A.b, B.b, C.b),
             ga = s.plane(A.a, B.a, C.a);
    Gradient gq{}, gu{}, gv{};
    float tw = 1, th = 1, shift = 0;
    bool pow2 = false;
    if constexpr (Tex) {
        if constexpr (Persp) {
            gq = s.plane(A.q, B.q, C.q);
            gu = s.plane(A.u * A.q, B.u * B.q, C.u * C.q);
            gv = s.plane(A.v * A.q, B.v * B.q, C.v * C.q);
        } else {
            gu = s.plane(A.u, B.u, C.u);
            gv = s.plane(A.v, B.v, C.v);
        }
        tw = static_cast<float>(tex->width);
        th = static_cast<float>(tex->height);
        shift = Filter ? 0.5f : 0.0f;
        pow2 = (tex->width & (tex->width - 1)) == 0 && (tex->height & (tex->height - 1)) == 0;
    }
    constexpr int kSpan = 16;
    for (int y = row0; y < row1; ++y) {
        float yc = static_cast<float>(y) + 0.5f;
        int x0, x1;
        if (!rowSpan(edges, yc, clip, x0, x1)) continue;
        const std::uint32_t* ids = cover ? cover->ids + static_cast<std::size_t>(y) * cover->pitch : nullptr;
        float px = static_cast<float>(x0) + 0.5f - s.ax, py = yc - s.ay;
        // Colours in 16.16 fixed point.
        auto fix = [](float v) { return static_cast<std::int32_t>(std::clamp(v, 0.0f, 255.0f) * 65536.0f); };
        // Colours at the span's ends, clamped there: in between they cannot leave 0..255.
        float fr = gr.base + gr.dx * px + gr.dy * py, fg = gg.base + gg.dx * px + gg.dy * py;
        float fb = gb.base + gb.dx * px + gb.dy * py, fa = ga.base + ga.dx * px + ga.dy * py;
        std::int32_t R = 0, G = 0, Bc = 0, Al = 0, dR = 0, dG = 0, dB = 0, dA = 0;
        float q = 0, u = 0, v = 0;
        if constexpr (Tex) {
            u = gu.base + gu.dx * px + gu.dy * py;
            v = gv.base + gv.dx * px + gv.dy * py;
            if constexpr (Persp) q = gq.base + gq.dx * px + gq.dy * py;
        }
        std::uint32_t* row = pixels + static_cast<std::size_t>(y) * pitchPx;
        std::uint32_t ia = A.a, ir = A.r, ig = A.g, ib = A.b;
        const std::uint32_t flat = (ia << 24) | (((ir * ia + 127) / 255) << 16) | (((ig * ia + 127) / 255) << 8) |
                                   ((ib * ia + 127) / 255);
        if (!Tex && uniform && !Blend) {
            const std::uint32_t value = 0xff000000u | flat;
            if (!cover) {
                fillPixels(row + x0, x1 - x0, value);
                continue;
            }
            for (int xs = x0; xs < x1; xs += kSpan) {
                int n = std::min(kSpan, x1 - xs);
                unsigned vis = visibleMask(ids + xs, n, cover->id);
                if (vis == (1u << n) - 1) {
                    fillPixels(row + xs, n, value);
                } else {
                    for (; vis; vis &= vis - 1) row[xs + __builtin_ctz(vis)] = value;
                }
            }
            continue;
        }
#if defined(__SSE2__)
        // A see-through colour (a popup's backdrop): four pixels at a time, the same
        // arithmetic as the scalar blend below (scaleLanes, then saturateLanes).
        if (!Tex && uniform && Blend && (flat >> 24) != 0 && (flat >> 24) != 255) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - (flat >> 24)));
            const __m128i bias = _mm_set1_epi16(0x80);
            const __m128i srcLanes = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(flat)), zero);
            const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
            auto scale = [&](__m128i d) {
                __m128i x = _mm_add_epi16(_mm_mullo_epi16(d, inv), bias);
                return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8), srcLanes);
            };
            auto blendOne = [&](std::uint32_t* p) {
                __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(*p)), zero);
                __m128i r = scale(d);
                *p = 0xff000000u | static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
            };
            for (int xs = x0; xs < x1; xs += kSpan) {
                const int n = std::min(kSpan, x1 - xs);
                const unsigned full = (1u << n) - 1;
                unsigned vis = cover ? visibleMask(ids + xs, n, cover->id) : full;
                std::uint32_t* out = row + xs;
                if (vis == full) {
                    int i = 0;
                    for (; i + 4 <= n; i += 4) {
                        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
                        __m128i lo = scale(_mm_unpacklo_epi8(d, zero)), hi = scale(_mm_unpackhi_epi8(d, zero));
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                                         _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
                    }
                    for (; i < n; ++i) blendOne(out + i);
                } else {
                    for (; vis; vis &= vis - 1) blendOne(out + __builtin_ctz(vis));
                }
            }
            continue;
        }
#endif
        float nextW = 1.0f;
        bool haveW = false;
        for (int xs = x0; xs < x1; xs += kSpan) {
            int n = std::min(kSpan, x1 - xs);
            if (!uniform) {
                float fn = static_cast<float>(n);
                auto ends = [&](float& f, float step, std::int32_t& start, std::int32_t& delta) {
                    start = fix(f);
                    f += step * fn;
                    delta = n == kSpan ? (fix(f) - start) / kSpan : (fix(f) - start) / n;
                };
                ends(fr, gr.dx, R, dR);
                ends(fg, gg.dx, G, dG);
                ends(fb, gb.dx, Bc, dB);
                ends(fa, ga.dx, Al, dA);
            }
            std::int32_t U = 0, V = 0, dU = 0, dV = 0;
            if constexpr (Tex) {
                // Exact coordinates at both ends of the span, straight steps between.
                float fn = static_cast<float>(n);
                float u1 = u + gu.dx * fn, v1 = v + gv.dx * fn;
                float su = u, sv = v, eu = u1, ev = v1;
                if constexpr (Persp) {
                    float q1 = q + gq.dx * fn;
                    // The end of one span is the start of the next: one division per span.
                    float w0 = haveW ? nextW : 1.0f / q, w1 = 1.0f / q1;
                    nextW = w1;
                    haveW = true;
                    su *= w0;
                    sv *= w0;
                    eu *= w1;
                    ev *= w1;
                    q = q1;
                }
                U = toFixed(su, tw, shift);
                V = toFixed(sv, th, shift);
                // Full spans divide by a constant (a shift, not a division).
                dU = n == kSpan ? (toFixed(eu, tw, shift) - U) / kSpan : (toFixed(eu, tw, shift) - U) / n;
                dV = n == kSpan ? (toFixed(ev, th, shift) - V) / kSpan : (toFixed(ev, th, shift) - V) / n;
                u = u1;
                v = v1;
            }
            // Pixels painted over later are skipped (the steps above are
            // taken all the same, so the others get the same values).
            const unsigned full = (1u << n) - 1;
            const unsigned vis = cover ? visibleMask(ids + xs, n, cover->id) : full;
            if (vis == 0) continue;
            // Spans whose texels all lie inside the image skip the edge handling.
            bool inside = false;
            if constexpr (Tex && Wrap) {
                // A repeating texture reads the same texels a whole number of
                // images further on: start each span in the first image (where
                // the span's steps cannot overflow from there).
                if (tex->width <= 8192 && tex->height <= 8192 && std::abs(dU) <= (1 << 26) &&
                    std::abs(dV) <= (1 << 26)) {
                    const std::int64_t uw = static_cast<std::int64_t>(tex->width) << 16;
                    const std::int64_t vh = static_cast<std::int64_t>(tex->height) << 16;
                    std::int64_t ur = U % uw, vr = V % vh;
                    U = static_cast<std::int32_t>(ur < 0 ? ur + uw : ur);
                    V = static_cast<std::int32_t>(vr < 0 ? vr + vh : vr);
                }
            }
            if constexpr (Tex) {
                std::int32_t ue = U + dU * n, ve = V + dV * n;
                int ulo = std::min(U, ue) >> 16, uhi = (std::max(U, ue) >> 16) + 1;
                int vlo = std::min(V, ve) >> 16, vhi = (std::max(V, ve) >> 16) + 1;
                inside = ulo >= 0 && vlo >= 0 && uhi < tex->width && vhi < tex->height;
            }
#if defined(__SSE2__)
            if constexpr (Tex && Filter && !Blend) {
                if (inside && uniform && vis == full) {
                    // Two pixels at a time: their lower rows, colours and stores share registers.
                    const __m128i k = colourFactors(ir, ig, ib, ia);
                    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
                    const int tw0 = tex->width;
                    auto at = [&](std::int32_t U0, std::int32_t V0) {
                        return tex->pixels + static_cast<std::size_t>(V0 >> 16) * tw0 + (U0 >> 16);
                    };
                    std::uint32_t* out = row + xs;
                    int i = 0;
                    for (; i + 2 <= n; i += 2) {
                        std::int32_t U1 = U + dU, V1 = V + dV;
                        const std::uint32_t *p0 = at(U, V), *p1 = at(U1, V1);
                        __m128i a = rowLanes(p0, p0 + tw0, static_cast<short>((U >> 8) & 0xff));
                        __m128i b = rowLanes(p1, p1 + tw0, static_cast<short>((U1 >> 8) & 0xff));
                        auto wy0 = static_cast<short>((V >> 8) & 0xff), wy1 = static_cast<short>((V1 >> 8) & 0xff);
                        auto iw0 = static_cast<short>(256 - wy0), iw1 = static_cast<short>(256 - wy1);
                        __m128i upper = _mm_unpacklo_epi64(a, b), lower = _mm_unpackhi_epi64(a, b);
                        __m128i v = _mm_srli_epi16(
                            _mm_add_epi16(
                                _mm_mullo_epi16(upper, _mm_set_epi16(iw1, iw1, iw1, iw1, iw0, iw0, iw0, iw0)),
                                _mm_mullo_epi16(lower, _mm_set_epi16(wy1, wy1, wy1, wy1, wy0, wy0, wy0, wy0))),
                            8);
                        if (!white) v = modulateLanes(v, k);
                        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                                         _mm_or_si128(_mm_packus_epi16(v, v), opaque));
                        U = U1 + dU;
                        V = V1 + dV;
                    }
                    if (i < n) {
                        const std::uint32_t* p0 = at(U, V);
                        __m128i v = bilinearLanes(p0, p0 + tw0, static_cast<short>((U >> 8) & 0xff),
                                                  static_cast<short>((V >> 8) & 0xff));
                        if (!white) v = modulateLanes(v, k);
                        out[i] = 0xff000000u | static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
                    }
                    continue;
                }
            }
#endif
            auto span = [&](auto insideTag, auto maskedTag) {
                constexpr bool In = decltype(insideTag)::value;
                constexpr bool Masked = decltype(maskedTag)::value;
                for (int i = 0; i < n; ++i) {
                    int x = xs + i;
                    // The source pixel, premultiplied.
                    std::uint32_t src;
                    if (!uniform) {
                        ia = static_cast<std::uint32_t>(Al >> 16);
                        ir = static_cast<std::uint32_t>(R >> 16);
                        ig = static_cast<std::uint32_t>(G >> 16);
                        ib = static_cast<std::uint32_t>(Bc >> 16);
                        R += dR;
                        G += dG;
                        Bc += dB;
                        Al += dA;
                    }
                    if constexpr (Masked) {
                        if (!((vis >> i) & 1u)) {
                            if constexpr (Tex) {
                                U += dU;
                                V += dV;
                            }
                            continue;
                        }
                    }
#if defined(__SSE2__)
                    if constexpr (Tex && Filter && In) {
                        const std::uint32_t* r0 =
                            tex->pixels + static_cast<std::size_t>(V >> 16) * tex->width + (U >> 16);
                        __m128i lanes = bilinearLanes(r0, r0 + tex->width, static_cast<short>((U >> 8) & 0xff),
                                                      static_cast<short>((V >> 8) & 0xff));
                        U += dU;
                        V += dV;
                        if (!white) lanes = modulateLanes(lanes, colourFactors(ir, ig, ib, ia));
                        src = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
                    } else
#endif
                        if constexpr (Tex) {
                        std::uint32_t t = sampleFixed<Filter, Wrap, In>(*tex, U, V, pow2);
                        U += dU;
                        V += dV;
                        if (!white) {
                            // Colour times texel, both scaled by the colour's alpha:
                            // factors in 0..65535 for 0..1, then one multiply per channel.
                            auto factor = [](std::uint32_t c, std::uint32_t k) {
                                std::uint32_t m = c * k;
                                return m + (m >> 7);
                            };
                            std::uint32_t kr = factor(ir, ia), kg = factor(ig, ia), kb = factor(ib, ia), ka = ia * 257;
                            auto ch = [](std::uint32_t tc, std::uint32_t k) { return (tc * k + 32768) >> 16; };
                            src = (ch(t >> 24, ka) << 24) | (ch((t >> 16) & 0xff, kr) << 16) |
                                  (ch((t >> 8) & 0xff, kg) << 8) | ch(t & 0xff, kb);
                        } else {
                            src = t;
                        }
                    } else if (uniform) {
                        src = flat;
                    } else if (ia == 255) {
                        src = 0xff000000u | (ir << 16) | (ig << 8) | ib;  // the general case gives the same
                    } else {
                        src = (ia << 24) | (((ir * ia + 127) / 255) << 16) | (((ig * ia + 127) / 255) << 8) |
                              ((ib * ia + 127) / 255);
                    }
                    if constexpr (Blend) {
                        std::uint32_t sa = src >> 24;
                        if (sa == 255) {
                            row[x] = src;
                        } else if (sa != 0) {
                            std::uint32_t d = row[x], inv = 255 - sa;
                            std::uint32_t rb = saturateLanes(scaleLanes(d & 0x00ff00ffu, inv) + (src & 0x00ff00ffu));
                            std::uint32_t ag =
                                saturateLanes(scaleLanes((d >> 8) & 0x00ff00ffu, inv) + ((src >> 8) & 0x00ff00ffu));
                            row[x] = 0xff000000u | rb | ((ag & 0x000000ffu) << 8);
                        }
                    } else {
                        row[x] = 0xff000000u | src;
                    }
                }
            };
            if (vis != full) {
                if (inside) span(std::true_type{}, std::true_type{});
                else span(std::false_type{}, std::true_type{});
            } else if (inside) {
                span(std::true_type{}, std::false_type{});
            } else {
                span(std::false_type{}, std::false_type{});
            }
        }
    }
}

using FillFn = void (*)(const RasterVertex&, const RasterVertex&, const RasterVertex&, const RasterTexture*, const Box&,
                        std::uint32_t*, int, const Cover*);

template <bool Tex, bool Blend, bool Persp, bool Filter>
FillFn pickWrap(bool wrap) {
    return wrap ? &fill<Tex, Blend, Persp, Filter, true> : &fill<Tex, Blend, Persp, Filter, false>;
}
template <bool Tex, bool Blend, bool Persp>
FillFn pickFilter(bool filter, bool wrap) {
    return filter ? pickWrap<Tex, Blend, Persp, true>(wrap) : pickWrap<Tex, Blend, Persp, false>(wrap);
}
template <bool Tex, bool Blend>
FillFn pickPersp(bool persp, bool filter, bool wrap) {
    return persp ? pickFilter<Tex, Blend, true>(filter, wrap) : pickFilter<Tex, Blend, false>(filter, wrap);
}
FillFn pick(bool tex, bool blend, bool persp, bool filter, bool wrap) {
    if (!tex) return blend ? &fill<false, true, false, false, false> : &fill<false, false, false, false, false>;
    return blend ? pickPersp<true, true>(persp, filter, wrap) : pickPersp<true, false>(persp, filter, wrap);
}

inline int luma(std::uint32_t p) { return (77 * ((p >> 16) & 0xff) + 150 * ((p >> 8) & 0xff) + 29 * (p & 0xff)) >> 8; }

void lumaRow(const std::uint32_t* px, std::uint8_t* out, int n) {
    int x = 0;
#if defined(__SSE2__)
    // Sixteen pixels a step: the products fit the low 16 bits of each lane.
    const __m128i byte = _mm_set1_epi32(0xff), kr = _mm_set1_epi32(77), kg = _mm_set1_epi32(150),
                  kb = _mm_set1_epi32(29);
    auto four = [&](const std::uint32_t* p) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i r = _mm_and_si128(_mm_srli_epi32(v, 16), byte), g = _mm_and_si128(_mm_srli_epi32(v, 8), byte),
                b = _mm_and_si128(v, byte);
        __m128i sum =
            _mm_add_epi32(_mm_add_epi32(_mm_mullo_epi16(r, kr), _mm_mullo_epi16(g, kg)), _mm_mullo_epi16(b, kb));
        return _mm_srli_epi32(sum, 8);
    };
    for (; x + 16 <= n; x += 16) {
        __m128i a = _mm_packs_epi32(four(px + x), four(px + x + 4));
        __m128i b = _mm_packs_epi32(four(px + x + 8), four(px + x + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(a, b));
    }
#endif
    for (; x < n; ++x) out[x] = static_cast<std::uint8_t>(luma(px[x]));
}

}  // namespace

SoftRaster::SoftRaster() {
    unsigned hw = std::thread::hardware_concurrency();
    int n = std::clamp(static_cast<int>(hw), 1, kMaxThreads);
    // LP_RASTER_THREADS caps the threads (1: fill on the calling thread only).
    if (const char* e = std::getenv("LP_RASTER_THREADS")) n = std::clamp(std::atoi(e), 1, kMaxThreads);
    for (int i = 1; i < n; ++i) workers_.emplace_back([this] { workerLoop(); });
}

SoftRaster::~SoftRaster() {
    {
        std::lock_guard<std::mutex> lock(m_);
        quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

namespace {

// Workers spin this long for the next pass of a frame before they sleep.
constexpr auto kSpinTime = std::chrono::microseconds(200);

inline void relax() {
#if defined(__SSE2__)
    _mm_pause();
#endif
}

}  // namespace

int SoftRaster::claimBand(std::uint64_t generation, int bands) {
    std::uint64_t cur = next_.load(std::memory_order_relaxed);
    for (;;) {
        if ((cur >> 32) != (generation & 0xffffffffu) || static_cast<int>(cur & 0xffffffffu) >= bands) return -1;
        if (next_.compare_exchange_weak(cur, cur + 1, std::memory_order_acq_rel))
            return static_cast<int>(cur & 0xffffffffu);
    }
}

void SoftRaster::finishBand(int bands) {
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == bands) {
        std::lock_guard<std::mutex> lock(m_);
        finished_.notify_one();
    }
}

void SoftRaster::workerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        // A frame's passes follow each other closely: spin a little before sleeping.
        auto until = std::chrono::steady_clock::now() + kSpinTime;
        while (generation_.load(std::memory_order_acquire) == seen && !quit_.load(std::memory_order_relaxed) &&
               std::chrono::steady_clock::now() < until)
            for (int i = 0; i < 64; ++i) relax();
        Job job;
        std::uint64_t generation;
        {
            std::unique_lock<std::mutex> lock(m_);
            wake_.wait(lock, [&] { return quit_.load() || generation_.load() != seen; });
            if (quit_) return;
            generation = seen = generation_.load();
            job = job_;
        }
        for (int band; (band = claimBand(generation, job.bands)) >= 0;) {
            runBand(job, band);
            finishBand(job.bands);
        }
    }
}

void SoftRaster::draw(std::uint32_t* pixels, int width, int height, int pitch, std::uint32_t background,
                      const std::vector<RasterVertex>& vertices, const std::vector<RasterCommand>& commands,
                      std::size_t smoothUntil) {
    if (!pixels || width <= 0 || height <= 0) return;
    Job job;
    job.pixels = pixels;
    job.width = width;
    job.height = height;
    job.pitch = pitch / 4;
    job.background = background | 0xff000000u;
    job.vertices = &vertices;
    job.commands = &commands;
    job.bands = std::clamp(height / kMinBandRows, 1, threads() * kBandsPerThread);
    smoothUntil = std::min(smoothUntil, commands.size());
    if (smoothUntil == 0 || width < 3 || height < 3) {
        ids_.resize(static_cast<std::size_t>(width + kIdsSlack) * height);
        job.clear = true;
        job.end = commands.size();
        run(job);
        return;
    }
    // The world is drawn into an image of our own, which the smoothing reads
    // while it writes the target; each band then draws the interface over
    // its own rows (the smoothing of a band reads only the world's image).
    worldImage_.resize(static_cast<std::size_t>(width) * height);
    luma_.resize(worldImage_.size());
    ids_.resize(static_cast<std::size_t>(width + kIdsSlack) * height);
    job.world = worldImage_.data();
    job.luma = luma_.data();
    Job world = job;
    world.clear = true;
    world.end = smoothUntil;
    world.keepLuma = true;
    run(world);
    Job rest = job;
    rest.smooth = true;
    rest.begin = smoothUntil;
    rest.end = commands.size();
    run(rest);
}

void SoftRaster::forEach(int n, const std::function<void(int)>& f) {
    if (n <= 0) return;
    Job job;
    job.task = &f;
    job.bands = n;
    run(job);
}

void SoftRaster::runBand(const Job& job, int band) {
    if (job.task) {
        (*job.task)(band);
        return;
    }
    int rows = (job.height + job.bands - 1) / job.bands;
    int y0 = band * rows, y1 = std::min(job.height, y0 + rows);
    if (y0 >= y1) return;
    if (job.smooth) smoothRows(job, y0, y1);
    bool intoWorld = job.keepLuma;
    std::uint32_t* pixels = intoWorld ? job.world : job.pixels;
    int pitch = intoWorld ? job.width : job.pitch;
    if (job.clear)
        for (int y = y0; y < y1; ++y)
            std::fill_n(pixels + static_cast<std::size_t>(y) * pitch, job.width, job.background);
    drawCommands(job, band, pixels, pitch, y0, y1);
    if (job.keepLuma)
        for (int y = y0; y < y1; ++y)
            lumaRow(job.world + static_cast<std::size_t>(y) * job.width,
                    job.luma + static_cast<std::size_t>(y) * job.width, job.width);
}

void SoftRaster::run(const Job& job) {
    if (!job.task) binTriangles(job);
    if (job.bands == 1 || workers_.empty()) {
        for (int b = 0; b < job.bands; ++b) runBand(job, b);
        return;
    }
    std::uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(m_);
        job_ = job;
        generation = generation_.load() + 1;
        done_.store(0);
        next_.store((generation & 0xffffffffu) << 32);
        generation_.store(generation, std::memory_order_release);
    }
    wake_.notify_all();
    for (int band; (band = claimBand(generation, job.bands)) >= 0;) {
        runBand(job, band);
        finishBand(job.bands);
    }
    // Every band done (late workers find none left and go back to waiting).
    auto until = std::chrono::steady_clock::now() + kSpinTime;
    while (done_.load(std::memory_order_acquire) < job.bands && std::chrono::steady_clock::now() < until)
        for (int i = 0; i < 16; ++i) relax();
    std::unique_lock<std::mutex> lock(m_);
    finished_.wait(lock, [&] { return done_.load(std::memory_order_acquire) >= job.bands; });
}

// Each band's triangles, in drawing order and numbered as they come. Long
// passes are binned in chunks of their triangles on the filler's threads:
// each chunk into lists of its own, which a band reads in the chunks' order.
void SoftRaster::binTriangles(const Job& job) {
    const auto& vs = *job.vertices;
    const auto& cmds = *job.commands;
    // The triangles before each command (the number of its first, less one).
    firsts_.clear();
    std::size_t total = 0;
    for (std::size_t ci = job.begin; ci < job.end; ++ci) {
        firsts_.push_back(total);
        const RasterCommand& c = cmds[ci];
        std::size_t end = std::min<std::size_t>(std::size_t{c.first} + c.count, vs.size());
        total += end > c.first ? (end - c.first) / 3 : 0;
    }
    const int chunks = workers_.empty() || total < kTrianglesPerChunk * 2
                           ? 1
                           : static_cast<int>(std::min<std::size_t>(total / kTrianglesPerChunk, threads()));
    const auto nBins = static_cast<std::size_t>(chunks) * static_cast<std::size_t>(job.bands);
    if (bins_.size() < nBins) bins_.resize(nBins);
    binChunks_ = chunks;
    const int rows = (job.height + job.bands - 1) / job.bands;
    const float last = static_cast<float>(job.bands - 1), perRow = 1.0f / static_cast<float>(rows);
    auto chunk = [&](int k) {
        std::vector<BandTriangle>* bins = &bins_[static_cast<std::size_t>(k) * static_cast<std::size_t>(job.bands)];
        for (int b = 0; b < job.bands; ++b) bins[b].clear();
        const std::size_t from = total * static_cast<std::size_t>(k) / static_cast<std::size_t>(chunks);
        const std::size_t to = total * static_cast<std::size_t>(k + 1) / static_cast<std::size_t>(chunks);
        if (from >= to) return;
        // The command holding triangle from.
        std::size_t ci =
            static_cast<std::size_t>(std::upper_bound(firsts_.begin(), firsts_.end(), from) - firsts_.begin()) - 1;
        std::size_t t = from;
        for (; ci < firsts_.size() && t < to; ++ci) {
            const RasterCommand& c = cmds[job.begin + ci];
            std::size_t end = std::min<std::size_t>(std::size_t{c.first} + c.count, vs.size());
            std::size_t n = end > c.first ? (end - c.first) / 3 : 0;
            for (std::size_t k3 = t - firsts_[ci]; k3 < n && t < to; ++k3, ++t) {
                auto i = static_cast<std::uint32_t>(c.first + k3 * 3);
                auto number = static_cast<std::uint32_t>(t + 1);
                float y0 = vs[i].y, y1 = vs[i + 1].y, y2 = vs[i + 2].y;
                float ymin = std::min(std::min(y0, y1), y2), ymax = std::max(std::max(y0, y1), y2);
                if (!std::isfinite(ymin) || !std::isfinite(ymax)) continue;  // the filler draws nothing of these
                if (c.clipped) {
                    ymin = std::max(ymin, static_cast<float>(c.clipY) - 1);
                    ymax = std::min(ymax, static_cast<float>(c.clipY) + static_cast<float>(c.clipH) + 1);
                    if (ymin > ymax) continue;
                }
                // A row to spare on either side: the filler clips exactly. The
                // values are clamped before they become whole numbers (so trunc is floor).
                int b0 = static_cast<int>(std::clamp((ymin - 1) * perRow, 0.0f, last));
                int b1 = static_cast<int>(std::clamp((ymax + 1) * perRow, 0.0f, last));
                for (int b = b0; b <= b1; ++b)
                    bins[b].push_back({static_cast<std::uint32_t>(job.begin + ci), i, number});
            }
        }
    };
    if (chunks > 1) forEach(chunks, chunk);
    else chunk(0);
}

namespace {

// The image at a point between pixel centres (x, y in pixels, centres at .5).
inline std::uint32_t bilinearAt(const std::uint32_t* img, int w, int h, float x, float y) {
    float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(w - 1)),
          fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(h - 1));
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    auto wx = static_cast<std::uint32_t>((fx - static_cast<float>(x0)) * 256.0f);
    auto wy = static_cast<std::uint32_t>((fy - static_cast<float>(y0)) * 256.0f);
    const std::uint32_t* r0 = img + static_cast<std::size_t>(y0) * w;
    const std::uint32_t* r1 = img + static_cast<std::size_t>(y1) * w;
#if defined(__SSE2__)
    if (x1 == x0 + 1) {
        __m128i v = bilinearLanes(r0 + x0, r1 + x0, static_cast<short>(wx), static_cast<short>(wy));
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    }
#endif
    return lerpPixel(lerpPixel(r0[x0], r0[x1], wx), lerpPixel(r1[x0], r1[x1], wx), wy);
}

inline std::uint32_t average(std::uint32_t a, std::uint32_t b) { return lerpPixel(a, b, 128); }

// The four samples along an edge through (cx, cy) in direction (dx, dy), at
// -1/6, 1/6, -1/2 and 1/2 of it: bilinearAt's arithmetic, four at a time.
[[gnu::always_inline]] inline void edgeSamples(const std::uint32_t* img, int w, int h, float cx, float cy, float dx,
                                               float dy, std::uint32_t out[4]) {
    constexpr float k1 = 1.0f / 3 - 0.5f, k2 = 2.0f / 3 - 0.5f;
#if defined(__SSE2__)
    const __m128 t = _mm_setr_ps(k1, k2, -0.5f, 0.5f), half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps();
    __m128 x = _mm_add_ps(_mm_set1_ps(cx), _mm_mul_ps(_mm_set1_ps(dx), t));
    __m128 y = _mm_add_ps(_mm_set1_ps(cy), _mm_mul_ps(_mm_set1_ps(dy), t));
    // Clamped as std::clamp does (no NaN here): below the low end gives it, else above the high end gives that.
    __m128 fx = _mm_max_ps(zero, _mm_min_ps(_mm_sub_ps(x, half), _mm_set1_ps(static_cast<float>(w - 1))));
    __m128 fy = _mm_max_ps(zero, _mm_min_ps(_mm_sub_ps(y, half), _mm_set1_ps(static_cast<float>(h - 1))));
    __m128i ix = _mm_cvttps_epi32(fx), iy = _mm_cvttps_epi32(fy);
    const __m128 k256 = _mm_set1_ps(256.0f);
    __m128i wx = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(fx, _mm_cvtepi32_ps(ix)), k256));
    __m128i wy = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(fy, _mm_cvtepi32_ps(iy)), k256));
    alignas(16) int xs[4], ys[4], wxs[4], wys[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(xs), ix);
    _mm_store_si128(reinterpret_cast<__m128i*>(ys), iy);
    _mm_store_si128(reinterpret_cast<__m128i*>(wxs), wx);
    _mm_store_si128(reinterpret_cast<__m128i*>(wys), wy);
    for (int i = 0; i < 4; ++i) {
        int x0 = xs[i], y0 = ys[i];
        int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const std::uint32_t* r0 = img + static_cast<std::size_t>(y0) * w;
        const std::uint32_t* r1 = img + static_cast<std::size_t>(y1) * w;
        auto ux = static_cast<std::uint32_t>(wxs[i]), uy = static_cast<std::uint32_t>(wys[i]);
        if (x1 == x0 + 1) {
            __m128i v = bilinearLanes(r0 + x0, r1 + x0, static_cast<short>(ux), static_cast<short>(uy));
            out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
        } else {
            out[i] = lerpPixel(lerpPixel(r0[x0], r0[x1], ux), lerpPixel(r1[x0], r1[x1], ux), uy);
        }
    }
#else
    out[0] = bilinearAt(img, w, h, cx + dx * k1, cy + dy * k1);
    out[1] = bilinearAt(img, w, h, cx + dx * k2, cy + dy * k2);
    out[2] = bilinearAt(img, w, h, cx - dx * 0.5f, cy - dy * 0.5f);
    out[3] = bilinearAt(img, w, h, cx + dx * 0.5f, cy + dy * 0.5f);
#endif
}

}  // namespace

// Edge smoothing in the manner of fast approximate anti-aliasing: where the
// brightness jumps, the edge's direction is estimated from the diagonal
// neighbours and the pixel is replaced by samples taken along the edge.
// Rows y0..y1 of the world's image are written to the target, smoothed.
void SoftRaster::smoothRows(const Job& job, int y0, int y1) {
    constexpr int kEdgeMin = 28;      // brightness steps below this are left alone (texture grain), and
                                      // those below an eighth of the brightest neighbour
    constexpr float kSpanMax = 6.0f;  // pixels along the edge
    const int w = job.width, h = job.height;
    const std::uint32_t* src = job.world;
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* in = src + static_cast<std::size_t>(y) * w;
        std::uint32_t* out = job.pixels + static_cast<std::size_t>(y) * job.pitch;
        std::copy(in, in + w, out);
        if (y == 0 || y == h - 1) continue;
        const std::uint8_t* up = job.luma + static_cast<std::size_t>(y - 1) * w;
        const std::uint8_t* mid = job.luma + static_cast<std::size_t>(y) * w;
        const std::uint8_t* down = job.luma + static_cast<std::size_t>(y + 1) * w;
        auto pixel = [&](int x) {
            int lM = mid[x], lN = up[x], lS = down[x], lW = mid[x - 1], lE = mid[x + 1];
            int lMin = std::min({lM, lN, lS, lW, lE}), lMax = std::max({lM, lN, lS, lW, lE});
            if (lMax - lMin < std::max(kEdgeMin, (lMax * 31) >> 8)) return;
            int lNW = up[x - 1], lNE = up[x + 1], lSW = down[x - 1], lSE = down[x + 1];
            float dx = -static_cast<float>((lNW + lNE) - (lSW + lSE));
            float dy = static_cast<float>((lNW + lSW) - (lNE + lSE));
            float reduce = std::max(static_cast<float>(lNW + lNE + lSW + lSE) * (0.25f / 8.0f), 2.0f);
            float k = 1.0f / (std::min(std::fabs(dx), std::fabs(dy)) + reduce);
            dx = std::clamp(dx * k, -kSpanMax, kSpanMax);
            dy = std::clamp(dy * k, -kSpanMax, kSpanMax);
            float cxp = static_cast<float>(x) + 0.5f, cyp = static_cast<float>(y) + 0.5f;
            std::uint32_t smp[4];
            edgeSamples(src, w, h, cxp, cyp, dx, dy, smp);
            std::uint32_t a = average(smp[0], smp[1]);
            std::uint32_t b = average(a, average(smp[2], smp[3]));
            int lB = luma(b);
            out[x] = 0xff000000u | ((lB < lMin || lB > lMax) ? a : b);
        };
        int x = 1;
#if defined(__SSE2__)
        // Most of the image is flat: sixteen pixels at a time are passed over
        // when no neighbourhood among them spans kEdgeMin, the least step the
        // exact test can accept.
        auto load = [](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128i below = _mm_set1_epi8(static_cast<char>(kEdgeMin - 1));
        for (; x + 17 <= w; x += 16) {
            __m128i c = load(mid + x), l = load(mid + x - 1), r = load(mid + x + 1), n = load(up + x),
                    s = load(down + x);
            __m128i lo = _mm_min_epu8(_mm_min_epu8(_mm_min_epu8(c, l), _mm_min_epu8(r, n)), s);
            __m128i hi = _mm_max_epu8(_mm_max_epu8(_mm_max_epu8(c, l), _mm_max_epu8(r, n)), s);
            __m128i flat = _mm_cmpeq_epi8(_mm_subs_epu8(_mm_subs_epu8(hi, lo), below), _mm_setzero_si128());
            unsigned edges = ~static_cast<unsigned>(_mm_movemask_epi8(flat)) & 0xffffu;
            while (edges) {
                int i = __builtin_ctz(edges);
                edges &= edges - 1;
                pixel(x + i);
            }
        }
#endif
        for (; x < w - 1; ++x) pixel(x);
    }
}

void SoftRaster::drawCommands(const Job& job, int band, std::uint32_t* pixels, int pitch, int y0, int y1) {
    const auto& vs = *job.vertices;
    const auto& cmds = *job.commands;

    // Calls f(command, clip, a, b, c, number) for every triangle that may
    // touch rows y0..y1, with its number in drawing order.
    auto triangles = [&](auto&& f) {
        std::uint32_t current = ~0u;
        Box clip{};
        float top = 0, bottom = 0;
        for (int k = 0; k < binChunks_; ++k)
            for (const BandTriangle& t : bins_[static_cast<std::size_t>(k) * static_cast<std::size_t>(job.bands) +
                                               static_cast<std::size_t>(band)]) {
                const RasterCommand& c = cmds[t.command];
                if (t.command != current) {
                    current = t.command;
                    clip = {0, y0, job.width, y1};
                    if (c.clipped) {
                        clip.x0 = std::max(clip.x0, c.clipX);
                        clip.y0 = std::max(clip.y0, c.clipY);
                        clip.x1 = std::min(clip.x1, c.clipX + c.clipW);
                        clip.y1 = std::min(clip.y1, c.clipY + c.clipH);
                    }
                    top = static_cast<float>(clip.y0);
                    bottom = static_cast<float>(clip.y1);
                }
                if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) continue;
                const RasterVertex& a = vs[t.first];
                const RasterVertex& b = vs[t.first + 1];
                const RasterVertex& d = vs[t.first + 2];
                if (std::max({a.y, b.y, d.y}) < top || std::min({a.y, b.y, d.y}) > bottom) continue;
                f(c, clip, a, b, d, t.number);
            }
    };
    // Each pass first finds the last opaque triangle of every pixel: the interface's
    // pass too, where a popup's panel hides its shadow, the backdrop and the HUD.
    std::uint32_t* ids = (job.clear || job.smooth) && !ids_.empty() ? ids_.data() : nullptr;
    const int idsPitch = job.width + kIdsSlack;
    if (ids) {
        for (int y = y0; y < y1; ++y) fillPixels(ids + static_cast<std::size_t>(y) * idsPitch, job.width, 0);
        triangles([&](const RasterCommand& c, const Box& clip, const RasterVertex& a, const RasterVertex& b,
                      const RasterVertex& d, std::uint32_t number) {
            // Small triangles hide little and would cost more than they save;
            // leaving them out only means some hidden pixels are drawn.
            if (c.blend) return;
            float area = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
            if (area >= kCoverMinArea) coverTriangle(a, b, d, clip, ids, idsPitch, number);
        });
    }
    const RasterCommand* last = nullptr;
    FillFn flat = nullptr, persp = nullptr, flatNear = nullptr, perspNear = nullptr;
    bool tex = false;
    float texels = 0;
    triangles([&](const RasterCommand& c, const Box& clip, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& d, std::uint32_t number) {
        if (&c != last) {
            last = &c;
            tex = c.texture.pixels && c.texture.width > 0 && c.texture.height > 0;
            flat = pick(tex, c.blend, false, c.filter, c.wrap);
            persp = tex ? pick(tex, c.blend, true, c.filter, c.wrap) : flat;
            // Filtering only pays where the texture is magnified.
            flatNear = tex && c.filter ? pick(tex, c.blend, false, false, c.wrap) : flat;
            perspNear = tex && c.filter ? pick(tex, c.blend, true, false, c.wrap) : persp;
            texels = static_cast<float>(c.texture.width) * static_cast<float>(c.texture.height);
        }
        // Depth that hardly changes over the triangle: plain interpolation is exact enough.
        float qmin = std::min({a.q, b.q, d.q}), qmax = std::max({a.q, b.q, d.q});
        bool bent = (qmax - qmin) > 1e-3f * qmax;
        FillFn f = bent ? persp : flat;
        if (tex && c.filter) {
            float pixelArea = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
            float texelArea = std::fabs((b.u - a.u) * (d.v - a.v) - (d.u - a.u) * (b.v - a.v)) * texels;
            if (texelArea >= pixelArea) f = bent ? perspNear : flatNear;
        }
        Cover cover{ids, idsPitch, number};
        f(a, b, d, &c.texture, clip, pixels, pitch, ids ? &cover : nullptr);
    });
}

}  // namespace eng::sdl
