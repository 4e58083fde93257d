#pragma once
// The save document's compact JSON text, byte for byte what nlohmann's dump()
// writes, made fast for its usual shape (a flat object of short plain strings):
// every credit stores the whole document.
#include <string>

#include <nlohmann/json.hpp>

namespace game {

std::string compactDocumentText(const nlohmann::json& doc);

}  // namespace game
