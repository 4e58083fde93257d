#pragma once
// The main camera's two views: the normal one and, while the upgrade panel is
// open, a closer one on the performer of the active stage.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class MainScript;

class CameraControler : public eng::ComponentT<CameraControler> {
public:
    static constexpr const char* kTypeName = "CameraControler";
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kTurnSeconds = 0.6f;

    eng::Vec3 posDefault{};
    eng::Vec3 rotDefault{};
    eng::Vec3 rotZoomPlayer{};
    MainScript* mainScript = nullptr;

    void zoomToPlayer();
    void zoomToDefault();
    // Where the close view of the active stage puts the camera.
    eng::Vec3 zoomPosition() const;

    void awake() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void moveTo(eng::Vec3 pos, eng::Vec3 rot);
    bool defaultsGiven_ = false;
};

}  // namespace game
