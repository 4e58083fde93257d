#pragma once
namespace eng {
class ComponentRegistry;
}
namespace game {
// The text lookup and the components that follow the language.
void registerLocalisationComponents(eng::ComponentRegistry& r);
}  // namespace game
