// The gift button of the HUD and the calendar's part of the start of the main scene.
#include "game/rewards/DailyGifts.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Probe.h"
#include "engine/Runtime.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/persistence/StoreKeys.h"
#include "game/rewards/DailyRewardPrize.h"
#include "game/rewards/PopupDailyReward.h"
#include "game/rewards/WheelOfFortuneManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The badge counts for the wheel (and, with it, the calendar) and for the calendar alone.
constexpr std::int32_t kBadgeWheel = 2;
constexpr std::int32_t kBadgeCalendar = 1;
// Turns the stored clock, kept in minutes, into the ticks eng::Clock works with.
constexpr double kTicksPerMinute = 60.0 * eng::Clock::kTicksPerSecond;

std::string prefText(const char* key) {
    eng::PrefStore* p = eng::Runtime::currentPrefs();
    return p ? p->getString(key) : std::string();
}

// Checks the shape only, ten characters with digits and dashes in place; a month of 99 passes.
// That is enough for the text comparison in startDailyGifts().
bool validDate(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Needs both the unclaimed flag "0" and a counter below 31. A finished calendar stays at 31, so it
// offers nothing even if the flag goes back to "0".
bool calendarWaiting() {
    eng::PrefStore* p = eng::Runtime::currentPrefs();
    return p && p->getString(keys::kDailyCalendar) == "0" &&
           p->getInt(keys::kCalendarCollected, 0) < calendar::kTokenCount;
}

}  // namespace

