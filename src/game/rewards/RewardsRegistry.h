#pragma once
namespace eng {
class ComponentRegistry;
}
namespace game {
// The login calendar's components and the gift button's method.
void registerRewardsComponents(eng::ComponentRegistry& r);
}  // namespace game
