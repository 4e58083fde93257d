/*
 * Adds the turning, texture-scrolling and gold label layout components to the registry that the
 * caller passes in.
 */
#include "engine/Registry.h"
#include "game/stage/GoldLabelLayout.h"
#include "game/stage/Scenery.h"
#include "game/stage/StageRegistry.h"

namespace game {

void registerSceneryComponents(eng::ComponentRegistry& r) {
    r.add<Rotate>();
    r.add<RotateY>();
    r.add<MoveTextureOffset>();
    r.add<GoldLabelLayout>();
}

}  // namespace game
