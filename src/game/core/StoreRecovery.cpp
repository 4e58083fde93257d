// What a damaged store still holds: the save document is written with every
// credit, in the same commit as the amounts, so when SQLite can still read its
// row it is the newest copy of the progress there is, newer than any backup.
#include <string>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/StoreBackup.h"
#include "game/core/DatabaseScript.h"
#include "game/persistence/StoreKeys.h"

namespace game {

namespace {

// The upgrade records' key (kind 1-3, then digits): the only record names the document carries.
bool isRecordName(const std::string& name) {
    const std::string prefix = keys::kUpgradeItemPrefix;
    if (name.size() < prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0) return false;
    const char kind = name[prefix.size()];
    if (kind < '1' || kind > '3') return false;
    for (std::size_t i = prefix.size() + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

bool isRecord(const std::string& text) {
    const auto values = eng::num::parseRecord(text);
    if (!values || values->size() != 3) return false;
    for (long long v : *values)
        if (v < 0) return false;
    return true;
}

}  // namespace

bool DatabaseScript::recoverDocumentOfDamagedStore(eng::PrefStore& prefs) {
    if (prefs.movedAsideTo().empty() || !prefs.isPersistent()) return false;
    const auto text = eng::StoreBackups::readText(prefs.movedAsideTo(), keys::kSaveDataJson);
    if (!text) return false;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return false;
    auto field = [&](const char* name) -> std::optional<std::string> {
        const auto it = doc.find(name);
        if (it == doc.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    // Gold is what the document exists for: without a readable amount it is not trusted at all.
    const auto goldText = field("LintDG");
    if (!goldText || !eng::num::parseInt64(*goldText)) {
        spdlog::warn("The damaged store's save document holds no readable gold; it is not used");
        return false;
    }
    prefs.setString(keys::kGold, *goldText);
    if (auto stars = field("LintDStr"); stars && eng::num::parseInt32(*stars)) prefs.setString(keys::kStars, *stars);
    for (const auto& [name, value] : doc.items())
        if (value.is_string() && isRecordName(name) && isRecord(value.get<std::string>()))
            prefs.setString(name, value.get<std::string>());
    if (field("LintDKuc") == "1") prefs.setString(keys::kLuckyCat, "1");
    if (auto chars = field("LintDCh"); chars && eng::num::parseFlagList(*chars))
        prefs.setString(keys::kPerformersUnlocked, *chars);
    if (auto stages = field("LintDSt"); stages && eng::num::parseFlagList(*stages))
        prefs.setString(keys::kStagesUnlocked, *stages);
    prefs.setString(keys::kSaveDataJson, *text);
    if (!prefs.flush()) spdlog::warn("The recovered progress could not be written yet; it stays pending");
    spdlog::warn("Progress recovered from the save document of the damaged store {}: {} gold",
                 prefs.movedAsideTo().string(), *goldText);
    return true;
}

}  // namespace game
