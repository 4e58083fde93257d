#pragma once
// Generated images for materials and sprites: gradients, stripes, checkers,
// dots, noise, and anti-aliased shapes (rounded rectangles, circles, rings,
// soft dots, stars). Register the results with Resources::registerImage and
// name them in a material's mainTexture or an Image's sprite.
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace eng::gen {

std::uint32_t packColor(Color c);  // 0xAARRGGBB
Color unpackColor(std::uint32_t argb);

PixelImage solid(int w, int h, Color c);
// From the first colour at the top (or left) to the second at the bottom (or right).
PixelImage verticalGradient(int w, int h, Color top, Color bottom);
PixelImage horizontalGradient(int w, int h, Color left, Color right);
// Bands of width stripe pixels, alternating a and b, tilted by angle degrees
// (0: vertical bands). Edges are anti-aliased; tiles seamlessly when the
// period divides the size (angle 0 or 90).
PixelImage stripes(int w, int h, Color a, Color b, int stripe, float angleDegrees = 0);
PixelImage checker(int w, int h, Color a, Color b, int cell);
// Round dots of radius on a background, one per spacing cell; staggered rows
// offset every other row by half a cell.
PixelImage dots(int w, int h, Color background, Color dot, int spacing, float radius, bool staggered = true);
// The base colour with a little seeded grain (amount 0..1), for fabric and wood.
PixelImage noise(int w, int h, Color base, float amount, std::uint32_t seed = 1);
// A filled rounded rectangle covering the image, with an optional border
// inside its edge; transparent outside the corners.
PixelImage roundedRect(int w, int h, float radius, Color fill, float border = 0, Color borderColor = {});
PixelImage circle(int diameter, Color fill, float border = 0, Color borderColor = {});
PixelImage ring(int diameter, float thickness, Color c);
// A dot that fades from the colour at its centre to nothing at its edge.
PixelImage softDot(int diameter, Color c);
PixelImage star(int size, int points, float innerRatio, Color fill);

// Darkens the image towards its bottom edge by up to amount (0..1): the soft
// bottom shade of buttons and panels.
void shadeBottom(PixelImage& img, float amount);
// A round-capped line from (x0, y0) to (x1, y1), width pixels wide, anti-aliased and
// alpha-blended over img.
void stroke(PixelImage& img, float x0, float y0, float x1, float y1, float width, Color c);
// Draws src over dst at (x, y), alpha-blended.
void drawOver(PixelImage& dst, const PixelImage& src, int x, int y);

// Registers a few shared sprites the interface and effects use by name:
// "ui/rounded" (white rounded panel), "ui/circle", "ui/ring", "fx/dot",
// "fx/star", "fx/sparkle", "tex/white".
void registerStandardImages(Resources& res);

}  // namespace eng::gen
