// The real game binary against input meant to break it: a stored comment of a
// million letters in a passenger's balloon, SIGTERM while it is drawn again and
// again, a script that is a folder, numbers past their range, a broken template.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: these are checks that nothing hangs, not speed goals.
constexpr auto kHangLimit = 120s;

using lptest::readFile;

// A stored comment list of one word of 1 MB; the passengers seated from then
// on say it in the balloon now and then.
std::string hugeCommentScript() { return "store LintParArrKomID \"" + std::string(1 << 20, 'm') + "\"\nkill\n"; }

// Steps of a quarter second in which a passenger comes to comment.
constexpr int kBalloonSteps = 120;
constexpr const char* kBalloonStep = "wait 0.25\n";

class HostileInput : public ::testing::Test {
protected:
    fs::path dir;
    pid_t pid = -1;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("lp-hostile-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Starts the game in dir with these arguments after the binary.
    void startWith(const std::vector<std::string>& options) {
        std::vector<std::string> args = {LP_GAME_BINARY};
        args.insert(args.end(), options.begin(), options.end());
        pid = lptest::spawn(args, dir / "out.txt", dir / "err.txt", dir);
    }
    // Headless on scriptPath.
    void start(const fs::path& scriptPath) {
        startWith({"--seed", "3", "--clock", "2026-03-05T10:00:00", "--data-dir", (dir / "data").string(), "--script",
                   scriptPath.string()});
    }
    void start(const std::string& script) {
        std::ofstream(dir / "test.lps") << script;
        start(dir / "test.lps");
    }

    // The exit code (128 + N for signal N), or -1 when the game is still running after `limit`.
    int wait(std::chrono::seconds limit = kHangLimit) {
        const auto code = lptest::waitFor(pid, limit);
        if (!code) return -1;
        pid = -1;
        return *code;
    }
    std::string out() const { return readFile(dir / "out.txt"); }
    std::string err() const { return readFile(dir / "err.txt"); }

    // The huge comment, then the game run until the first balloon shows it: a first run of the same
    // seed and clock finds the quarter second, so the test does not hang on which passenger speaks.
    std::string untilTheBalloonShows() {
        std::string probe = hugeCommentScript();
        for (int i = 0; i < kBalloonSteps; ++i) probe += std::string(kBalloonStep) + "active MainUI/UIBalloonText\n";
        start(probe);
        EXPECT_EQ(wait(), 0) << "the probe run did not end: " << err();
        std::istringstream lines(out());
        std::string line;
        int step = 0;
        while (std::getline(lines, line)) {
            if (line.rfind("MainUI/UIBalloonText=", 0) != 0) continue;
            ++step;
            if (line == "MainUI/UIBalloonText=true") break;
        }
        EXPECT_TRUE(line == "MainUI/UIBalloonText=true") << "no passenger commented in 30 s";
        fs::remove_all(dir / "data");  // the real run starts from the same empty folder
        std::string script = hugeCommentScript();
        for (int i = 0; i < step; ++i) script += kBalloonStep;
        return script;
    }
};

TEST_F(HostileInput, AMegabyteCommentInTheBalloonIsDrawnAndShownShort) {
    start(untilTheBalloonShows() +
          "active MainUI/UIBalloonText\nscreenshot balloon.png\n"
          "text MainUI/UIBalloonText/txt_content\n");
    ASSERT_EQ(wait(), 0) << "the run did not end: " << err();
    const std::string o = out();
    EXPECT_NE(o.find("MainUI/UIBalloonText=true\n"), std::string::npos) << o.substr(0, 200);
    const std::string key = "MainUI/UIBalloonText/txt_content=";
    const std::size_t at = o.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::string shown = o.substr(at + key.size(), o.find('\n', at) - at - key.size());
    EXPECT_LT(shown.size(), 1000u) << "the balloon shows a clipped comment";
    EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6") << "ending in an ellipsis";
    EXPECT_TRUE(fs::file_size(dir / "balloon.png") > 0);
}

TEST_F(HostileInput, SigtermEndsARunThatDrawsTheBalloonOverAndOver) {
    // Screenshots run no frame: the signal is heard between commands too.
    start(untilTheBalloonShows() + "print frame\nrepeat 100000 screenshot balloon.png\n");
    const auto until = std::chrono::steady_clock::now() + kHangLimit;
    while (out().find("frame=") == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    ASSERT_NE(out().find("frame="), std::string::npos) << "the balloon never showed: " << err();
    std::this_thread::sleep_for(200ms);  // into the drawing
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(wait(30s), 128 + SIGTERM) << "SIGTERM did not end the run";
    EXPECT_NE(err().find("interrupted by signal 15"), std::string::npos) << err();
}

TEST_F(HostileInput, AScriptThatIsAFolderIsAScriptError) {
    fs::create_directories(dir / "scripts");
    start(dir / "scripts");
    EXPECT_EQ(wait(), 2) << err();
    EXPECT_NE(err().find("it is a folder"), std::string::npos) << err();
}

TEST_F(HostileInput, NumbersPastTheirRangeStopTheRunWithTheLineAndTheRange) {
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"frames 1\nwait 1e300\n", "line 2: wait needs a duration like 2, 1.5s, 90m from 0 to 24h"},
        {"shake 2147483648\n", "line 1: shake needs a count of at least 1 and at most 100000"},
        {"clock +1e12\n", "line 1: clock needs a signed duration like +90m or -30h of at most 3650d"},
        // Each move is in range; together they would pass the year 9999.
        {"repeat 900 clock +3650d\n", "line 1: the clock would leave the years 1 to 9999"},
    };
    for (const Case& c : cases) {
        start(std::string(c.script));
        EXPECT_EQ(wait(), 2) << c.script;
        EXPECT_NE(err().find(c.says), std::string::npos) << c.script << "\n" << err();
    }
}

TEST_F(HostileInput, ABrokenTemplateIsReportedByItsOwnFile) {
    fs::create_directories(dir / "assets/Scenes");
    fs::create_directories(dir / "assets/Prefabs/Foo");
    std::ofstream(dir / "assets/Scenes/MainScene.json") << R"({"objects": [{"template": "Prefabs/Foo/Bar"}]})";
    std::ofstream(dir / "assets/Prefabs/Foo/Bar.json") << "{\"name\": ";
    std::ofstream(dir / "test.lps") << "tap\n";
    startWith({"--data-dir", (dir / "data").string(), "--assets", (dir / "assets").string(), "--script",
               (dir / "test.lps").string()});
    EXPECT_EQ(wait(), 3);
    EXPECT_NE(err().find("cannot load the scene \"Scenes/MainScene\": Prefabs/Foo/Bar.json: parse error at line 1"),
              std::string::npos)
        << err();
}

}  // namespace
