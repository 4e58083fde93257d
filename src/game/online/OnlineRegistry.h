#pragma once
// The components and button methods of the online features.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerOnlineComponents(eng::ComponentRegistry& r);

}  // namespace game
