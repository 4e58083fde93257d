/*
 * Turns the scene's canvas graphics into triangles in output pixels and appends them to the shared
 * draw list. drawInterface walks the graphics in draw order, sets the list's clip for each and
 * hands it to drawImage or drawText. Both take the corners from quadOf, pick texture and blending
 * with list.use, then put vertices. Images pass through grid or radial, which work in the quad's
 * own 0 to 1 coordinates, so rotation needs no special case there. Text sizes kept from one
 * drawInterface call to the next show which texts are changing size, so it should run once a
 * frame.
 */
#include "engine/sdl/InterfaceDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"

namespace eng::sdl {

namespace {

Vec2 lerp2(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
float dist2(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// Blends along the top and bottom edges by u, then between the two points by t, so turned and
// skewed quads work too: (0.5, 0.5) gives the mean of the four corners.
Vec2 InterfaceDrawer::QuadMap::at(float u, float t) const { return lerp2(lerp2(ul, ur, u), lerp2(ll, lr, u), t); }

void InterfaceDrawer::vertex(const QuadMap& q, float u, float t, SDL_Color c, float tu, float tv) {
    Vec2 p = q.at(u, t);
    list.put({p.x, p.y, 1.0f, tu, tv, c.r, c.g, c.b, c.a});
}

// A grid of slices (nine for rounded corners), clipped to [cu0,cu1]x[ct0,ct1].
void InterfaceDrawer::grid(const QuadMap& q, const float* xs, const float* tu, int nx, const float* ys, const float* tv,
                           int ny, float cu0, float cu1, float ct0, float ct1, SDL_Color c) {
    // Texture coordinate at x within slice i. A slice of no width, as when two rounded corners
    // meet, takes its start value instead of dividing by zero.
    auto interp = [](const float* pos, const float* tex, int i, float x) {
        float w = pos[i + 1] - pos[i];
        return w > 1e-6f ? tex[i] + (tex[i + 1] - tex[i]) * (x - pos[i]) / w : tex[i];
    };
    for (int j = 0; j + 1 < ny; ++j) {
        // Clipping moves the position and the texture coordinate together, so a partial fill cuts
        // the picture off rather than squeezing it. A slice wholly outside the limits comes out
        // empty and is skipped.
        float t0 = std::max(ys[j], ct0), t1 = std::min(ys[j + 1], ct1);
        if (t1 <= t0) continue;
        float v0 = interp(ys, tv, j, t0), v1 = interp(ys, tv, j, t1);
        for (int i = 0; i + 1 < nx; ++i) {
            float u0 = std::max(xs[i], cu0), u1 = std::min(xs[i + 1], cu1);
            if (u1 <= u0) continue;
            float s0 = interp(xs, tu, i, u0), s1 = interp(xs, tu, i, u1);
            vertex(q, u0, t0, c, s0, v0);
            vertex(q, u1, t0, c, s1, v0);
            vertex(q, u1, t1, c, s1, v1);
            vertex(q, u0, t0, c, s0, v0);
            vertex(q, u1, t1, c, s1, v1);
            vertex(q, u0, t1, c, s0, v1);
        }
    }
}

// The pie of a radial fill: from the bottom, clockwise, over fill of a
// turn. Each slice of the pie is cut along the grid (the nine slices of a
// rounded image), where the texture mapping is linear.
void InterfaceDrawer::radial(const QuadMap& q, float u0, float u1, float t0, float t1, float fill, SDL_Color c,
                             const float* xs, const float* tu, int nx, const float* ys, const float* tv, int ny) {
    if (fill <= 0) return;
    auto boundary = [&](float theta) {
        float dx = -std::sin(theta), dy = -std::cos(theta);  // y up, 0 pointing down
        // Stretches the direction until its longer component is 0.5, which puts the point on the
        // rectangle's edge. At a quarter of pi both components become -0.5, giving (u0, t1), the
        // lower left corner.
        float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        // To (u, t): u across, t from the top.
        return Vec2{u0 + (u1 - u0) * (0.5f + dx * k), t0 + (t1 - t0) * (0.5f - dy * k)};
    };
    float sweep = std::min(fill, 1.0f) * 2 * kPi;
    // At most six are used: the start, four corners and the end of the sweep. Stopping at each
    // corner keeps every triangle's outer side on a straight edge. A fill of 0.5 sweeps pi and
    // gives 0, 0.25 pi, 0.75 pi and pi, so three triangles.
    float angles[8];
    int n = 0;
    angles[n++] = 0;
    for (int k = 0; k < 4; ++k) {
        float corner = (0.25f + 0.5f * k) * kPi;
        if (corner < sweep) angles[n++] = corner;
    }
    angles[n++] = sweep;
    // Here the cell is searched for, as the point is known only by position; the search stops at
    // the last cell, so rounding past the end still finds a valid one.
    auto interp = [](const float* pos, const float* tex, int cells, float x) {
        int i = 0;
        while (i + 2 < cells + 1 && x > pos[i + 1]) ++i;
        float w = pos[i + 1] - pos[i];
        return w > 1e-6f ? tex[i] + (tex[i + 1] - tex[i]) * (x - pos[i]) / w : tex[i];
    };
    Vec2 centre{0.5f * (u0 + u1), 0.5f * (t0 + t1)};
    for (int i = 0; i + 1 < n; ++i) {
        Vec2 tri[3] = {centre, boundary(angles[i]), boundary(angles[i + 1])};
        for (int cj = 0; cj + 1 < ny; ++cj)
            for (int ci = 0; ci + 1 < nx; ++ci) {
                // The slice clipped to the cell, edge by edge.
                Vec2 poly[10], next[10];
                // Each of the four cuts adds at most one corner to a convex shape, so a triangle
                // ends with seven at most, within the arrays' ten.
                int m = 3;
                std::copy(tri, tri + 3, poly);
                const float lim[4] = {xs[ci], xs[ci + 1], ys[cj], ys[cj + 1]};
                for (int e = 0; e < 4 && m >= 3; ++e) {
                    // Signed distance to the cell's edge e, zero or positive on the inner side.
                    auto d = [&](Vec2 p) {
                        switch (e) {
                            case 0: return p.x - lim[0];
                            case 1: return lim[1] - p.x;
                            case 2: return p.y - lim[2];
                            default: return lim[3] - p.y;
                        }
                    };
                    int k = 0;
                    for (int a = 0; a < m && k < 9; ++a) {
                        Vec2 p = poly[a], r2 = poly[(a + 1) % m];
                        float dp = d(p), dr = d(r2);
                        if (dp >= 0) next[k++] = p;
                        // The edge crosses the limit, so the crossing point is added. The signs of
                        // dp and dr differ here, so the divisor cannot be zero.
                        if ((dp >= 0) != (dr >= 0)) next[k++] = lerp2(p, r2, dp / (dp - dr));
                    }
                    std::copy(next, next + k, poly);
                    m = k;
                }
                // The clipped piece is convex, so a fan from its first corner covers it. Fewer
                // than three corners left yields no triangles.
                for (int a = 1; a + 1 < m; ++a)
                    for (Vec2 p : {poly[0], poly[a], poly[a + 1]})
                        vertex(q, p.x, p.y, c, interp(xs, tu, nx - 1, p.x), interp(ys, tv, ny - 1, p.y));
            }
    }
}

// Gives the corners in output pixels, with w and h measured along the edges so that they hold for
// a turned graphic. False means nothing to draw; a true result guarantees finite corners and sizes
// above 0.01, which the callers rely on when they divide by w and h.
bool InterfaceDrawer::quadOf(const Graphic& g, QuadMap& q, float& w, float& h) {
    Vec2 s[4];
    if (!ui::screenQuad(g, s)) return false;
    for (Vec2& p : s) {
        p = {p.x * sx, p.y * sy};
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    // The corners arrive from the lower left, going up, across and down: lower left, upper left,
    // upper right, lower right.
    q = {s[1], s[2], s[0], s[3]};
    w = dist2(q.ul, q.ur);
    h = dist2(q.ul, q.ll);
    return w > 0.01f && h > 0.01f;
}

// Output pixels per canvas unit at the graphic.
float InterfaceDrawer::pixelsPerUnit(const Graphic& g, float wPx, float hPx) {
    Rect rc = g.gameObject()->rect()->rect();
    // Height decides first; width serves only for a rectangle with almost no height.
    if (rc.h > 1e-4f) return hPx / rc.h;
    if (rc.w > 1e-4f) return wPx / rc.w;
    return 1.0f;
}

void InterfaceDrawer::drawImage(const Image& img) {
    Color col = img.drawColor();
    if (col.a <= 0.002f) return;
    QuadMap q;
    float w, h;
    if (!quadOf(img, q, w, h)) return;
    SDL_Color c = toSdl(col);
    const TextureInfo* ti = img.sprite.empty() ? nullptr : textures.get(img.sprite, "Sprites");
    float u0 = 0, u1 = 1, t0 = 0, t1 = 1;
    // Shrinks the drawn part of the quad to the sprite's proportions, centred. A square sprite in
    // a 200 by 100 rectangle has ar 1 and rr 2, so k is 0.5 and u runs from 0.25 to 0.75.
    if (ti && img.preserveAspect && ti->height > 0) {
        float ar = static_cast<float>(ti->width) / ti->height, rr = w / h;
        if (rr > ar) {
            float k = ar / rr;
            u0 = 0.5f - 0.5f * k;
            u1 = 0.5f + 0.5f * k;
        } else {
            float k = rr / ar;
            t0 = 0.5f - 0.5f * k;
            t1 = 0.5f + 0.5f * k;
        }
    }
    float xs[4] = {u0, u1}, tu[4] = {0, 1}, ys[4] = {t0, t1}, tv[4] = {0, 1};
    int nx = 2, ny = 2;
    const DrawImage* tex = ti;
    bool filter = ti != nullptr;
    // Rounding applies only when no sprite texture was obtained. The radius is capped at half the
    // shorter side, so opposite corners can meet but not overlap.
    if (!ti && img.cornerRadius > 0) {
        float rpx = std::min(img.cornerRadius * pixelsPerUnit(img, w, h), 0.5f * std::min(w, h));
        int ri = std::max(1, static_cast<int>(std::lround(rpx)));
        const TextureInfo& mask = textures.roundedMask(ri);
        if (mask.ready()) {
            // The radius is read back from the mask's own width, two corners plus two middle
            // texels, so the slices fit the mask received. A width of 18 gives ri 8 and texture
            // cuts at 8/18 and 10/18.
            ri = (mask.width - 2) / 2;
            float S = static_cast<float>(mask.width);
            float a = std::min(0.5f, ri / w), b = std::min(0.5f, ri / h);
            float ta = ri / S, tb = (ri + 2) / S;
            float xs9[4] = {0, a, 1 - a, 1}, ts9[4] = {0, ta, tb, 1};
            float ys9[4] = {0, b, 1 - b, 1};
            std::copy(xs9, xs9 + 4, xs);
            std::copy(ts9, ts9 + 4, tu);
            std::copy(ys9, ys9 + 4, ys);
            std::copy(ts9, ts9 + 4, tv);
            nx = ny = 4;
            tex = &mask;
        }
    }
    list.use(tex, true, filter, false);
    float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (img.type == ImageType::Filled) {
        switch (img.fillMethod) {
            case FillMethod::Horizontal: grid(q, xs, tu, nx, ys, tv, ny, u0, u0 + (u1 - u0) * fill, t0, t1, c); break;
            // t runs downwards, so filling from the bottom moves the upper limit: a fill of 0.25
            // over the whole height draws t from 0.75 to 1.
            case FillMethod::Vertical: grid(q, xs, tu, nx, ys, tv, ny, u0, u1, t1 - (t1 - t0) * fill, t1, c); break;
            case FillMethod::Radial360: radial(q, u0, u1, t0, t1, fill, c, xs, tu, nx, ys, tv, ny); break;
        }
    } else if (tex != ti && c.a == 255) {
        // A solid rounded panel: its middle is drawn without blending, so that the
        // software filler skips whatever lies under it (a popup's shadow and backdrop).
        grid(q, xs, tu, nx, ys, tv, ny, 0, 1, 0, ys[1], c);
        // The top and bottom bands span the full width and the side bands only the rows between
        // them, so no pixel area is blended twice.
        grid(q, xs, tu, nx, ys, tv, ny, 0, 1, ys[2], 1, c);
        grid(q, xs, tu, nx, ys, tv, ny, 0, xs[1], ys[1], ys[2], c);
        grid(q, xs, tu, nx, ys, tv, ny, xs[2], 1, ys[1], ys[2], c);
        list.use(nullptr, false, false, false);
        grid(q, xs, tu, nx, ys, tv, ny, xs[1], xs[2], ys[1], ys[2], c);
    } else {
        grid(q, xs, tu, nx, ys, tv, ny, u0, u1, t0, t1, c);
    }
    ++stats.graphics;
}

void InterfaceDrawer::drawText(const Text& t) {
    if (t.text.empty()) return;
    Color col = t.drawColor();
    if (col.a <= 0.002f) return;
    QuadMap q;
    float w, h;
    if (!quadOf(t, q, w, h)) return;
    TextRequest req;
    req.text = &t.text;
    const float exact = t.fontSize * pixelsPerUnit(t, w, h);
    req.pixelSize = static_cast<int>(std::lround(exact));
    if (req.pixelSize < 1) return;
    // A text whose size changes from frame to frame (a label popping up) is
    // rendered at the next of a few fixed sizes and drawn scaled down: each
    // frame's size would be a new rendering. At rest it is rendered at its size.
    float scale = 1;  // drawn pixels per rendered pixel
    // A text with no entry from the previous frame counts as being at rest. The pointer serves
    // only as a key and is not followed.
    auto before = sizesBefore_.find(&t);
    const bool changing = before != sizesBefore_.end() && before->second != req.pixelSize;
    // Stores the size wanted, before any step replaces it; storing the step would make a text at
    // rest look changed on the next frame.
    sizesNow_[&t] = req.pixelSize;
    if (changing && req.pixelSize > kMinStepPixels) {
        int step = stepSize(req.pixelSize);
        // An exact size of 18.4 rounds to 18, takes step 20 and is drawn at a scale of 0.92.
        scale = exact / static_cast<float>(step);
        req.pixelSize = step;
    }
    req.bold = t.bold;
    // Rendered opaque; the text's own alpha goes on the vertices further down, so a fade leaves
    // the request as it was.
    req.color = toSdl({col.r, col.g, col.b, 1});
    req.outline = t.outlineColor.a > 0 ? toSdl(t.outlineColor) : SDL_Color{0, 0, 0, 0};
    // The box is given in rendered pixels so that wrapping matches the drawn width: 184 pixels at
    // a scale of 0.92 ask for 200.
    req.boxWidth = static_cast<int>(std::lround(w / scale));
    req.boxHeight = static_cast<int>(std::lround(h / scale));
    req.wrap = t.wrap;
    req.shrinkToFit = t.shrinkToFit;
    int a = static_cast<int>(t.alignment);
    int hAlign = a % 3, vAlign = a / 3;  // UpperLeft..LowerRight, row by row
    req.align = hAlign;
    const TextTexture* tt = text.get(req);
    if (!tt) return;
    const float tw = static_cast<float>(tt->width) * scale, th = static_cast<float>(tt->height) * scale;
    // Offsets within the box, in drawn pixels. A text larger than its box gets a negative offset
    // and spills over both sides when centred.
    float x = hAlign == 0 ? 0 : (hAlign == 1 ? 0.5f * (w - tw) : w - tw);
    float y = vAlign == 0 ? 0 : (vAlign == 1 ? 0.5f * (h - th) : h - th);
    // Unit vectors along the top and left edges; they carry the pixel offsets and the texture size
    // onto a turned quad.
    Vec2 ex{(q.ur.x - q.ul.x) / w, (q.ur.y - q.ul.y) / w}, ey{(q.ll.x - q.ul.x) / h, (q.ll.y - q.ul.y) / h};
    Vec2 o{q.ul.x + ex.x * x + ey.x * y, q.ul.y + ex.y * x + ey.y * y};
    bool upright = std::fabs(ex.x - 1) < 1e-3f && std::fabs(ex.y) < 1e-3f && std::fabs(ey.x) < 1e-3f &&
                   std::fabs(ey.y - 1) < 1e-3f;
    if (upright) o = {std::round(o.x), std::round(o.y)};  // whole pixels keep glyphs sharp
    Vec2 p00 = o, p10{o.x + ex.x * tw, o.y + ex.y * tw}, p01{o.x + ey.x * th, o.y + ey.y * th},
         p11{p10.x + ey.x * th, p10.y + ey.y * th};
    Uint8 alpha = toSdl(col).a;
    // Filtering is needed only when texels do not land one to one on pixels, that is when turned
    // or scaled.
    list.use(tt, true, !upright || scale != 1, false);
    auto v = [&](Vec2 p, float u, float t) { list.put({p.x, p.y, 1.0f, u, t, 255, 255, 255, alpha}); };
    v(p00, 0, 0);
    v(p10, 1, 0);
    v(p11, 1, 1);
    v(p00, 0, 0);
    v(p11, 1, 1);
    v(p01, 0, 1);
    ++stats.graphics;
}

// The least of the fixed sizes (a third of an octave apart) at or above px.
int InterfaceDrawer::stepSize(int px) {
    // The running value stays unrounded, so the sizes do not drift: 8, 10, 13, 16, 20, 25, 32 and
    // so on. A px of 8 or less gives 8.
    float step = static_cast<float>(kMinStepPixels);
    while (static_cast<int>(std::lround(step)) < px) step *= 1.2599210f;  // 2^(1/3)
    return static_cast<int>(std::lround(step));
}

void InterfaceDrawer::drawInterface(Runtime& rt) {
    // The last frame's sizes become the ones to compare with, and texts no longer drawn drop out
    // after a frame.
    std::swap(sizesBefore_, sizesNow_);
    sizesNow_.clear();
    ui::graphicsInDrawOrder(rt.scene(), graphics);
    for (Graphic* g : graphics) {
        // Set before anything is put in the list for this graphic, and set anew for each, so one
        // graphic's clip does not carry over to the next.
        list.clipOn = g->clipped();
        if (list.clipOn) {
            const Rect& cr = g->clipRect();
            list.clip = {static_cast<int>(std::floor(cr.x * sx)), static_cast<int>(std::floor(cr.y * sy)),
                         static_cast<int>(std::ceil(cr.w * sx)), static_cast<int>(std::ceil(cr.h * sy))};
            if (list.clip.w <= 0 || list.clip.h <= 0) continue;
        }
        if (auto* img = dynamic_cast<Image*>(g)) drawImage(*img);
        else if (auto* txt = dynamic_cast<Text*>(g)) drawText(*txt);
    }
    // Cleared so that whatever is added to the list afterwards is not cut by the last graphic's
    // clip.
    list.clipOn = false;
}

}  // namespace eng::sdl
