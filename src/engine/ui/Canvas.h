#pragma once
// The root of an interface. Screen-space-camera mode: the canvas plane stands
// planeDistance in front of the main camera and fills the screen. Its size in
// canvas units keeps a height of referenceHeight (MatchHeight), or keeps the
// whole reference size inside the window whatever its shape (Expand: the
// shorter side, relative to the reference, sets the scale and the other side
// gains room), so the interface scales with the window. Interface objects are ordinary objects under it: they can also be
// placed at world points (labels over seats) and are projected by the camera.
//
// Without a camera the canvas is an overlay: its object sits at the world
// origin, unrotated, scaled so that one world unit is one screen pixel (x right,
// y up from the screen's centre), and the hit test and renderer map points to
// the screen directly. World-space canvases are laid out but never moved.
//
// The canvas lays out its tree when it wakes, on its first frame and in every
// interface pass (after updates and tweens, just before drawing).
#include <vector>

#include "engine/Component.h"

namespace eng {

class Camera;

enum class CanvasRenderMode { ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { MatchHeight, Expand };

class Canvas : public ComponentT<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";

    float referenceWidth = 1280.0f;
    float referenceHeight = 720.0f;
    float planeDistance = 10.0f;
    int sortingOrder = 0;  // canvases draw in this order, then in hierarchy order
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceCamera;
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchHeight;

    Canvas() = default;
    Canvas(const Canvas& o);

    // Places the canvas in front of the camera and sizes it to the screen.
    void layout();
    float scaleFactor() const;  // screen pixels per canvas unit
    // Size of the screen in canvas units.
    float canvasWidth() const;
    float canvasHeight() const;

    // Every awake canvas of every scene (filter by scene); order of waking.
    static const std::vector<Canvas*>& all();

    void awake() override;
    void start() override { layout(); }
    void onGUI() override { layout(); }
    void onDestroy() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;

private:
    bool registered_ = false;
};

// Lets the graphics of its canvas take part in hit tests. A canvas without one
// takes part as well; disabling it takes the canvas out (a picker dialog that
// must keep the regular interface from reacting to touches).
class GraphicRaycaster : public ComponentT<GraphicRaycaster> {
public:
    static constexpr const char* kTypeName = "GraphicRaycaster";
};

}  // namespace eng
