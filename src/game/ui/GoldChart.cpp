/*
 * Draws gold per minute as bars by setting the upper anchor of each to its share, from 0 to 1, of
 * the best minute. refresh() runs on every update and asks the record afresh, so it touches layout
 * and text only where a value has changed.
 */
#include "game/ui/GoldChart.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/localisation/LEManager.h"
#include "game/ui/PlayRecord.h"

namespace game {

namespace {
// A minute that earned anything shows at least this share of the chart's height.
constexpr float kLowestBar = 0.03f;
}  // namespace

void GoldChart::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "record", record);
    loader.refList(d, "bars", bars);
    loader.ref(d, "peakLabel", peakLabel);
}

void GoldChart::visitRefs(eng::RefVisitor& v) {
    v(record);
    for (eng::GameObject*& b : bars) v(b);
    v(peakLabel);
}

void GoldChart::refresh() {
    if (!record) return;
    std::vector<std::int64_t> minutes = record->goldPerMinute();
    // Drops the oldest minutes that have no bar: 60 minutes on 50 bars lose the first 10. Without
    // this the unsigned offset below would wrap round.
    if (minutes.size() > bars.size()) minutes.erase(minutes.begin(), minutes.end() - static_cast<long>(bars.size()));
    const std::int64_t peak = minutes.empty() ? 0 : *std::max_element(minutes.begin(), minutes.end());
    // The newest minute on the last bar; bars before the first minute played stay empty.
    const std::size_t offset = bars.size() - minutes.size();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        auto* rt = bars[i] ? bars[i]->getComponent<eng::RectTransform>() : nullptr;
        if (!rt) continue;
        // Stays 0 for a minute without gold. With a peak of 1000, 500 gives 0.5, while 10 gives
        // 0.01 and is raised to 0.03.
        float share = 0;
        if (i >= offset && peak > 0 && minutes[i - offset] > 0)
            share = std::max(kLowestBar, static_cast<float>(static_cast<double>(minutes[i - offset]) / peak));
        if (rt->anchorMax.y != share) {
            rt->anchorMax.y = share;
            rt->applyLayout();
        }
    }
    if (peakLabel) {
        const GameScene* scene = GameScene::current();
        std::string text =
            LEManager::text("statsChartPeak") + " " + (scene ? scene->db.formatNumber(peak) : std::to_string(peak));
        if (peakLabel->text != text) peakLabel->text = std::move(text);
    }
}

}  // namespace game
