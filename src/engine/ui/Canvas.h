#pragma once
// The root of an interface. Screen-space-camera mode: the canvas plane stands
// planeDistance in front of the main camera and fills the screen; its size in
// canvas units keeps a height of referenceHeight, so the interface scales with
// the window. Interface objects are ordinary objects under it: they can also be
// placed at world points (labels over seats) and are projected by the camera.
#include "engine/Component.h"

namespace eng {

class Camera;

class Canvas : public ComponentT<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";

    float referenceWidth = 1280.0f;
    float referenceHeight = 720.0f;
    float planeDistance = 10.0f;
    int sortingOrder = 0;  // canvases draw in this order, then in hierarchy order

    // Places the canvas in front of the camera and sizes it to the screen.
    void layout();
    float scaleFactor() const;  // screen pixels per canvas unit

    void awake() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;
};

}  // namespace eng
