/*
 * Runs the calendar from two stored values, the counter of the token to claim and the flag for
 * today's claim; the fields isClaimed and currentRewardCollected are copies of them.
 * setTodaysReward() moves the counter on, updateUI() redraws stamps, badge and button from the
 * store, and claim() marks the day, has the token grant its prize and saves. Both
 * setTodaysReward() and claim() end up in updateUI(), so the store has to be changed before that
 * call.
 */
#include "game/rewards/PopupDailyReward.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/persistence/StoreKeys.h"
#include "game/rewards/DailyGifts.h"
#include "game/rewards/DailyRewardPrize.h"
#include "game/rewards/PopupDailyRewardToken.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

eng::Button* claimButton(const eng::GameObject* popup) {
    eng::GameObject* b = popup ? popup->find("btn_claim") : nullptr;
    return b ? b->getComponent<eng::Button>() : nullptr;
}

// A null token or one without a stamp is passed over.
void showStamp(PopupDailyRewardToken* t, bool on) {
    if (eng::GameObject* stamp = t ? t->gameObject()->find("img_claim") : nullptr) stamp->setActive(on);
}

// Puts `what` where `at` stands; both sit on boards of the same layout.
void placeOver(eng::GameObject* what, const eng::GameObject* at) {
    auto* dst = what ? what->getComponent<eng::RectTransform>() : nullptr;
    auto* src = at ? at->getComponent<eng::RectTransform>() : nullptr;
    if (!dst || !src) return;
    // Copies the anchored position alone, which matches on screen only while the two boards share
    // a layout.
    dst->anchoredPosition = src->anchoredPosition;
}

}  // namespace

void PopupDailyReward::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "popupPrize", popupPrize);
    loader.ref(d, "contentGO", contentGO);
    loader.ref(d, "toolTips", toolTips);
    loader.ref(d, "imgBaru", imgBaru);
    eng::read(d, "claimedSound", claimedSound);
}

void PopupDailyReward::visitRefs(eng::RefVisitor& v) {
    v(popupPrize);
    v(contentGO);
    v(toolTips);
    v(imgBaru);
}

// The amounts are fixed when the calendar is first shown in a run.
void PopupDailyReward::onEnable() {
    // Tokens that are already prepared keep their amount, so reopening the calendar does not
    // change a prize.
    for (std::int32_t i = 0; i < tokenCount(); ++i)
        if (PopupDailyRewardToken* t = token(i); t && !t->prepared()) t->prepare();
}

std::int32_t PopupDailyReward::tokenCount() const {
    return contentGO ? static_cast<std::int32_t>(contentGO->childCount()) : 0;
}

PopupDailyRewardToken* PopupDailyReward::token(std::int32_t i) const {
    // The bounds check also covers a missing board, whose count is 0.
    if (i < 0 || i >= tokenCount()) return nullptr;
    return contentGO->child(static_cast<std::size_t>(i))->getComponent<PopupDailyRewardToken>();
}

void PopupDailyReward::setTodaysReward() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    const std::int32_t a = prefs->getInt(keys::kCalendarCollected, 0);
    // The counter moves one token at a time: 4 becomes 5 and 29 becomes 30, the last index. From
    // 30 on it is set to 31, which matches no token.
    if (a < calendar::kTokenCount - 1) {
        isClaimed = false;
        currentRewardCollected = a + 1;
        prefs->setInt(keys::kCalendarCollected, a + 1);
    } else {
        // Past the last token: every token shows as claimed and nothing more is offered.
        prefs->setInt(keys::kCalendarCollected, calendar::kTokenCount);
        prefs->setString(keys::kDailyCalendar, "1");
    }
    updateUI();
}

void PopupDailyReward::updateUI() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    UIManager& ui = GameScene::get().ui;
    eng::GameObject* badge = ui.btnDailyRewards ? ui.btnDailyRewards->find("icon_new") : nullptr;
    const std::string flag = prefs->getString(keys::kDailyCalendar);
    // Any other flag value leaves isClaimed and the badge as they were.
    if (flag == "0") {
        isClaimed = false;
        if (badge) badge->setActive(true);
        if (imgBaru) imgBaru->setActive(true);
    } else if (flag == "1") {
        isClaimed = true;
        // The badge is shared with the wheel, so it is hidden only when no gift count is pending.
        if (badge && GameScene::get().hub.notifGift == 0) badge->setActive(false);
        if (imgBaru) imgBaru->setActive(false);
    }
    currentRewardCollected = prefs->getInt(keys::kCalendarCollected, 0);

    eng::Button* btn = claimButton(gameObject());
    // False once the counter has passed the last token: at 31 with 31 tokens all stamps show and
    // the button stays off.
    const bool open = currentRewardCollected >= 0 && currentRewardCollected < tokenCount();
    if (!open && imgBaru) imgBaru->setActive(false);
    for (std::int32_t i = 0; i < tokenCount(); ++i) {
        PopupDailyRewardToken* t = token(i);
        if (!t) continue;
        t->popupDailyReward = this;
        // Tokens before the counter are claimed; the one at the counter once it is claimed today.
        showStamp(t, i < currentRewardCollected || (i == currentRewardCollected && isClaimed));
    }
    if (btn) {
        // This method runs many times; without the removal the listeners would pile up on the
        // button.
        btn->removeAllListeners();
        btn->interactable = open && !isClaimed;
        if (btn->interactable) {
            placeOver(imgBaru, token(currentRewardCollected)->gameObject());
            btn->addListener([this] { claim(); });
        }
    }
}

void PopupDailyReward::claim() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    PopupDailyRewardToken* t = token(currentRewardCollected);
    // Only the prepared, unclaimed token of today pays.
    if (!prefs || !t || isClaimed || prefs->getString(keys::kDailyCalendar) != "0") return;
    GameScene& scene = GameScene::get();
    // The flag is set before the prize is granted, so a second call stops at the check above.
    prefs->setString(keys::kDailyCalendar, "1");
    prefs->setString(keys::kCalendarLastClaim, gifts::todayText());
    scene.db.JSONSaveFile["LintDDayRew"] = "1";
    // Until prepare() has run, prizeCoin is 0 and a gold token would pay nothing.
    if (!t->prepared()) t->prepare();
    t->claimThisReward();
    // Comes before the flush, so that the gold goes out together with the flag and the claim date.
    scene.db.saveDataGold();
    // Written through at once: a kill right after the claim neither repeats nor loses the prize.
    prefs->flush();
    scene.ui.noteSaveResult(*prefs);
    if (eng::Button* btn = claimButton(gameObject())) btn->interactable = false;
    isClaimed = true;
    // Reads the flag "1" set above, so it stamps today's token and leaves the button without a
    // listener.
    updateUI();
    gameObject()->setActive(false);
    scene.sounds.MakeSound(claimedSound);
}

}  // namespace game
