// The real game killed (SIGKILL) right after a mission's prize was claimed: the
// store holds the prize and the next mission, and the next start neither pays
// it again nor offers the claimed mission.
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

#include "ChildProcess.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The route mission (two stars) stored complete, then claimed on its page.
constexpr const char* kClaim =
    "frames 2\n"
    "store LintParDataCurMission 6\n"
    "store LintParDataCurMissionPoint 3\n"
    "restart\n"
    "frames 1\n"
    "expect mission.id == 6\n"
    "press MainUI/btn_tabMission\n"
    "press "
    "MainUI/UpgradeUI/Content/UpgradeUIParent/UIPageMissionUpgrade/panelUIMissionUpgrade/MissionContent/"
    "btn_ambilHadiah\n"
    "expect stars == 2\n";

using lptest::printed;
using lptest::readFile;

// A value that is missing or not a number becomes -1. No check below expects -1, so an absent line
// fails the test instead of passing as 0.
std::int64_t number(const std::optional<std::string>& text) {
    auto v = text ? eng::num::parseInt64(*text) : std::nullopt;
    return v ? *v : -1;
}

class MissionKill : public ::testing::Test {
protected:
    fs::path dir;
    fs::path data() const { return dir / "data"; }

    void SetUp() override {
        dir = fs::temp_directory_path() / ("lp-missionkill-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // The name sets the script, output and error files, so two runs keep their texts apart while
    // both use the same data folder. The caller has to wait for the returned process.
    pid_t launch(const std::string& name, const std::string& script) {
        std::ofstream(dir / (name + ".lps")) << script;
        return lptest::spawn({LP_GAME_BINARY, "--seed", "3", "--clock", "2026-03-05T10:00:00", "--data-dir",
                              data().string(), "--script", (dir / (name + ".lps")).string()},
                             dir / (name + ".out"), dir / (name + ".err"), dir);
    }
    std::string out(const std::string& name) const { return readFile(dir / (name + ".out")); }
    std::string err(const std::string& name) const { return readFile(dir / (name + ".err")); }
};

// Two runs share one store: the first claims the prize and is killed, the store is read directly,
// then a second run reports what it loaded.
TEST_F(MissionKill, AKillRightAfterTheClaimNeitherLosesNorRepeatsThePrize) {
    // Killed while it plays on after the claim; the screenshot says it got there.
    const pid_t pid = launch("play", std::string(kClaim) + "print mission.id\nscreenshot claimed.png\nwait 10h\n");
    // Must hold before the kill below, since kill() with 0 or a negative id signals a whole group
    // of processes.
    ASSERT_GT(pid, 0);
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (!fs::exists(dir / "claimed.png") && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(fs::exists(dir / "claimed.png")) << err("play");
    // SIGKILL cannot be caught, so whatever the store holds was written before this moment and not
    // by quit handling.
    kill(pid, SIGKILL);
    // Waiting here also makes sure the process is gone before its store is opened; signal 9 gives
    // 137.
    ASSERT_EQ(lptest::waitFor(pid), 128 + SIGKILL);
    const std::int64_t next = number(printed(out("play"), "mission.id"));
    ASSERT_GE(next, 0);
    // Mission 6 is the claimed one. Its successor's id is taken from the output, so the test does
    // not depend on which mission follows.
    ASSERT_NE(next, 6);
    {
        // The block closes the store before the second game opens the same file.
        auto store = eng::PrefStore::open(data() / "preferences.sqlite");
        EXPECT_EQ(store->getString("LintParDataRes"), "2") << "the prize is in the store";
        // The default of -1 tells a missing key from a stored 0, which matters most for the points
        // below.
        EXPECT_EQ(store->getInt("LintParDataCurMission", -1), next);
        EXPECT_EQ(store->getInt("LintParDataCurMissionPoint", -1), 0);
    }

    ASSERT_EQ(lptest::waitFor(launch("again", "frames 1\nprint stars mission.id mission.point\n")), 0) << err("again");
    // A prize paid again at the start would make this 4.
    EXPECT_EQ(number(printed(out("again"), "stars")), 2) << "paid once";
    EXPECT_EQ(number(printed(out("again"), "mission.id")), next);
    EXPECT_EQ(number(printed(out("again"), "mission.point")), 0);
}

}  // namespace
