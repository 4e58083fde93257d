// The real game binary, run headless: exit codes, messages, the screenshot file.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "engine/Clock.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// An exit code of -1 means no child has been run yet. After exec it holds what waitFor returned,
// so a game that crashes shows up as a code no test here expects.
struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

using lptest::readFile;

class GameProcess : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        // The process id and test name together keep the store and log of one test apart from
        // those of tests running at the same time.
        dir = fs::temp_directory_path() / ("lp-process-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A failed run leaves its folder behind and process ids are reused, so old contents must
        // go first: a leftover store would change the gold a test expects to start from.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // After a failure the folder stays, with the script, both output files, the store and the
        // log to look into.
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Runs the game in dir with the script text and extra arguments.
    RunResult run(const std::string& script, std::vector<std::string> extra = {}) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before the child starts reading it.
        std::ofstream(dir / "test.lps") << script;
        // Fixed seed and clock make amounts such as 35 gold repeatable. The data folder is the
        // same for every run in a test, so a second run() goes on from the store the first one
        // left; several tests below rely on that.
        std::vector<std::string> args = {LP_GAME_BINARY,
                                         "--seed",
                                         "3",
                                         "--clock",
                                         "2026-03-05T10:00:00",
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--script",
                                         (dir / "test.lps").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return exec(args);
    }

    // Starts the binary with exactly these arguments, for cases where run()'s defaults would get
    // in the way. The child works in dir, so relative paths in a script land there.
    RunResult exec(const std::vector<std::string>& args) {
        RunResult r;
        fs::path outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
        // Waiting comes before reading: the files are complete only once the child has ended.
        r.exitCode = lptest::waitFor(lptest::spawn(args, outFile, errFile, dir));
        r.out = readFile(outFile);
        r.err = readFile(errFile);
        return r;
    }
};

TEST_F(GameProcess, ScriptThatHoldsExitsZeroAndPrintsValues) {
    auto r = run("wait 6.5\nprint gold\ntext MainUI/ui_Duit\nactive MainUI/btnOptions\nexpect gold == 35\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "gold=35\nMainUI/ui_Duit=35\nMainUI/btnOptions=true\n");
}

TEST_F(GameProcess, FalseExpectExitsOneWithTheValue) {
    auto r =
        run("tap\n# two strokes: the resting phone's first reading and the tap\nexpect shakeCount >= 5\n"
            "print shakeCount\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("line 3: expect shakeCount >= 5 failed: shakeCount=2"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");  // stopped at the failure
}

TEST_F(GameProcess, ScriptErrorsExitTwoWithTheLine) {
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"frames 1\n\nsing loudly\n", "line 3: unknown command \"sing\""},
        {"frames 1\npress MainUI/btnMissing\n", "line 2: no object at \"MainUI/btnMissing\""},
        {"press MainUI/ui_Duit\n", "line 1: \"MainUI/ui_Duit\" has no Button"},
        {"tap\nprint money\n", "line 2: unknown name \"money\" (known: "},
        {"text Stages/Nowhere\n", "line 1: no object at \"Stages/Nowhere\""},
    };
    for (auto& c : cases) {
        auto r = run(c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << "\n" << r.err;
    }
    auto r = run("tap\nprint money\n");
    EXPECT_NE(r.err.find("penumpangMax"), std::string::npos) << "the known names are listed: " << r.err;
}

TEST_F(GameProcess, ScreenshotIsAPngOfTheFrame) {
    auto r = run("tap\nscreenshot shots/first.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    fs::path png = dir / "shots/first.png";  // relative to the working directory
    std::string bytes = readFile(png);
    // 33 bytes are the 8-byte PNG signature and the whole IHDR chunk: 4 length, 4 type, 13 data, 4
    // checksum. Stopping here keeps the fixed offsets below within the string.
    ASSERT_GE(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    // PNG stores numbers with the high byte first. The bytes go through uint8_t because a signed
    // char of 0x80 or more would otherwise spread its sign over the upper bits. Bytes 00 00 05 00
    // give 5 << 8 = 1280.
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
    };
    // Width starts at byte 16, after the signature (8), chunk length (4) and type (4); height
    // follows at 20.
    EXPECT_EQ(be32(16), 1280u);
    EXPECT_EQ(be32(20), 720u);

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The decoder picks its own pixel format, so the picture is converted to four bytes a pixel
    // before being read as 32-bit values below.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    std::set<std::uint32_t> colours;
    // Every seventh pixel both ways is enough: 183 by 103 samples at 1280x720. Pitch is in bytes,
    // hence the division by 4 to step whole rows of 32-bit pixels.
    for (int y = 0; y < s->h; y += 7)
        for (int x = 0; x < s->w; x += 7)
            colours.insert(static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]);
    SDL_FreeSurface(s);
    EXPECT_GT(colours.size(), 20u) << "a drawn scene, not a blank frame";
}

