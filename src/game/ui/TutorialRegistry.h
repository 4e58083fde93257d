#pragma once
namespace eng {
class ComponentRegistry;
}

namespace game {
// The tutorial's component types and the method its cards' controls call.
void registerTutorialComponents(eng::ComponentRegistry& r);
}  // namespace game
