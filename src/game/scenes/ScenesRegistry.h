#pragma once
namespace eng {
class ComponentRegistry;
}
namespace game {
// The loading, language and opening scenes' components and button methods.
void registerScenesComponents(eng::ComponentRegistry& r);
}  // namespace game
