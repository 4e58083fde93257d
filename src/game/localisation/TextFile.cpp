/*
 * Parses one localisation file and merges its keys into a shared map, where the first file to
 * bring a key wins.
 */
#include "game/localisation/TextFile.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace game {

bool addTextFile(std::string_view body, const std::string& name, TextMap& texts) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        spdlog::warn("Localisation file {} is not a JSON object; skipped", name);
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (texts.count(it.key())) continue;
        if (!it->is_array()) {
            spdlog::warn("Localisation key {} in {} is not a list of texts; skipped", it.key(), name);
            continue;
        }
        std::vector<std::string> perLanguage;
        // Entries that are not texts still take a place, so later languages keep their index:
        // ["a", 5, "b"] gives "a", "", "b".
        for (const auto& e : *it) perLanguage.push_back(e.is_string() ? e.get<std::string>() : std::string());
        texts.emplace(it.key(), std::move(perLanguage));
    }
    return true;
}

}  // namespace game
