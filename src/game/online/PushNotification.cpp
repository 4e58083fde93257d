// The reminder of the gold waiting for the player: scheduled at every quit for
// twenty hours later, withdrawn when the game starts again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "platform/Notifications.h"

namespace game {

namespace {

constexpr int kReminderId = 1;                         // the one reminder: each one replaces the last
constexpr std::int64_t kReminderDelaySeconds = 72000;  // twenty hours
constexpr float kOfflineShare = 0.3f;                  // of the income while away ...
constexpr float kOfflineCapMinutes = 1200.0f;          // ... for the most minutes the offline credit pays
constexpr const char* kTitle = "Lintar Paruvel";

}  // namespace

std::int64_t MainScript::pushNotificationAmount(std::int32_t goldPerMinute) {
    // Formed in single precision from left to right, then floored into 64 bits: a large income
    // overflows 32 bits, and the amount is capped as the offline credit it announces is.
    const float product = static_cast<float>(goldPerMinute) * kOfflineShare * kOfflineCapMinutes;
    const double floored = std::floor(static_cast<double>(product));
    constexpr double kCap = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(std::clamp(floored, 0.0, kCap));
}

void MainScript::setPushNotification() {
    DatabaseScript& db = GameScene::get().db;
    platform::LocalNotification n;
    n.id = kReminderId;
    n.delaySeconds = kReminderDelaySeconds;
    n.title = kTitle;
    n.message = LEManager::text("textNotif") + " " + db.formatNumber(pushNotificationAmount(db.getGoldPerMinute()));
    const std::string now = eng::Clock::formatIso(eng::Runtime::get().clock().nowLocalTicks());
    platform::notifications().send(n, now);
}

void MainScript::cancelPushNotification() { platform::notifications().cancel(kReminderId); }

}  // namespace game
