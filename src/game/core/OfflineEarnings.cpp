// The state read at every start, and what the bus earned while the game was
// closed: 30 % of the stage's per-minute income for at most 20 hours, or three
// times that taken away when the clock was set back before the last save.
#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/Numeric.h"
#include "engine/Runtime.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MiniGameManager.h"
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr float kShareWhileClosed = 0.3f;
constexpr double kCapMinutes = 1200;
constexpr std::int64_t kPenaltyFactor = 3;

float lessBy(float timer, std::int32_t seconds) { return std::max(0.0f, timer - static_cast<float>(seconds)); }

}  // namespace

void MainScript::loadData() {
    GameScene& scene = GameScene::get();
    DatabaseScript& db = scene.db;
    db.loadDataGold();
    db.loadDataWait();
    db.loadDataOption();
    db.loadDataIAP();

    const double last = db.loadDataTime();
    const double now = DatabaseScript::nowInMinutes();
    const double minutes = eng::num::roundHalfEven(now - last);
    const double counted = std::min(minutes, kCapMinutes);
    spdlog::info("Closed since {} min, now {} min: {} minutes count", eng::num::formatDouble(last),
                 eng::num::formatDouble(now), eng::num::formatDouble(counted));

    const float perMinute = static_cast<float>(db.getGoldPerMinute());
    goldWhileClosed = eng::num::floorToInt32Sat(perMinute * kShareWhileClosed * static_cast<float>(counted));
    if (counted >= 1) {
        scene.ui.showPopupLoadGame();
        addGold(goldWhileClosed);
    } else if (counted < 0) {
        // Set back before the last save: a penalty, without the bookkeeping of a credit.
        goldWhileClosed *= kPenaltyFactor;
        db.gold = addSaturating(db.gold, goldWhileClosed);
        spdlog::warn("The clock is {} minutes behind the last save; penalty {}", -counted, goldWhileClosed);
        scene.ui.showPopupGeneric(
            LEManager::text("popupCheatClock") + "\n\nPenalty: " + db.formatNumber(goldWhileClosed), "Ok");
    }

    // Countdowns move by the whole time closed, uncapped; a clock set back makes them longer.
    const double rounded = eng::num::roundHalfEven(static_cast<float>(now - last) * 60.0f);
    const auto seconds = static_cast<std::int32_t>(std::clamp(rounded, -2147483648.0, 2147483647.0));
    // A clock set back delays what is to come; it must not start or lengthen the drummer's
    // playing time, which would reward the set-back clock it punishes.
    timerActiveTukangKendang = lessBy(timerActiveTukangKendang, std::max(seconds, 0));
    timerWaitMasKendangAd = lessBy(timerWaitMasKendangAd, seconds);
    timerWaitTukangKendang = lessBy(timerWaitTukangKendang, seconds);
    scene.miniGames.timerMiniGame1 -= static_cast<float>(seconds);
    scene.miniGames.timerMiniGame2 -= static_cast<float>(seconds);

    // The step is stored whole, the clock with it: a game quit or killed in its first
    // second must not pay the same absence again, nor punish a set-back clock twice.
    db.saveDataGold();
    db.saveDataWait();
    db.saveDataTime();

    scene.ui.updateUI();
    CheckServerDateHour();
}

}  // namespace game
