#pragma once
// The statistics popup: gold, stars, popularity and the fare total, then the
// time played, the gold earned in all and the factors of the song the
// performer sings now, refreshed every frame while it shows.
//
// Scene data: {"type": "PopupStats", "coinData": "path", "starsData": "path", "popularityData": "path",
//              "totalTarifData": "path", "playTimeData": "path", "goldEarnedData": "path",
//              "factorsData": "path", "record": "path of the PlayRecord's object"}
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace eng {
class Text;
}

namespace game {

class MainScript;
class PlayRecord;

// The factors of one stroke of the song as it would be sung now.
struct SongFactors {
    float popularity = 1, fever = 1, drummer = 1;
    bool luckyCat = false, eventCat = false;  // the cat that doubles, the event's cat that adds half
    float cats() const { return (luckyCat ? 2.0f : 1.0f) * (eventCat ? 1.5f : 1.0f); }
    // Their product rounded to one decimal, multiplied in the order a performance does.
    float product() const;
};
SongFactors currentSongFactors();
// "1.2 × 2 × 3 × 2 = 14.4"
std::string formatSongFactors(const SongFactors& f);
// Whole seconds as hours, minutes and seconds: "125:04:09" (the hours as many digits as they need).
std::string formatPlayTime(std::int64_t seconds);

class PopupStats : public eng::ComponentT<PopupStats> {
public:
    static constexpr const char* kTypeName = "PopupStats";

    eng::Text* coinData = nullptr;
    eng::Text* starsData = nullptr;
    eng::Text* popularityData = nullptr;
    eng::Text* totalTarifData = nullptr;
    eng::Text* playTimeData = nullptr;
    eng::Text* goldEarnedData = nullptr;
    eng::Text* factorsData = nullptr;
    PlayRecord* record = nullptr;
    MainScript* mainScript = nullptr;  // looked up when created

    // Writes every value as it stands now.
    void refresh();

    void awake() override;
    void update() override { refresh(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
};

}  // namespace game
