#pragma once
// The statistics' chart of gold earned per minute over the last hour of play:
// one bar per minute, the minute running now at the right, each as high as its
// share of the best minute shown; the best minute's amount over it.
//
// Scene data: {"type": "GoldChart", "record": "path", "bars": ["path", ...], "peakLabel": "path"}
#include <vector>

#include "engine/Component.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

class PlayRecord;

class GoldChart : public eng::ComponentT<GoldChart> {
public:
    static constexpr const char* kTypeName = "GoldChart";

    PlayRecord* record = nullptr;
    std::vector<eng::GameObject*> bars;  // left to right, the last is the minute running now
    eng::Text* peakLabel = nullptr;

    // Sets the bars' heights and the label from the record.
    void refresh();

    void update() override { refresh(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
};

}  // namespace game