TEST_F(GameProcess, SizeOptionSetsTheScreenshotSize) {
    auto r = run("screenshot small.png\n", {"--size", "640x360"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string bytes = readFile(dir / "small.png");
    ASSERT_GE(bytes.size(), 24u);
    // The low two bytes of the width: 640 is 0x0280, so 2 << 8 | 128.
    EXPECT_EQ(std::uint8_t(bytes[18]) << 8 | std::uint8_t(bytes[19]), 640);
    EXPECT_EQ(std::uint8_t(bytes[22]) << 8 | std::uint8_t(bytes[23]), 360);
}

TEST_F(GameProcess, VersionHelpAndBadOptions) {
    auto v = exec({LP_GAME_BINARY, "--version"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_NE(v.out.find(LP_VERSION), std::string::npos) << v.out;
    auto h = exec({LP_GAME_BINARY, "--help"});
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_NE(h.out.find("--script"), std::string::npos);
    auto bad = exec({LP_GAME_BINARY, "--clock", "someday", "--headless"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--clock"), std::string::npos) << bad.err;
    auto missing =
        exec({LP_GAME_BINARY, "--script", (dir / "none.lps").string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(missing.exitCode, 2);
}

TEST_F(GameProcess, UnreadableSceneExitsThreeWithAMessage) {
    fs::create_directories(dir / "assets/Scenes");
    // The JSON breaks off inside an object, so the file is found but cannot be parsed; the missing
    // scene below covers the other way to fail.
    std::ofstream(dir / "assets/Scenes/MainScene.json") << "{\"objects\": [ {\"name\": ";
    auto broken = run("tap\n", {"--assets", (dir / "assets").string()});
    EXPECT_EQ(broken.exitCode, 3);
    EXPECT_NE(broken.err.find("cannot load the scene \"Scenes/MainScene\""), std::string::npos) << broken.err;
    auto missing = run("tap\n", {"--scene", "Scenes/Nowhere"});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.err.find("not found"), std::string::npos) << missing.err;
}

// The main scene is checked once when it has loaded: one message names every piece it lacks.
TEST_F(GameProcess, MainSceneWithoutItsManagersExitsThreeNamingThem) {
    fs::create_directories(dir / "assets/Scenes");
    // Three of the required components are present, so the message must list just the five that
    // are absent, in this order.
    std::ofstream(dir / "assets/Scenes/MainScene.json") << R"({"objects": [
      {"name": "GameManager", "components": [{"type": "MainScript"}, {"type": "DatabaseScript"}]},
      {"name": "UI", "components": [{"type": "UIManager"}]}]})";
    auto r = run("tap\n", {"--assets", (dir / "assets").string()});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("cannot load the scene \"Scenes/MainScene\": the main scene has no MiniGameManager, "
                         "MissionManager, SoundEffectsHelper, LEManager, ShakeControler"),
              std::string::npos)
        << r.err;
}

TEST_F(GameProcess, QuitButtonEndsTheRunLikeTheApplication) {
    auto r = run("wait 6.5\nback\nframes 20\npress PopupUI/UIPopupQuit/btn_ok\nprint gold\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("line 4: the game quit; the rest of the script is skipped"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "nothing after the quit ran";
    // One frame leaves no time to earn 35 again, so the amount must come from the store.
    auto again = run("frames 1\nprint gold\n");
    EXPECT_EQ(again.out, "gold=35\n") << "quitting wrote the gold";
}

// The popup of a clock set back leads only to quitting, through the normal quit handling:
// nothing behind it earned, and the next start finds the amount of the stop and counts no
// time away for the two minutes the popup stood.
TEST_F(GameProcess, ClockSetBackPopupQuitsWithTheStoreWritten) {
    auto r = run("wait 6.5\nclock -1m\nwait 4\nwait 2m\npress PopupUI/UIPopupYesForce/btn_ok\nprint gold\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("line 5: the game quit; the rest of the script is skipped"), std::string::npos) << r.err;
    std::optional<double> minutes;
    {
        // The inner scope lets go of the store before the game opens the same file again.
        auto stored = eng::PrefStore::open(dir / "data" / "preferences.sqlite");
        EXPECT_EQ(stored->getString("LintParDataGold"), "35");
        minutes = eng::num::parseDouble(stored->getString("LintParDataTime"));
    }
    // Guards the dereference below, where the stored minutes become ticks at 600,000,000 a minute,
    // plus one second.
    ASSERT_TRUE(minutes);
    // Started again a second later by the same (set-back) clock going on.
    const std::string clock =
        eng::Clock::formatIso(static_cast<std::int64_t>(*minutes * 600'000'000.0) + eng::Clock::kTicksPerSecond);
    std::ofstream(dir / "again.lps") << "frames 1\nprint gold goldWhileClosed\n";
    // Uses exec because run() would pass its own fixed clock, while this start has to follow the
    // stored time.
    auto again = exec({LP_GAME_BINARY, "--seed", "3", "--clock", clock, "--data-dir", (dir / "data").string(),
                       "--script", (dir / "again.lps").string()});
    EXPECT_EQ(again.out, "gold=35\ngoldWhileClosed=0\n") << again.err;
}

TEST_F(GameProcess, DataFolderIsCreatedWithStoreAndLog) {
    auto r = run("tap\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir / "data/lintarparuvel.log"));
    EXPECT_TRUE(fs::is_regular_file(dir / "data/preferences.sqlite"));
    EXPECT_NE(readFile(dir / "data/lintarparuvel.log").find("Started"), std::string::npos);
}

TEST_F(GameProcess, CorruptStoreIsSetAsideAndTheGameStartsFresh) {
    const std::string garbage = "\x13\x37 garbage where the save should be \xff\xfe";
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data/preferences.sqlite", std::ios::binary) << garbage;
    auto r = run("wait 6.5\nprint gold\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "gold=35\n") << "a fresh game that plays and earns";
    std::vector<fs::path> asides;
    // rfind with position 0 can match only at the start of the name, so this is a prefix test; the
    // new store and the log are passed over.
    for (const auto& e : fs::directory_iterator(dir / "data"))
        if (e.path().filename().string().rfind("preferences.sqlite.corrupt-", 0) == 0) asides.push_back(e.path());
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(readFile(asides[0]), garbage) << "the old file is kept as it was";
    EXPECT_NE(readFile(dir / "data/lintarparuvel.log").find(asides[0].string()), std::string::npos)
        << "the log says where it went";
    auto again = run("frames 1\nprint gold\n");
    EXPECT_EQ(again.out, "gold=35\n") << "the new store works";
}

}  // namespace
