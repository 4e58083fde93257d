// The real game killed while the drummer plays: the gold he helped earn is in
// the store, and the next start goes on with the time he had left instead of
// playing the paid period again.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "engine/Clock.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using lptest::readFile;

// The value printed as NAME=value, or "" when not printed.
std::string printed(const std::string& out, const std::string& name) { return lptest::printed(out, name).value_or(""); }

class DrummerKill : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lp-drummerkill-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    // The clock starts where the stored clock left off (a second later), so no start sees it set back.
    // fps is the headless step rate: a high one makes game time pass slowly in real time.
    pid_t start(const std::string& name, const std::string& script, const std::string& clock = "2026-03-05T10:00:00",
                int fps = 60) {
        std::ofstream(dir / (name + ".lps")) << script;
        return lptest::spawn({LP_GAME_BINARY, "--seed", "3", "--fps", std::to_string(fps), "--clock", clock,
                              "--data-dir", (dir / "data").string(), "--script", (dir / (name + ".lps")).string()},
                             dir / (name + ".out"), dir / (name + ".err"));
    }
};

// Steps a second of the killed run.
constexpr int kFastSteps = 1000;

TEST_F(DrummerKill, AKillWhileHePlaysLosesNoGoldAndDoesNotPlayThePeriodAgain) {
    // He waits on the bus; tapped and paid by an advert, he plays; the game then runs on until killed.
    // At a thousand steps a second his minute lasts long enough in real time for the kill to land in it.
    const pid_t pid = start("play",
                            "store LintParDataWait \"0; 0; 0\"\n"
                            "kill\n"
                            "frames 2\n"
                            "tap 745 310\n"
                            "press PopupUI/UIPopupYesNo/btn_ok\n"
                            "advert watch\n"
                            "repeat 20 tap 640 300\n"
                            "wait 8\n"
                            "print tukangKendangState\n"
                            "wait 10h\n",
                            "2026-03-05T10:00:00", kFastSteps);
    ASSERT_GT(pid, 0);
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (printed(readFile(dir / "play.out"), "tukangKendangState").empty() &&
           std::chrono::steady_clock::now() < giveUp && !lptest::waitFor(pid, 5ms))
        ;
    ASSERT_EQ(printed(readFile(dir / "play.out"), "tukangKendangState"), "playing") << readFile(dir / "play.err");
    std::this_thread::sleep_for(20ms);  // into the period, well before its end
    kill(pid, SIGKILL);
    ASSERT_EQ(lptest::waitFor(pid), 128 + SIGKILL);

    std::int64_t storedGold = 0;
    std::string storedTimers, clock;
    {
        auto store = eng::PrefStore::open(dir / "data" / "preferences.sqlite");
        storedGold = eng::num::parseInt64(store->getString("LintParDataGold")).value_or(-1);
        storedTimers = store->getString("LintParDataWait");
        const double minutes = eng::num::parseDouble(store->getString("LintParDataTime")).value_or(0);
        clock = eng::Clock::formatIso(static_cast<std::int64_t>(minutes * 600'000'000.0) + eng::Clock::kTicksPerSecond);
    }
    const auto timers = eng::num::splitEntries(storedTimers);
    ASSERT_EQ(timers.size(), 3u) << storedTimers;
    const int activeLeft = eng::num::parseInt32(timers[2]).value_or(-1);
    EXPECT_GT(storedGold, 0);
    EXPECT_GT(activeLeft, 0);
    EXPECT_LT(activeLeft, 60 - 5);  // the store followed his countdown

    const pid_t again = start("again",
                              "frames 1\n"
                              "print gold tukangKendangState timerActiveTukangKendang\n",
                              clock);
    ASSERT_EQ(lptest::waitFor(again), 0) << readFile(dir / "again.err");
    const std::string out = readFile(dir / "again.out");
    EXPECT_GE(eng::num::parseInt64(printed(out, "gold")).value_or(-1), storedGold);
    EXPECT_EQ(printed(out, "tukangKendangState"), "playing");
    const int resumed = eng::num::parseInt32(printed(out, "timerActiveTukangKendang")).value_or(-1);
    EXPECT_GT(resumed, 0);
    EXPECT_LE(resumed, activeLeft);
}

}  // namespace
