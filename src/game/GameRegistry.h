#pragma once
namespace game {
// Registers the game's component types and button methods (after
// eng::registerEngineComponents). Safe to call more than once.
void registerGameComponents();
}  // namespace game
