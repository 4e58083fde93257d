#pragma once
// Missions: one active mission drawn from the templates of
// "Prefabs/RandomMissions", its progress reported by the game's actions, and
// the mission page of the upgrade panel that shows it and pays its prize.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Random.h"

namespace eng {
class GameObject;
}

namespace game {

class MissionToken;

class MissionManager : public eng::ComponentT<MissionManager> {
public:
    static constexpr const char* kTypeName = "MissionManager";
    static constexpr int kMissions = 11;
    static constexpr const char* kTemplateFolder = "Prefabs/RandomMissions";

    // Reports received in this run, per id, whichever mission is active (probes read them).
    std::array<std::int32_t, kMissions> progress{};

    eng::GameObject* uiContentGO = nullptr;  // the mission page
    std::int32_t currentMissionID = 0;
    std::int32_t lastMissionID = 0;  // claimed last; not drawn next
    MissionToken* currentActiveMissionToken = nullptr;
    std::vector<eng::GameObject*> arrayMission;
    std::int64_t currentPrize = 0;

    // Loads the templates and restores the stored mission, or draws one.
    void init();
    // The one entry for progress reports: counts only for the active mission.
    void progressMissionID(int _id);
    // Adds progress to the active mission and stores it.
    void addPoint(int _howMuch);
    // Pays the active mission's prize and draws the next one.
    void claimPrize();
    // Makes the template _id the active mission (a new draw when it cannot be).
    void setMissionContent(int _id);
    // Draws a new mission with no progress and stores it.
    void resetMissionContent();
    // The prize of the active mission: gold grows with the performer's popularity.
    void refreshCurrentPrize();
    // Shows the active mission on the mission page.
    void refreshContentUI();
    // The texts of the active mission in the current language.
    void updateLocalized();

    // The draws come from a stream of their own, so that they change nothing else the run draws.
    void reseedDraws(std::uint32_t seed);

    // Whether the template at index i may become the active mission.
    bool isUsable(int i) const;
    MissionToken* token(int i) const;

    void awake() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void showTabMarker();
    void storeState() const;

    eng::Random rng_;
    bool seeded_ = false;
};

}  // namespace game
