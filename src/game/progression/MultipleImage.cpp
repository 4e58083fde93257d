/*
 * Switches an image between sprites listed in the scene data, using the image referred to there or
 * else the one on the same object.
 */
#include "game/progression/MultipleImage.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Graphic.h"

namespace game {

void MultipleImage::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "targetImage", targetImage);
    eng::read(d, "spriteImages", spriteImages);
}

void MultipleImage::visitRefs(eng::RefVisitor& v) { v(targetImage); }

void MultipleImage::awake() {
    if (!targetImage) targetImage = gameObject()->getComponent<eng::Image>();
}

void MultipleImage::setImageID(int ID) {
    // Looked up again because awake may not have run yet or may have found no image; if there is
    // still none, the call does nothing.
    if (!targetImage) targetImage = gameObject() ? gameObject()->getComponent<eng::Image>() : nullptr;
    if (!targetImage) return;
    if (ID < 0 || ID >= static_cast<int>(spriteImages.size())) {
        spdlog::warn("{}: no sprite number {} (it has {})", gameObject()->name(), ID, spriteImages.size());
        return;
    }
    targetImage->sprite = spriteImages[static_cast<std::size_t>(ID)];
}

}  // namespace game
