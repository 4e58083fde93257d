/*
 * Puts a PictureCamera's image on this object's Image when it is enabled and asks the camera for a
 * picture if it has taken none.
 */
#include "game/progression/SelectionPortrait.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/render/PictureCamera.h"
#include "engine/ui/Graphic.h"

namespace game {

void SelectionPortrait::load(const nlohmann::json& d, eng::SceneLoader& loader) { loader.ref(d, "camera", camera); }

void SelectionPortrait::onEnable() {
    if (!camera) {
        spdlog::warn("Portrait {} has no picture camera", gameObject()->name());
        return;
    }
    if (auto* img = gameObject()->getComponent<eng::Image>()) img->sprite = camera->image;
    // The count lives on the camera, so portraits that share one do not repeat a finished picture.
    if (camera->picturesTaken() == 0) camera->requestPicture();
}

}  // namespace game
