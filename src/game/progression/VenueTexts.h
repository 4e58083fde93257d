#pragma once
// Texts that name the stage in use: the bus's text is the key's own, and a
// venue with a text of its own has it under the key followed by its number
// ("labelStage2" for the park). A venue without one says the bus's text.
#include <string>

namespace game {

// The key to look up for stage `stageID`.
std::string venueKey(const std::string& key, int stageID);
// Its text in the current language.
std::string venueText(const std::string& key, int stageID);

}  // namespace game
