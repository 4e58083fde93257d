/*
 * Probes the localisation table for a stage's numbered key and falls back to the plain key when
 * there is none or the id is 0 or below.
 */
#include "game/progression/VenueTexts.h"

#include "game/localisation/LEManager.h"

namespace game {

std::string venueKey(const std::string& key, int stageID) {
    if (stageID <= 0) return key;
    std::string own = key + std::to_string(stageID);
    return LEManager::lookup(own) ? own : key;
}

std::string venueText(const std::string& key, int stageID) { return LEManager::text(venueKey(key, stageID)); }

}  // namespace game
