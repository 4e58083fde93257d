#pragma once
// The main camera's two views: the normal one and, while the upgrade panel is
// open, a closer one on the performer of the active stage. The view follows the
// window's shape: on a window narrower than the reference aspect the field of
// view widens so that the stage keeps its whole width, and the close view
// frames the performer and the seats inside the part of the screen the HUD
// and the open panel leave free (the HUD's frame object), so that neither the
// performer's head nor a passenger hides behind a counter or the panel.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class CameraControler : public eng::ComponentT<CameraControler> {
public:
    static constexpr const char* kTypeName = "CameraControler";
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kTurnSeconds = 0.6f;
    // Height of a performer from the feet to the top of a hat or crown, world units.
    static constexpr float kPerformerHeight = 2.6f;
    // Room kept beside the outer seats (and the driver) and above the head in the close view, world units.
    static constexpr float kSeatMargin = 0.7f;
    static constexpr float kHeadMargin = 0.15f;

    eng::Vec3 posDefault{};
    eng::Vec3 rotDefault{};
    eng::Vec3 rotZoomPlayer{};
    // Width over height of the window the scene's field of view was chosen for.
    float referenceAspect = 16.0f / 9.0f;
    // The HUD element whose rectangle is the screen left free while the panel is open.
    eng::GameObject* zoomFrame = nullptr;

    void zoomToPlayer();
    void zoomToDefault();
    // Where the close view of the active stage puts the camera.
    eng::Vec3 zoomPosition() const;
    // The vertical field of view for the current window (degrees).
    float fieldOfViewForWindow() const;

    void awake() override;
    void update() override { applyAspect(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void moveTo(eng::Vec3 pos, eng::Vec3 rot);
    void applyAspect();
    bool framedPosition(eng::Vec3& out) const;
    bool defaultsGiven_ = false;
    float baseFieldOfView_ = 0;
};

}  // namespace game
