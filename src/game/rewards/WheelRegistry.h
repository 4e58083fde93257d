#pragma once
// The wheel of fortune's components and button methods.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerWheelComponents(eng::ComponentRegistry& r);

}  // namespace game
