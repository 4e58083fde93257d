// The game binary killed in the middle of a mini-game: the next start is on
// the bus with the cool-down and the money of the moment the game began.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;

using lptest::readFile;

// The printed values, one map per group of the output; a print of "frame" starts a group.
std::vector<std::map<std::string, std::string>> sections(const std::string& out) {
    std::vector<std::map<std::string, std::string>> all(1);
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (line.rfind("frame=", 0) == 0) {
            all.emplace_back();
            continue;
        }
        all.back()[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return all;
}

TEST(MiniGameProcess, AKillInTheMiddleRestartsOnTheBusWithNothingPaidTwice) {
    const fs::path dir = fs::temp_directory_path() / ("lp-mgprocess-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each "print frame" opens the next group of values.
    std::ofstream(dir / "test.lps") << "store LintParTM1 0\n"
                                       "store LintParTM2 4000\n"
                                       "kill\n"
                                       "frames 2\n"
                                       "wait 5\n"
                                       "press MainUI/btnMiniGame1\n"
                                       "press PopupUI/UIPopupTutorialMiniGame1/btn_ok\n"
                                       "print frame\n"
                                       "print isMiniGameMode gold stars timerMiniGame2\n"
                                       "wait 4\n"
                                       "kill\n"
                                       "frames 1\n"
                                       "print frame\n"
                                       "print isMiniGameMode seated timerMiniGame1 timerMiniGame2 gold stars "
                                       "goldWhileClosed\n";
    const std::vector<std::string> args = {LP_GAME_BINARY,
                                           "--seed",
                                           "3",
                                           "--clock",
                                           "2026-03-05T10:00:00",
                                           "--data-dir",
                                           (dir / "data").string(),
                                           "--script",
                                           (dir / "test.lps").string()};
    const int code = lptest::waitFor(lptest::spawn(args, dir / "out.txt", dir / "err.txt", dir));
    const std::string out = readFile(dir / "out.txt");
    ASSERT_EQ(code, 0) << readFile(dir / "err.txt");
    const auto s = sections(out);
    ASSERT_EQ(s.size(), 3u) << out;
    const auto& playing = s[1];
    const auto& after = s[2];
    EXPECT_EQ(playing.at("isMiniGameMode"), "true");
    EXPECT_EQ(after.at("isMiniGameMode"), "false");
    EXPECT_NE(after.at("seated"), "0");
    // What was stored before the game began: ready, and the other game where it stood.
    EXPECT_EQ(after.at("timerMiniGame1"), "0");
    EXPECT_EQ(after.at("timerMiniGame2"), playing.at("timerMiniGame2"));
    // The audience paid once as the game began; the time in the game is not time away.
    EXPECT_EQ(after.at("gold"), playing.at("gold"));
    EXPECT_EQ(after.at("stars"), playing.at("stars"));
    EXPECT_EQ(after.at("goldWhileClosed"), "0");
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
