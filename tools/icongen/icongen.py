#!/usr/bin/env python3
"""Draws the game's desktop icon (the yellow city bus under a music note and a
gold coin, in the HUD's colours and ink outlines) at the hicolor theme's sizes.

    python3 tools/icongen/icongen.py [OUT_DIR]   (default: packaging/icons)

Plain Python (zlib) so that it runs anywhere; it writes the same bytes every time.
"""
import math
import os
import struct
import sys
import zlib

APP_ID = "io.github.lintarparuvel.LintarParuvel"
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
CANVAS = 512.0  # shapes are laid out on a 512 square

INK = (0x3B, 0x2F, 0x63)
BG_TOP, BG_BOTTOM = (0x8E, 0x7F, 0xFA), (0x5A, 0x4B, 0xD6)
BUS, STRIPE, WINDOW = (0xFF, 0xC2, 0x2E), (0xE8, 0x52, 0x4A), (0x9B, 0xDD, 0xFF)
TYRE, HUB, ROAD = (0x2D, 0x26, 0x40), (0xD9, 0xD9, 0xE6), (0x4A, 0x45, 0x60)
NOTE, COIN, COIN_RIM = (0xFF, 0x5F, 0xA2), (0xFF, 0xD2, 0x3F), (0xF0, 0xA0, 0x10)


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf, (x0, y0, x1, y1)


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry, angle):
    c, s = math.cos(angle), math.sin(angle)

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        u, v = (dx * c + dy * s) / rx, (-dx * s + dy * c) / ry
        return (math.hypot(u, v) - 1) * min(rx, ry)
    m = max(rx, ry)
    return sdf, (cx - m, cy - m, cx + m, cy + m)


def polygon(points):
    def sdf(x, y):
        inside, d = False, 1e9
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            ex, ey = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(x - ax - t * ex, y - ay - t * ey))
        return -d if inside else d
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return sdf, (min(xs), min(ys), max(xs), max(ys))


def star(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def layers():
    """(shape, colour, outline width) from back to front; colour may be a function of y."""
    def bg(y):
        t = y / CANVAS
        return tuple(round(a + (b - a) * t) for a, b in zip(BG_TOP, BG_BOTTOM))
    out = [(rounded_rect(8, 8, 504, 504, 104), bg, 14),
           (rounded_rect(36, 392, 476, 430, 19), ROAD, 0),
           (rounded_rect(60, 196, 452, 392, 44), BUS, 14),
           (rounded_rect(60, 318, 452, 344, 0), STRIPE, 0)]
    for x0 in (92, 204, 316):
        out.append((rounded_rect(x0, 222, x0 + 96, 294, 16), WINDOW, 9))
    for cx in (148, 364):
        out.append((circle(cx, 392, 50), TYRE, 10))
        out.append((circle(cx, 392, 19), HUB, 0))
    # The gold coin with its star, top left; the music note, top right.
    out.append((circle(142, 122, 72), COIN_RIM, 12))
    out.append((circle(142, 122, 52), COIN, 0))
    out.append((star(142, 124, 36, 15), COIN_RIM, 0))
    out.append((rounded_rect(366, 40, 390, 170, 8), NOTE, 10))
    out.append((polygon([(366, 40), (440, 70), (440, 110), (390, 90)]), NOTE, 10))
    out.append((ellipse(344, 172, 44, 32, -0.4), NOTE, 10))
    return out


def render(size):
    ss = 4 if size <= 64 else 2
    n = size * ss
    scale = CANVAS / n
    shapes = layers()
    acc = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
    for py in range(n):
        y = (py + 0.5) * scale
        row = (py // ss) * size
        for px in range(n):
            x = (px + 0.5) * scale
            col, alpha = None, 0.0
            for (sdf, (x0, y0, x1, y1)), colour, line in shapes:
                w = line
                if x < x0 - w or x > x1 + w or y < y0 - w or y > y1 + w:
                    continue
                d = sdf(x, y)
                if d <= 0:
                    col = colour(y) if callable(colour) else colour
                    alpha = 1.0
                elif d <= w:
                    col, alpha = INK, 1.0
            a = acc[row + px // ss]
            if col is not None:
                a[0] += col[0] * alpha
                a[1] += col[1] * alpha
                a[2] += col[2] * alpha
                a[3] += alpha
    raw = bytearray()
    k = ss * ss
    for y in range(size):
        raw.append(0)
        for x in range(size):
            r, g, b, a = acc[y * size + x]
            if a == 0:
                raw += b"\0\0\0\0"
            else:
                raw += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / k)))
    return bytes(raw)


def png(size, raw):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "icons")
    for size in SIZES:
        folder = os.path.join(out, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, APP_ID + ".png"), "wb") as f:
            f.write(png(size, render(size)))
        print(f"{size}x{size}")


if __name__ == "__main__":
    main()
