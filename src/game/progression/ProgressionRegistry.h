#pragma once
namespace eng {
class ComponentRegistry;
}
namespace game {
// The upgrade panel's components and the methods its buttons call (progression/UpgradePanelRegistry.cpp).
void registerUpgradePanelComponents(eng::ComponentRegistry& r);
// The character and stage selection screens (progression/SelectionRegistry.cpp).
void registerSelectionComponents(eng::ComponentRegistry& r);
}  // namespace game
