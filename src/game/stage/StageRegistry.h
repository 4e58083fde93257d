#pragma once
namespace eng {
class ComponentRegistry;
}
namespace game {
// Stage decoration, scenery motion and gold label layout components (stage/SceneryRegistry.cpp).
void registerSceneryComponents(eng::ComponentRegistry& r);
}  // namespace game
