/*
 * Looks up component factories, type checks and bound methods by string key in the maps of one
 * shared registry. The three module functions fill those maps, so registerEngineComponents must
 * run before the first lookup of an engine type.
 */
#include "engine/Registry.h"

#include <stdexcept>

namespace eng {

// Each module of the runtime registers its own types.
void registerUiComponents(ComponentRegistry&);
void registerRenderComponents(ComponentRegistry&);
void registerSceneComponents(ComponentRegistry&);

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry r;
    return r;
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& type) const {
    auto it = factories_.find(type);
    if (it == factories_.end()) throw std::runtime_error("unknown component type \"" + type + "\"");
    return it->second();
}

bool ComponentRegistry::isType(Component* c, const std::string& type) const {
    auto it = typeChecks_.find(type);
    return it != typeChecks_.end() && it->second(c);
}

// The pointer aims into a std::map node, so later additions leave it valid; binding the same name
// again replaces the function behind it.
const ComponentRegistry::Method* ComponentRegistry::findMethod(const std::string& q) const {
    auto it = methods_.find(q);
    return it == methods_.end() ? nullptr : &it->second;
}

void registerEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = ComponentRegistry::instance();
    registerSceneComponents(r);
    registerUiComponents(r);
    registerRenderComponents(r);
}

}  // namespace eng
