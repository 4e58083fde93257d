#pragma once
// A picture of the selection screens taken from the scene's own figure: the
// image of this object shows what a PictureCamera draws of a performer, and
// the first time it is shown it asks for the picture. Each portrait is drawn
// once and shared by every image that shows it, so the pictures cannot drift
// apart from the figures.
//
// Scene data: {"type": "SelectionPortrait", "camera": "PopupUI/.../Portrait"}
#include "engine/Component.h"
#include "engine/render/PictureCamera.h"

namespace game {

class SelectionPortrait : public eng::ComponentT<SelectionPortrait> {
public:
    static constexpr const char* kTypeName = "SelectionPortrait";

    eng::PictureCamera* camera = nullptr;

    void onEnable() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override { v(camera); }
};

}  // namespace game
