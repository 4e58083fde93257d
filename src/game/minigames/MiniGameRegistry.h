#pragma once
// The components of the mini-games, for the game's registry.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerMiniGameComponents(eng::ComponentRegistry& r);

}  // namespace game
