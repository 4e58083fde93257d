#pragma once
// Keeps the upgrade panel usable on narrow (portrait) windows: below minWidth
// canvas units of room it is laid out at minWidth and narrowHeight and scaled
// down to the room there is, instead of squeezing its rows.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class UpgradePanelFit : public eng::ComponentT<UpgradePanelFit> {
public:
    static constexpr const char* kTypeName = "UpgradePanelFit";

    float minWidth = 780;
    float narrowHeight = 640;
    float margin = 16;  // each side

    void fit();  // applies the layout for the current canvas width

    void awake() override;
    void onEnable() override { fit(); }
    void update() override { fit(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    float lastWidth_ = -1;
    eng::Vec2 wideAnchorMin_{}, wideAnchorMax_{}, wideSize_{};
};

}  // namespace game
