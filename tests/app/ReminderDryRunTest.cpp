// The real binary in its dry-run mode prints the commands that withdraw the
// reminder at start and schedule it at the quit, for a known clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;

// Both the withdrawal at start and the commands at quit land in one captured output, because the
// script only waits a second and then ends. The checks follow that order: each search begins past
// the hit before it.
TEST(ReminderDryRun, PrintsTheCommandsForAQuitAtAKnownClock) {
    const fs::path dir = fs::temp_directory_path() / ("lp-reminder-" + std::to_string(getpid()));
    // The process id keeps runs apart, and clearing first drops what an earlier process with the
    // same id left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "quit.lps") << "wait 1\n";
    const fs::path out = dir / "out.txt", err = dir / "err.txt";
    const int code = lptest::waitFor(
        lptest::spawn({LP_GAME_BINARY, "--seed", "3", "--clock", "2026-03-05T10:00:00", "--data-dir",
                       (dir / "data").string(), "--script", (dir / "quit.lps").string(), "--reminder-dry-run"},
                      out, err, dir));
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    const std::string s = text.str();
    EXPECT_EQ(code, 0) << s;
    const std::string cancel = "reminder: systemctl --user stop lintarparuvel-reminder-1.timer\n";
    const auto first = s.find(cancel);
    ASSERT_NE(first, std::string::npos) << s;
    const auto second = s.find(cancel, first + 1);
    ASSERT_NE(second, std::string::npos) << "withdrawn at start, then again before the new one\n" << s;
    // 06:00:01 on the 6th is twenty hours after 10:00:01, which is the start clock plus the second
    // the script waits. The text stops before the message body, so its wording is left open.
    const std::string schedule =
        "reminder: systemd-run --user --unit=lintarparuvel-reminder-1 --collect "
        "'--on-calendar=2026-03-06 06:00:01' --timer-property=AccuracySec=5min "
        "'--description=Lintar Paruvel reminder' notify-send '--app-name=Lintar Paruvel' --urgency=normal "
        "--hint=string:sound-name:message-new-instant -- 'Lintar Paruvel' ";
    EXPECT_NE(s.find(schedule, second), std::string::npos) << s;
    fs::remove_all(dir);
}

}  // namespace
