// The real game process stopped from outside: SIGKILL at random moments never
// loses what the store had committed, and SIGTERM quits like the application.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kStart = "2026-03-05T10:00:00";

// Reads one text key straight from the file, as another process sees it.
class StoreReader {
public:
    explicit StoreReader(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) close();
        if (db_) sqlite3_busy_timeout(db_, 50);
    }
    ~StoreReader() { close(); }

    std::optional<std::string> text(const char* key) {
        if (!db_) return std::nullopt;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT tvalue FROM prefs WHERE key = ?", -1, &st, nullptr) != SQLITE_OK)
            return std::nullopt;
        sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
        std::optional<std::string> out;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }

private:
    void close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlite3* db_ = nullptr;
};

class CrashSafety : public ::testing::Test {
protected:
    fs::path dir;
    fs::path storeFile() const { return dir / "data" / "preferences.sqlite"; }

    void SetUp() override {
        dir = fs::temp_directory_path() / ("lp-crash-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "play.lps") << "wait 10h\n";
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Starts the game on the script; its clock picks up where the stored clock left
    // off, so no start sees a clock set back.
    pid_t launch(bool windowed = false) {
        std::string clock = kStart;
        {
            auto stored = eng::PrefStore::open(storeFile());
            if (auto minutes = eng::num::parseDouble(stored->getString("LintParDataTime")))
                clock = eng::Clock::formatIso(static_cast<std::int64_t>(*minutes * 600'000'000.0) +
                                              eng::Clock::kTicksPerSecond);
        }
        std::vector<std::string> args = {LP_GAME_BINARY,         "--seed", "5", "--clock", clock, "--data-dir",
                                         (dir / "data").string()};
        if (!windowed) args.insert(args.end(), {"--script", (dir / "play.lps").string()});
        // A window starts where a player's game does; these runs play the game itself.
        else args.insert(args.end(), {"--scene", "MainScene"});
        const fs::path log = dir / "run.txt";
        pid_t pid = fork();
        if (pid == 0) {
            if (!freopen(log.c_str(), "a", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
            // A window never shows on the developer's screen, sound stays off.
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }

    static int stop(pid_t pid, int sig) {
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    static std::int64_t goldIn(const std::optional<std::string>& text) {
        if (!text || text->empty()) return 0;  // not stored yet
        auto v = eng::num::parseInt64(*text);
        return v ? *v : -1;
    }
};

TEST_F(CrashSafety, SigkillAtRandomMomentsNeverLosesCommittedGold) {
    constexpr int kRounds = 60;
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> lifetimeMs(0, 400);
    std::int64_t before = 0;  // gold the store held when the last round began
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::optional<std::string> lastClock;
        if (fs::exists(storeFile())) lastClock = StoreReader(storeFile()).text("LintParDataTime");
        const pid_t pid = launch();
        ASSERT_GT(pid, 0);
        // Running once it has saved its clock; then killed at a random moment of its play
        // (a slow start-up, as under sanitizers, must not make every kill land before it).
        std::int64_t committed = before;
        auto watch = [&] {
            if (!fs::exists(storeFile())) return std::optional<std::string>();
            StoreReader reader(storeFile());
            committed = std::max(committed, goldIn(reader.text("LintParDataGold")));
            return reader.text("LintParDataTime");
        };
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (watch() == lastClock && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(2ms);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetimeMs(rng));
        while (std::chrono::steady_clock::now() < deadline) {
            watch();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_EQ(stop(pid, SIGKILL), 128 + SIGKILL);
        ASSERT_NE(watch(), lastClock) << "the game never saved its clock";

        auto store = eng::PrefStore::open(storeFile());
        ASSERT_EQ(store->lastOpenProblem(), "") << "the store must open as it is";
        const std::int64_t gold = goldIn(store->getString("LintParDataGold"));
        EXPECT_GE(gold, committed) << "gold committed before the kill was lost";
        EXPECT_GE(gold, before);
        before = gold;
    }
    EXPECT_GT(before, 0) << "the game never earned or never stored gold";
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
}

// Headless and in a window (the dummy video driver): a SIGTERM is a proper quit.
TEST_F(CrashSafety, SigtermQuitsLikeTheApplicationAndStoresTheQuitBundle) {
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "window" : "headless");
        fs::remove_all(dir / "data");
        const pid_t pid = launch(windowed);
        ASSERT_GT(pid, 0);
        // Past start-up once the game clock has saved.
        for (int i = 0; i < 3000 && !(fs::exists(storeFile()) && StoreReader(storeFile()).text("LintParDataTime")); ++i)
            std::this_thread::sleep_for(10ms);
        const int code = stop(pid, SIGTERM);
        EXPECT_EQ(code, windowed ? 0 : 128 + SIGTERM);
        auto store = eng::PrefStore::open(storeFile());
        // Options are written only when the game quits (or a switch is flipped).
        EXPECT_EQ(store->getString("LintParDataOption"), "0; 0; 0; 0");
        EXPECT_FALSE(store->getString("LintParDataGold").empty());
        EXPECT_FALSE(store->getString("LintParDataWait").empty());
    }
}

}  // namespace
