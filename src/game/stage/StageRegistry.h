#pragma once
namespace eng {
class ComponentRegistry;
}
namespace game {
// Stage decoration, scenery motion and gold label layout components (stage/SceneryRegistry.cpp).
void registerSceneryComponents(eng::ComponentRegistry& r);
// The cockroach, its sandal and the closing overlay (stage/SideClickablesRegistry.cpp).
void registerSideClickableComponents(eng::ComponentRegistry& r);
}  // namespace game
