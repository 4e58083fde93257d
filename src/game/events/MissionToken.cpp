/*
 * Reads a mission template and swaps its name and description for localised ones where they exist.
 */
#include "game/events/MissionToken.h"

#include <nlohmann/json.hpp>

#include "engine/SceneData.h"
#include "game/localisation/LEManager.h"

namespace game {

void MissionToken::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "isActive", isActive);
    eng::read(d, "icon", icon);
    eng::read(d, "nama", nama);
    eng::read(d, "description", description);
    eng::read(d, "NamaLocalizedID", NamaLocalizedID);
    eng::read(d, "pointMax", pointMax);
    eng::read(d, "prizeIsStar", prizeIsStar);
    eng::read(d, "prize", prize);
    // Kept before updateLocalized can overwrite nama, so isShareMission and the claim log do not
    // depend on the language.
    ownName = nama;
    // Progress is divided by pointMax, so zero must not get through.
    if (pointMax < 1) pointMax = 1;
}

void MissionToken::updateLocalized() {
    if (NamaLocalizedID.empty()) return;
    const auto name = LEManager::lookup(NamaLocalizedID);
    if (!name) return;
    nama = *name;
    if (const auto des = LEManager::lookup(NamaLocalizedID + "Des")) description = *des;
}

bool MissionToken::isShareMission() const { return ownName.find("Share") != std::string::npos; }

}  // namespace game
