#pragma once
// One mission template: do an action a given number of times for a prize of
// gold or stars.
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace game {

class MissionToken : public eng::ComponentT<MissionToken> {
public:
    static constexpr const char* kTypeName = "MissionToken";

    bool isActive = true;  // only active templates are drawn
    std::string icon;      // sprite of the mission page's icon
    std::string nama;
    std::string description;
    std::string NamaLocalizedID;  // the description's key is this followed by "Des"
    std::string ownName;          // the template's own name, whatever the language
    std::int32_t ID = 0;
    std::int32_t point = 0;
    std::int32_t pointMax = 1;
    bool prizeIsStar = false;
    std::int32_t prize = 0;

    // The name and description of the current language, where they exist.
    void updateLocalized();
    // Only this template's own name decides whether it is the sharing mission.
    bool isShareMission() const;

    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

}  // namespace game
