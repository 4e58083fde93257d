#pragma once
// What the interface looks like on screen: the graphics in drawing order, the
// screen quad of each, and the hit test under a screen point. The renderer and
// the event system both read these, so what is hit is what is drawn on top.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Scene;
class Canvas;

// Clips the graphics below it to its rectangle, on screen and for hits
// (the viewport of a scroller).
class RectMask2D : public ComponentT<RectMask2D> {
public:
    static constexpr const char* kTypeName = "RectMask2D";
};

struct UiQueryAccess;

namespace ui {

// Back to front: canvases by sortingOrder (ties in waking order), then depth
// first in hierarchy order, a parent before its children, earlier siblings
// before later ones. Only enabled graphics on objects active in the hierarchy
// under an active, enabled canvas of this scene. out is cleared and refilled.
// Also records each graphic's clip (Graphic::clipped / clipRect).
void graphicsInDrawOrder(Scene& scene, std::vector<Graphic*>& out);

// The graphic's rectangle corners in screen pixels (top-left origin):
// lower-left, upper-left, upper-right, lower-right. False when a corner lies
// behind the camera (nothing sensible to draw or hit).
bool screenQuad(const Graphic& g, Vec2 out[4]);
// The same for any rectangle (a RectTransform of an object without graphic).
bool screenQuad(const RectTransform& r, Vec2 out[4]);

// World point to screen pixels the way the interface projects (main camera,
// or the overlay mapping without one); z: distance along the view axis.
Vec3 projectToScreen(Vec3 world);

// Graphics hit at the point that take part in hit tests (raycastTarget, canvas
// raycaster not disabled), topmost first. out is cleared and refilled.
void raycastAll(Vec2 screen, std::vector<Graphic*>& out);
std::vector<Graphic*> raycastAll(Vec2 screen);
Graphic* raycastTop(Vec2 screen);
bool isPointerOverUI(Vec2 screen);
// At the input's current pointer (the primary touch, else the mouse).
bool isPointerOverUI();

// The root canvas above an object, or nullptr.
Canvas* canvasOf(const GameObject* obj);

}  // namespace ui
}  // namespace eng
