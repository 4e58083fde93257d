#pragma once
// Named state values that scripts can print and check ("taps", "frame", ...).
// The game registers a getter per name with itself as owner, usually in awake,
// and removes all of its getters in onDestroy; the headless driver reads them.
// Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Probes {
public:
    using Getter = std::function<std::string()>;

    static Probes& instance();

    // A later registration under the same name replaces the earlier one.
    void add(const std::string& name, Getter getter);
    // Removes the name; with an owner, only when that owner registered it
    // (an old component must not remove the getter of its replacement).
    void remove(const std::string& name, const void* owner = nullptr);
    void add(const std::string& name, const void* owner, Getter getter);
    // Removes every getter that `owner` registered and still holds.
    void removeOwner(const void* owner);

    bool has(const std::string& name) const { return entries_.count(name) != 0; }
    // The current value; nullopt for an unknown name.
    std::optional<std::string> value(const std::string& name) const;
    std::vector<std::string> names() const;  // sorted
    // "frame, taps, time": the known names for error messages.
    std::string namesText() const;
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Getter getter;
        const void* owner = nullptr;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace eng
