#pragma once
namespace eng {
class ComponentRegistry;
}

namespace game {
// The horn game's components.
void registerMiniGameTwoComponents(eng::ComponentRegistry& r);
}  // namespace game
