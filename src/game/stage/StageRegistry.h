#pragma once
namespace eng {
class ComponentRegistry;
}
namespace game {
// Stage decoration and scenery motion components (stage/SceneryRegistry.cpp).
void registerSceneryComponents(eng::ComponentRegistry& r);
}  // namespace game
