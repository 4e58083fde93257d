/*
 * A process-wide table of named getters: registering stores a function, and value() runs it at the
 * moment of asking, so results are current and not cached.
 */
#include "engine/Probe.h"

namespace eng {

Probes& Probes::instance() {
    static Probes p;
    return p;
}

void Probes::add(const std::string& name, Getter getter) { add(name, nullptr, std::move(getter)); }

void Probes::add(const std::string& name, const void* owner, Getter getter) {
    entries_[name] = Entry{std::move(getter), owner};
}

void Probes::remove(const std::string& name, const void* owner) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return;
    // A null owner skips this test and removes the entry whoever registered it.
    if (owner && it->second.owner != owner) return;
    entries_.erase(it);
}

void Probes::removeOwner(const void* owner) {
    // Entries added without an owner carry null, so a null argument would otherwise remove them
    // all.
    if (!owner) return;
    std::erase_if(entries_, [owner](const auto& e) { return e.second.owner == owner; });
}

std::optional<std::string> Probes::value(const std::string& name) const {
    auto it = entries_.find(name);
    // Calling an empty std::function throws, so such an entry reads as unknown.
    if (it == entries_.end() || !it->second.getter) return std::nullopt;
    return it->second.getter();
}

std::vector<std::string> Probes::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (auto& [n, e] : entries_) out.push_back(n);
    return out;
}

std::string Probes::namesText() const {
    std::string out;
    for (auto& [n, e] : entries_) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out.empty() ? "(none)" : out;
}

}  // namespace eng
