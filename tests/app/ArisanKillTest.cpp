// The real game killed (SIGKILL) right after an arisan paid its prize and
// "Arisan Jitu": the store already holds both, and the next start pays
// nothing again (no popup, no box, the countdown back at 90).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "engine/Clock.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The box comes after 90 s; an advert watched to the end opens the arisan; twenty
// shakes open the box; "Arisan Jitu" pays three prizes more.
constexpr const char* kPlayArisan =
    "wait 91\n"
    "tap 528 330\n"
    "frames 2\n"
    "press PopupUI/UIPopupYesNo/btn_ok\n"
    "advert watch\n"
    "press PopupUI/UIPopupTutorialArisan/btn_ok\n"
    "shake 20\n"
    "expect arisan.finished == true\n"
    "press PopupUI/UIPopupArisan/btn_iklan\n";

using lptest::printed;
using lptest::readFile;

std::int64_t number(const std::optional<std::string>& text) {
    auto v = text ? eng::num::parseInt64(*text) : std::nullopt;
    return v ? *v : -1;
}

class ArisanKill : public ::testing::Test {
protected:
    fs::path dir;
    fs::path data() const { return dir / "data"; }

    void SetUp() override {
        dir = fs::temp_directory_path() / ("lp-arisankill-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    pid_t launch(const std::string& name, const std::string& script, const fs::path& dataDir,
                 const std::string& clock = "2026-03-05T10:00:00") {
        std::ofstream(dir / (name + ".lps")) << script;
        return lptest::spawn({LP_GAME_BINARY, "--seed", "3", "--clock", clock, "--data-dir", dataDir.string(),
                              "--script", (dir / (name + ".lps")).string()},
                             dir / (name + ".out"), dir / (name + ".err"), dir);
    }
    std::string out(const std::string& name) const { return readFile(dir / (name + ".out")); }
    std::string err(const std::string& name) const { return readFile(dir / (name + ".err")); }
};

TEST_F(ArisanKill, AKillRightAfterThePayoutsKeepsThemAndTheRestartPaysNothingAgain) {
    // The same play to its end on a data folder of its own: the gold the payouts leave.
    ASSERT_EQ(lptest::waitFor(
                  launch("learn", std::string(kPlayArisan) + "print gold arisan.randomPrice\n", dir / "learn-data")),
              0)
        << err("learn");
    const std::int64_t paid = number(printed(out("learn"), "gold"));
    const std::int64_t prize = number(printed(out("learn"), "arisan.randomPrice"));
    ASSERT_GE(prize, 1000);
    ASSERT_GE(paid, 4 * prize);

    // Killed while it plays on after the payouts; the screenshot says it got there.
    const pid_t pid = launch("play", std::string(kPlayArisan) + "screenshot paid.png\nwait 10h\n", data());
    ASSERT_GT(pid, 0);
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (!fs::exists(dir / "paid.png") && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(fs::exists(dir / "paid.png")) << err("play");
    kill(pid, SIGKILL);
    ASSERT_EQ(lptest::waitFor(pid), 128 + SIGKILL);

    std::int64_t stored = -1;
    std::string clock;
    {
        auto store = eng::PrefStore::open(data() / "preferences.sqlite");
        stored = number(store->getString("LintParDataGold"));
        auto minutes = eng::num::parseDouble(store->getString("LintParDataTime"));
        ASSERT_TRUE(minutes);
        clock =
            eng::Clock::formatIso(static_cast<std::int64_t>(*minutes * 600'000'000.0) + eng::Clock::kTicksPerSecond);
    }
    EXPECT_GE(stored, paid) << "the prize and the three more are in the store";

    ASSERT_EQ(lptest::waitFor(launch("again",
                                     "frames 1\nprint gold goldWhileClosed timerArisan arisan.finished\n"
                                     "print active:PopupUI/UIPopupArisan active:Cast/BoxArisan\n",
                                     data(), clock)),
              0)
        << err("again");
    const std::string again = out("again");
    EXPECT_EQ(number(printed(again, "gold")), stored + number(printed(again, "goldWhileClosed")))
        << "only the time away is paid: " << again;
    EXPECT_EQ(printed(again, "timerArisan"), "90");
    EXPECT_EQ(printed(again, "arisan.finished"), "false");
    EXPECT_EQ(printed(again, "active:PopupUI/UIPopupArisan"), "false");
    EXPECT_EQ(printed(again, "active:Cast/BoxArisan"), "false");
}

}  // namespace