namespace gifts {

PopupDailyReward* calendar() {
    eng::GameObject* o = GameScene::get().ui.UIPopupDailyReward;
    return o ? o->getComponent<PopupDailyReward>() : nullptr;
}

bool wheelSpinWaiting() {
    eng::GameObject* w = GameScene::get().ui.UIWheelOfFortune;
    if (!w) return false;
    if (auto* wheel = w->getComponent<WheelOfFortuneManager>()) return wheel->wantsOpening();
    // A wheel object without its manager component falls back on the stored flag, where "0" means
    // the spin is still to take.
    return prefText(keys::kWheelOfFortune) == "0";
}

void openWheel() {
    eng::GameObject* w = GameScene::get().ui.UIWheelOfFortune;
    if (!w) return;
    if (auto* wheel = w->getComponent<WheelOfFortuneManager>()) {
        wheel->open();
    } else {
        w->setActive(true);
        GameScene::get().hub.giveBounceEffect(w, 1.1f);
    }
}

void openCalendar() {
    GameScene& scene = GameScene::get();
    eng::GameObject* popup = scene.ui.UIPopupDailyReward;
    if (!popup) return;
    // Shown before updateUI(), so that onEnable() can prepare the tokens' amounts ahead of the
    // redraw.
    popup->setActive(true);
    scene.hub.giveBounceEffect(popup, 1.1f);
    if (PopupDailyReward* c = calendar()) c->updateUI();
}

void setGiftBadge(std::int32_t count) {
    GameScene& scene = GameScene::get();
    // Stored before the badge is looked up, so the count holds even without a badge.
    // PopupDailyReward::updateUI() reads it to decide whether it may hide the badge.
    scene.hub.notifGift = count;
    eng::GameObject* btn = scene.ui.btnDailyRewards;
    eng::GameObject* badge = btn ? btn->find("icon_new") : nullptr;
    if (!badge) return;
    badge->setActive(count > 0);
    eng::GameObject* label = badge->find("txt_notif");
    if (auto* t = label ? label->getComponent<eng::Text>() : nullptr) t->text = eng::num::formatInt(count);
}

std::int32_t giftsWaiting() {
    // The wheel's 2 already covers the calendar, so the calendar's own state is not asked here.
    if (wheelSpinWaiting()) return kBadgeWheel;
    return calendarWaiting() ? kBadgeCalendar : 0;
}

std::string todayText() {
    const eng::DateTime d = eng::Runtime::get().clock().nowLocal();
    char buf[16];
    // Zero padding with the year first makes these texts sort as the dates do: "09-30" comes
    // before "10-01". startDailyGifts() depends on it.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

bool lastRunOnAnotherDate() {
    eng::PrefStore* p = eng::Runtime::currentPrefs();
    // With no stored clock there is no earlier run to compare with, so the answer is no.
    if (!p || !p->hasKey(keys::kClock)) return false;
    const auto minutes = eng::num::parseDouble(p->getString(keys::kClock));
    // An unreadable or impossible clock says nothing about the day.
    if (!minutes || !std::isfinite(*minutes) || *minutes < 0 || *minutes * kTicksPerMinute > 3.0e18) return false;
    // The limit of 3.0e18 above keeps this cast within a 64-bit integer, which ends near 9.2e18.
    const eng::DateTime last = eng::Clock::fromTicks(static_cast<std::int64_t>(*minutes * kTicksPerMinute));
    const eng::DateTime now = eng::Runtime::get().clock().nowLocal();
    return last.year != now.year || last.month != now.month || last.day != now.day;
}

void addProbes(const void* owner) {
    auto& probes = eng::Probes::instance();
    // The probes capture nothing and look up the store and the scene when they are asked, so they
    // report the state of that moment.
    probes.add("calendar.token", owner, [] {
        eng::PrefStore* p = eng::Runtime::currentPrefs();
        // The store is used without a check of its own because calendarWaiting() is false when
        // there is none.
        return eng::num::formatInt(calendarWaiting() ? p->getInt(keys::kCalendarCollected, 0) : -1);
    });
    probes.add("calendar.collected", owner, [] {
        eng::PrefStore* p = eng::Runtime::currentPrefs();
        return eng::num::formatInt(p ? p->getInt(keys::kCalendarCollected, 0) : 0);
    });
    probes.add("giftBadge", owner, [] {
        eng::GameObject* btn = GameScene::get().ui.btnDailyRewards;
        eng::GameObject* badge = btn ? btn->find("icon_new") : nullptr;
        if (!badge || !badge->activeInHierarchy()) return std::string("none");
        eng::GameObject* label = badge->find("txt_notif");
        auto* t = label ? label->getComponent<eng::Text>() : nullptr;
        return t ? t->text : std::string("none");
    });
}

}  // namespace gifts

// Decided after the day's reset: a day whose token was claimed yesterday moves on by one,
// any other start leaves the claimable token where it is. A clock set back to a day already
// claimed on (or before it) offers nothing until a later day.
void MainScript::startDailyGifts(bool newDayAfterClaim) {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    const std::string last = prefs ? prefs->getString(keys::kCalendarLastClaim) : std::string();
    // Equal dates count too: a claim made today closes the calendar until tomorrow. The shape is
    // checked first, since a damaged text would compare in no useful order.
    if (prefs && validDate(last) && gifts::todayText() <= last) {
        prefs->setString(keys::kDailyCalendar, "1");
    } else if (newDayAfterClaim) {
        if (PopupDailyReward* c = gifts::calendar()) c->setTodaysReward();
    }
    // Comes after setTodaysReward(), whose redraw can switch the badge on by itself; this sets the
    // final count from the stored flags.
    gifts::setGiftBadge(gifts::giftsWaiting());
    GameScene::get().ui.updateUI();
    gifts::addProbes(this);
}

void UIManager::showUIPopupDailyReward() {
    // The wheel goes first, and one press opens one popup. The badge then drops from 2 to 1 if the
    // calendar still waits, and a later press gets to the calendar once the wheel no longer asks
    // to be opened.
    if (gifts::wheelSpinWaiting()) {
        gifts::openWheel();
        gifts::setGiftBadge(calendarWaiting() ? kBadgeCalendar : 0);
        return;
    }
    gifts::openCalendar();
    // Must follow openCalendar(): its redraw turns the badge on while today's token is unclaimed,
    // and looking at the calendar is meant to clear it.
    gifts::setGiftBadge(0);
}

}  // namespace game
