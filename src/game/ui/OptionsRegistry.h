#pragma once
namespace eng {
class ComponentRegistry;
}
namespace game {
// The options, statistics and credits popups: their components and the methods their buttons call.
void registerOptionsComponents(eng::ComponentRegistry& r);
}  // namespace game
