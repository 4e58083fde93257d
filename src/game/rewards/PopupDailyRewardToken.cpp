/*
 * Works out a day's prize and grants it. prepare() turns the prize settings into an amount and a
 * tooltip text, once, and claimThisReward() later pays that stored amount, however the economy has
 * grown since. Both pick the kind of prize by specialPrize and prizeNameID, so a new kind needs a
 * branch in each. The link to the calendar, through which the tooltip and the prize popup are
 * reached, is set by PopupDailyReward::updateUI().
 */
#include "game/rewards/PopupDailyRewardToken.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/rewards/DailyRewardPrize.h"
#include "game/rewards/PopupDailyReward.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"

namespace game {

namespace {

// The performer the "mbakorea" token hands out.
constexpr std::size_t kPrizePerformer = 3;

eng::Text* textBelow(eng::GameObject* o, const char* child) {
    eng::GameObject* c = o ? o->find(child) : nullptr;
    return c ? c->getComponentInChildren<eng::Text>(true) : nullptr;
}

}  // namespace

void PopupDailyRewardToken::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "prizeMultiplier", prizeMultiplier);
    eng::read(d, "specialPrize", specialPrize);
    eng::read(d, "prizeNameID", prizeNameID);
}

void PopupDailyRewardToken::visitRefs(eng::RefVisitor& v) { v(popupDailyReward); }

void PopupDailyRewardToken::awake() {
    if (!prepared_) prepare();
}

void PopupDailyRewardToken::prepare() {
    // Set first; awake(), onEnable() and claim() test it, so whichever comes first fixes the
    // amount.
    prepared_ = true;
    GameScene& scene = GameScene::get();
    mainScript = &scene.hub;
    DatabaseScript& db = scene.db;
    if (specialPrize && prizeNameID == "tv") {
        description = LEManager::text("labelDailyRewardTokenTV");
    } else if (specialPrize && (prizeNameID == "duit14" || prizeNameID == "duit21")) {
        // At 1000 gold a minute this gives 432000: the share is a hair above 432 and the fraction
        // is cut off.
        prizeCoin = calendar::dayPrize(db.getGoldPerMinuteAll());
        description = LEManager::text("labelDailyRewardTokenParuvel") + db.formatNumber(prizeCoin);
    } else if (specialPrize && prizeNameID == "mbakorea") {
        description = LEManager::text("labelDailyRewardTokenMbaKorea");
    } else {
        // Also the path for a special token whose name matches no branch above. A fare total of 50
        // with multiplier 2 gives 50 x 2 x 100 = 10000.
        prizeCoin = calendar::coinPrize(db.getGoldTotalTarif(), prizeMultiplier);
        description = LEManager::text("labelDailyRewardTokenCoin") + db.formatNumber(prizeCoin);
    }
    if (auto* b = gameObject()->getComponent<eng::Button>()) {
        b->removeAllListeners();
        b->addListener([this] {
            showMyTooltips();
            GameScene& s = GameScene::get();
            s.sounds.MakeSound(s.sounds.ButtonSound);
            s.hub.giveBounceEffect(gameObject(), 1.1f);
        });
    }
}

void PopupDailyRewardToken::showMyTooltips() {
    // Null until the calendar has been redrawn once; a press before that shows no tooltip.
    eng::GameObject* tip = popupDailyReward ? popupDailyReward->toolTips : nullptr;
    if (!tip) return;
    tip->setActive(true);
    if (eng::Text* t = tip->getComponentInChildren<eng::Text>(true)) t->text = description;
    auto* dst = tip->getComponent<eng::RectTransform>();
    auto* src = gameObject()->getComponent<eng::RectTransform>();
    eng::GameObject* board = tip->parent();
    auto* area = board ? board->getComponent<eng::RectTransform>() : nullptr;
    if (dst && src && area) {
        // Over the token, moved in from the board's sides so the whole box stays on it.
        const float half = dst->sizeDelta.x / 2, width = area->sizeDelta.x;
        // On a board 600 wide, a box of 200 keeps its centre between 100 and 500, so a token at 40
        // gets its box at 100. A box as wide as the board or wider is centred instead, because
        // std::clamp needs its lower bound not to exceed the upper.
        const float x = half * 2 < width ? std::clamp(src->anchoredPosition.x, half, width - half) : width / 2;
        dst->anchoredPosition = {x, src->anchoredPosition.y + src->sizeDelta.y / 2};
    }
}

void PopupDailyRewardToken::claimThisReward() {
    GameScene& scene = GameScene::get();
    MainScript& hub = scene.hub;
    DatabaseScript& db = scene.db;
    std::string shown;
    if (specialPrize && prizeNameID == "tv") {
        // Stored before the bus is asked to check for the television.
        if (eng::PrefStore* p = eng::Runtime::currentPrefs()) p->setInt(keys::kTelevision, 1);
        if (auto* bus = hub.mainBus ? hub.mainBus->getComponent<BusScript>() : nullptr) bus->checkTVAvailable();
        shown = "TV";
    } else if (specialPrize && prizeNameID == "mbakorea") {
        // A list too short or an empty slot skips the unlocking, but the popup still names the
        // prize.
        if (kPrizePerformer < hub.mainCharArray.size() && hub.mainCharArray[kPrizePerformer])
            if (auto* c = hub.mainCharArray[kPrizePerformer]->getComponent<CharacterScript>()) c->isUnlocked = true;
        // Has to come after isUnlocked is set, so that the save can take in the change.
        db.saveDataIAP();
        shown = "MBA KOREA";
    } else {
        // The "duit" tokens end here too; their difference lies in the amount prepare() stored.
        hub.addGold(prizeCoin);
        shown = db.formatNumber(prizeCoin);
    }

    eng::GameObject* prize = popupDailyReward ? popupDailyReward->popupPrize : nullptr;
    // The prize is already granted at this point, so without a popup just the display is lost.
    if (!prize) return;
    prize->setActive(true);
    hub.giveBounceEffect(prize, 1.1f);
    if (eng::Text* t = textBelow(prize, "txt_prize")) t->text = shown;
    eng::GameObject* icon = prize->find("icon_prize");
    auto* to = icon ? icon->getComponent<eng::Image>() : nullptr;
    auto* from = gameObject()->getComponent<eng::Image>();
    eng::GameObject* pic = gameObject()->find("icon");
    // The child's picture wins over the token's own image, which serves when there is no "icon"
    // child with one.
    if (auto* own = pic ? pic->getComponent<eng::Image>() : nullptr) from = own;
    if (to && from) to->sprite = from->sprite;
}

}  // namespace game
