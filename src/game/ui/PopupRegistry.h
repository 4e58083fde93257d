#pragma once
namespace eng {
class ComponentRegistry;
}
namespace game {
// The interface shell's methods that scene buttons call by name.
void registerPopupMethods(eng::ComponentRegistry& r);
}  // namespace game
