/*
 * Gathers figures from the game scene and writes them as text into the statistics popup. refresh
 * does all of it, once on opening and then every frame. The song line is built in two steps:
 * currentSongFactors reads the state of the scene into a plain struct, and formatSongFactors turns
 * that into text, so the formatting does not depend on a running scene.
 */
#include "game/ui/PopupStats.h"

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/ui/PlayRecord.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Looks at the object's own flag only, so a cat still counts while a parent of it is hidden.
bool shown(const eng::GameObject* o) { return o && o->activeSelf(); }

// Assigns only on a difference, so the refresh of every frame leaves an unchanged text untouched.
// A text that is not linked is skipped.
void set(eng::Text* t, std::string value) {
    if (t && t->text != value) t->text = std::move(value);
}

std::string twoDigits(std::int64_t v) { return (v < 10 ? "0" : "") + eng::num::formatInt(v); }

}  // namespace

// With popularity 1.2, fever 3 and drummer 2 this gives 7.2; the lucky cat makes it 14.4 and the
// event cat 21.6. Keep the order: float products can differ in the last bit when regrouped, which
// can tip the rounding.
float SongFactors::product() const {
    float m = popularity * fever * drummer;
    if (luckyCat) m = m + m;
    if (eventCat) m = m * 1.5f;
    return eng::num::roundToOneDecimalHalfEven(m);
}

SongFactors currentSongFactors() {
    SongFactors f;
    GameScene* scene = GameScene::current();
    if (!scene) return f;
    const MainScript& hub = scene->hub;
    f.popularity = scene->db.characterBonusMultiplier;
    f.luckyCat = shown(hub.kucingKeberuntungan);
    f.eventCat = shown(hub.kucingKeberuntunganEvent);
    // A factor that is not running keeps its default of 1, so it shows in the line without
    // changing the product.
    if (hub.feverMode) f.fever = hub.feverModeMultiplier;
    if (hub.timerActiveTukangKendang > 0) f.drummer = hub.tukangKendangMultiplier;
    return f;
}

std::string formatSongFactors(const SongFactors& f) {
    using eng::num::formatFloat;
    return formatFloat(f.popularity) + " \u00d7 " + formatFloat(f.cats()) + " \u00d7 " + formatFloat(f.fever) +
           " \u00d7 " + formatFloat(f.drummer) + " = " + formatFloat(f.product());
}

std::string formatPlayTime(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // 45249 seconds give 12:34:09: 12 full hours, then 2049 seconds left, which are 34 minutes and
    // 9 seconds.
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

void PopupStats::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "coinData", coinData);
    loader.ref(d, "starsData", starsData);
    loader.ref(d, "popularityData", popularityData);
    loader.ref(d, "totalTarifData", totalTarifData);
    loader.ref(d, "playTimeData", playTimeData);
    loader.ref(d, "goldEarnedData", goldEarnedData);
    loader.ref(d, "factorsData", factorsData);
    loader.ref(d, "record", record);
}

void PopupStats::visitRefs(eng::RefVisitor& v) {
    v(coinData);
    v(starsData);
    v(popularityData);
    v(totalTarifData);
    v(playTimeData);
    v(goldEarnedData);
    v(factorsData);
    v(record);
}

void PopupStats::awake() {
    if (GameScene* scene = GameScene::current()) mainScript = &scene->hub;
}

void PopupStats::refresh() {
    GameScene* scene = GameScene::current();
    if (!scene) return;
    DatabaseScript& db = scene->db;
    set(coinData, db.getGoldInString());
    set(starsData, eng::num::formatInt(db.stars));
    set(popularityData, eng::num::formatFloat(db.characterBonusMultiplier));
    set(totalTarifData, eng::num::formatInt(db.getGoldTotalTarif()));
    // Without a linked record these two texts keep what they held; the others are still written.
    if (record) {
        set(playTimeData, formatPlayTime(record->secondsPlayed()));
        set(goldEarnedData, db.formatNumber(record->goldEarned()));
    }
    set(factorsData, formatSongFactors(currentSongFactors()));
}

void UIManager::showPopupStats() {
    if (!UIPopupStats) return;
    UIPopupStats->setActive(true);
    // Fills the texts at once, so the popup need not wait for its first update to replace the
    // values of its last showing.
    if (auto* stats = UIPopupStats->getComponent<PopupStats>()) stats->refresh();
    GameScene::get().hub.giveBounceEffect(UIPopupStats, 1.1f);
}

}  // namespace game
