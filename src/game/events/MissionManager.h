#pragma once
// Missions: the progress counts reported by the game.
#include <array>
#include <cstdint>

#include "engine/Component.h"

namespace game {

class MissionManager : public eng::ComponentT<MissionManager> {
public:
    static constexpr const char* kTypeName = "MissionManager";
    static constexpr int kMissions = 11;

    std::array<std::int32_t, kMissions> progress{};

    void init() {}
    // The missions have no texts or content panel yet: a language change has
    // nothing of theirs to refresh.
    void updateLocalized() {}
    void refreshContentUI() {}
    void progressMissionID(int id) {
        if (id >= 0 && id < kMissions) ++progress[static_cast<std::size_t>(id)];
    }
};

}  // namespace game
