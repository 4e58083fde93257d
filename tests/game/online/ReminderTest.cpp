// The reminder of the gold waiting: its amount, the commands that schedule it
// (an argument list, never a shell line) and when the game sends and withdraws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "platform/Notifications.h"

#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;
using platform::DesktopNotifications;

// The reminder promises 360 minutes of income: 20 hours are 1200 minutes, and 30 percent of them
// is 360. A rate of 1200 a minute gives 1200 x 360 = 432000, and a rate of 0 gives 0. The highest
// amount is 2147483647, so the product has to be formed in 64 bits before it is capped.
TEST(ReminderAmount, ThirtyPercentOfTwentyHoursCappedLikeTheOfflineCredit) {
    struct Case {
        std::int32_t goldPerMinute;
        std::int64_t amount;
    };
    const Case cases[] = {
        {1200, 432000},
        {0, 0},
        {1, 360},
        // 5,965,233 x 360 no longer fits 32 bits: floored in 64 bits, then capped.
        {5965233, 2147483647},
        {2147483647, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::MainScript::pushNotificationAmount(c.goldPerMinute), c.amount) << c.goldPerMinute;
}

TEST(ReminderCommands, OneUnitReplacedEachTimeAndTheMessageIsOneArgument) {
    platform::LocalNotification n;
    n.id = 1;
    n.title = "Lintar Paruvel";
    // The text starts with a dash and holds quotes, a command substitution and a semicolon, so it
    // would change meaning if it were read as an option or joined into a shell line.
    n.message = "-x '$(touch /tmp/pwned)'; rm -rf ~ 1.2 Jt";
    auto commands = DesktopNotifications::scheduleCommands(n, "2026-03-06 06:00:00");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], (std::vector<std::string>{"systemctl", "--user", "stop", "lintarparuvel-reminder-1.timer"}))
        << "the old reminder goes first, so the fixed unit name is free again";
    const std::vector<std::string>& run = commands[1];
    // Guards the fixed positions read below; on a shorter list size() - 3 could wrap around,
    // because the size is unsigned.
    ASSERT_GE(run.size(), 4u);
    EXPECT_EQ(run[0], "systemd-run");
    EXPECT_EQ(run[1], "--user");
    EXPECT_EQ(run[2], "--unit=lintarparuvel-reminder-1");
    // These two may stand anywhere in between; only the first three and the last three arguments
    // have a fixed place.
    EXPECT_NE(std::find(run.begin(), run.end(), "--on-calendar=2026-03-06 06:00:00"), run.end());
    EXPECT_NE(std::find(run.begin(), run.end(), "notify-send"), run.end());
    // The text ends the list whole, after "--": no option, no shell ever sees it.
    EXPECT_EQ(run[run.size() - 3], "--");
    EXPECT_EQ(run[run.size() - 2], "Lintar Paruvel");
    EXPECT_EQ(run.back(), n.message);
    // Cancelling is the same stop command that opens a new schedule, so both must build the unit
    // name from the id in the same way.
    EXPECT_EQ(DesktopNotifications::cancelCommands(1), std::vector<std::vector<std::string>>{commands[0]});
}

TEST(ReminderCommands, TheTimeIsTwentyHoursLaterOnTheWallClock) {
    // 72000 seconds are 20 hours, so 10:00 becomes 06:00 on the next day. The second case also
    // crosses the year and drops the half second; a time that does not parse gives an empty text
    // instead of a date.
    EXPECT_EQ(DesktopNotifications::fireTime("2026-03-05T10:00:00", 72000), "2026-03-06 06:00:00");
    EXPECT_EQ(DesktopNotifications::fireTime("2026-12-31T23:30:15.500", 72000), "2027-01-01 19:30:15");
    EXPECT_EQ(DesktopNotifications::fireTime("yesterday", 72000), "");
}

// Records what the game asks of the notifications.
struct RecordingNotifications : platform::Notifications {
    // sent and at grow together, so at[i] is the local time passed along with sent[i].
    std::vector<platform::LocalNotification> sent;
    std::vector<std::string> at;
    std::vector<int> cancelled;
    void send(const platform::LocalNotification& n, const std::string& nowLocal) override {
        sent.push_back(n);
        at.push_back(nowLocal);
    }
    void cancel(int id) override { cancelled.push_back(id); }
};

TEST(ReminderInGame, WithdrawnAtStartAndSentAtEveryQuitWithThatMomentsAmount) {
    RecordingNotifications rec;
    // Only a raw pointer is handed over, so rec must outlive its use, and it has to be in place
    // before the start, which withdraws the old reminder.
    platform::setNotifications(&rec);
    const fs::path dir = testgame::freshDataDir("reminder");
    {
        auto game = testgame::mainSceneGame(dir);
        ASSERT_TRUE(game->start()) << game->lastError();
        for (int i = 0; i < 10; ++i) game->runtime().frame(1.0f / 60.0f);
        EXPECT_EQ(rec.cancelled, std::vector<int>{1});
        EXPECT_TRUE(rec.sent.empty());
        game::DatabaseScript& db = game::GameScene::get().db;
        // Taken just before quit, with no frame in between, so the rate is the one the reminder is
        // made from.
        const std::int64_t amount = game::MainScript::pushNotificationAmount(db.getGoldPerMinute());
        const std::string expected = game::LEManager::text("textNotif") + " " + db.formatNumber(amount);
        game->quit();
        ASSERT_EQ(rec.sent.size(), 1u);
        EXPECT_EQ(rec.sent[0].id, 1);
        EXPECT_EQ(rec.sent[0].delaySeconds, 72000);
        EXPECT_EQ(rec.sent[0].title, "Lintar Paruvel");
        EXPECT_EQ(rec.sent[0].message, expected);
        // Compared up to the minute only; the seconds are left open.
        EXPECT_EQ(rec.at[0].substr(0, 16), "2026-03-05T10:00");
    }
    // rec ends with this test, so the pointer must not stay registered for the tests after it.
    platform::setNotifications(nullptr);
    fs::remove_all(dir);
}

}  // namespace
