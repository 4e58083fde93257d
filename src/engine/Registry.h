#pragma once
// Component types and bindable methods by name, for scene data: a scene file
// names a component by its type name, and a button's persistent listener names
// "Type.method".
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/SceneData.h"

namespace eng {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Method = std::function<void(Component&, const Json& arg)>;

    static ComponentRegistry& instance();

    template <class T>
    void add() {
        factories_[T::kTypeName] = [] { return std::make_unique<T>(); };
        typeChecks_[T::kTypeName] = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
    }
    std::unique_ptr<Component> create(const std::string& type) const;
    bool isType(Component* c, const std::string& type) const;

    // Binds "Type.method" for buttons: void() or void(Arg) with Arg read from JSON.
    template <class T>
    void method(const std::string& name, void (T::*fn)()) {
        methods_[std::string(T::kTypeName) + "." + name] = [fn](Component& c, const Json&) {
            (static_cast<T&>(c).*fn)();
        };
    }
    template <class T, class Arg>
    void method(const std::string& name, void (T::*fn)(Arg)) {
        methods_[std::string(T::kTypeName) + "." + name] = [fn](Component& c, const Json& a) {
            (static_cast<T&>(c).*fn)(a.get<std::decay_t<Arg>>());
        };
    }
    const Method* findMethod(const std::string& qualified) const;

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::function<bool(Component*)>> typeChecks_;
    std::map<std::string, Method> methods_;
};

// Registers the runtime's own component types (called once by the app and tests).
void registerEngineComponents();

}  // namespace eng
