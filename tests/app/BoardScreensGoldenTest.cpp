// Golden screenshots of the leaderboard and achievement screens: the real game
// headless against the real lintar-server, its account's rank among others and
// its achievements partly reached, on a wide and on a tall window.
// LP_UPDATE_GOLDEN=1 rewrites the stored pictures from the current build.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../server/ServerProcess.h"
#include "ChildProcess.h"
#include "GoldenCompare.h"
#include "game/online/AccountFile.h"
#include "platform/GameService.h"

namespace {

namespace fs = std::filesystem;
namespace ach = platform::achievements;

// One window to photograph; the prefix also goes into the temporary folder's name and the test's
// name.
struct BoardCase {
    const char* prefix;  // tests/golden/PREFIXleaderboard.png and PREFIXachievements.png
    const char* size;
};

// GoogleTest finds this by argument-dependent lookup and prints the window size for a failing case
// instead of the struct's raw bytes.
void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.size; }

// The helpers reach the server through the member, so the test body must start it before calling
// player or post.
class BoardScreensGolden : public ::testing::TestWithParam<BoardCase> {
protected:
    std::unique_ptr<lptest::ServerProcess> server;

    // A new account with this name and score.
    game::online::Account player(const std::string& name, std::int64_t score) {
        httplib::Client c(server->host(), server->port());
        auto r = c.Post("/api/v1/accounts", nlohmann::json{{"displayName", name}}.dump(), "application/json");
        EXPECT_TRUE(r && r->status == 201);
        const auto body = nlohmann::json::parse(r ? r->body : "", nullptr, false);
        // The fields are filled by position: server address, account id, name, token. The name is
        // the one asked for, not one read from the answer.
        game::online::Account a{server->baseUrl(), body.value("accountId", ""), name, body.value("token", "")};
        // Posted with the new account's own token, which is what ties the score to this player.
        post(a.token, "/api/v1/leaderboard/gold", {{"score", score}});
        return a;
    }
    void post(const std::string& token, const std::string& path, const nlohmann::json& body) {
        httplib::Client c(server->host(), server->port());
        auto r = c.Post(path, {{"Authorization", "Bearer " + token}}, body.dump(), "application/json");
        EXPECT_TRUE(r && r->status == 200) << path;
    }
};

TEST_P(BoardScreensGolden, MatchTheStoredPictures) {
    const BoardCase& c = GetParam();
    // The process id keeps parallel test processes apart, and the prefix keeps the two window
    // cases apart within one process.
    const fs::path dir = fs::temp_directory_path() / ("lp-board-golden-" + std::to_string(getpid()) + c.prefix);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    server = std::make_unique<lptest::ServerProcess>(lptest::withQuietServerHour({}), dir / "server");
    ASSERT_TRUE(server->running()) << server->errors();

    // The scores surround the player's own 1,234,567: two are higher (98,765,432 and 25,000,000)
    // and three are lower, so the account sits in the middle of the board and not at an edge.
    for (const auto& [name, score] : std::vector<std::pair<std::string, std::int64_t>>{{"Rina Ngamen", 98'765'432},
                                                                                       {"Bang Jali", 25'000'000},
                                                                                       {"Dewi Dangdut", 750'000},
                                                                                       {"Pak Kumis", 120'000},
                                                                                       {"Ucup Kendang", 4'200}})
        player(name, score);
    const game::online::Account me = player("Kamu Si Bintang", 1'234'567);
    const std::string& mine = me.token;
    post(mine, std::string("/api/v1/achievements/") + ach::kMillionGold, {{"progress", 100}});
    post(mine, std::string("/api/v1/achievements/") + ach::kFactoryRoute, {{"progress", 100}});
    post(mine, std::string("/api/v1/achievements/") + ach::kSalon, {{"progress", 40}});
    std::string error;
    // The account must be in the data folder before the game starts, since the same folder is
    // passed as --data-dir below.
    ASSERT_TRUE(game::online::writeAccount(game::online::accountFile(dir / "data"), me, error)) << error;

    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game is spawned. The leaderboard is deactivated before the achievements are
    // shown, which keeps it out of the second picture.
    std::ofstream(dir / "boards.lps") << "wait 1.5\nnetwork\n"
                                         "activate PopupUI/UIPopupLeaderboard\nnetwork\nframes 2\n"
                                         "screenshot leaderboard.png\n"
                                         "deactivate PopupUI/UIPopupLeaderboard\n"
                                         "activate PopupUI/UIPopupAchievements\nnetwork\nframes 2\n"
                                         "screenshot achievements.png\n";
    // Seed, clock and size are fixed so that runs can be compared with stored pictures. The last
    // argument makes dir the working directory, where the relative screenshot names are looked for
    // afterwards.
    const pid_t pid = lptest::spawn(
        {LP_GAME_BINARY, "--seed", "7", "--clock", "2026-03-05T10:00:00", "--size", c.size, "--data-dir",
         (dir / "data").string(), "--server", server->baseUrl(), "--script", (dir / "boards.lps").string()},
        dir / "stdout.txt", dir / "stderr.txt", dir);
    // This wait has no time limit. A failed run ends the test here, before any picture is compared
    // or copied over a golden one.
    ASSERT_EQ(lptest::waitFor(pid), 0) << "the game run failed; see " << dir / "stderr.txt";

    const char* update = std::getenv("LP_UPDATE_GOLDEN");
    for (const std::string shot : {"leaderboard", "achievements"}) {
        const fs::path golden = fs::path(LP_TESTS_DIR) / "golden" / (c.prefix + shot + ".png");
        // Only the exact value "1" rewrites; anything else, such as "true", compares as usual.
        if (update && std::string(update) == "1") {
            fs::copy_file(dir / (shot + ".png"), golden, fs::copy_options::overwrite_existing);
            continue;
        }
        auto want = lptest::loadRgba(golden), got = lptest::loadRgba(dir / (shot + ".png"));
        ASSERT_TRUE(want) << "no golden picture " << golden << " (run with LP_UPDATE_GOLDEN=1 to make it)";
        ASSERT_TRUE(got) << "the game wrote no readable screenshot " << shot;
        // The sizes must agree before the pixels are compared, so a mismatch ends the test instead
        // of going on.
        ASSERT_EQ(want->w, got->w);
        ASSERT_EQ(want->h, got->h);
        // Both measures must stay strictly below their limits. These are EXPECT checks, so one
        // failing still lets the other report and the second screenshot be compared.
        const auto d = lptest::compare(want.get(), got.get(), lptest::kGoldenChannelThreshold);
        EXPECT_LT(d.meanAbs, lptest::kGoldenMeanAbs) << golden << " differs; this run's picture is in " << dir;
        EXPECT_LT(d.differentShare, lptest::kGoldenDifferentShare) << golden << " differs; see " << dir;
    }
    // The skip returns from the test, so a rewriting run is not reported as a passed comparison,
    // and the cleanup below does not run.
    if (update && std::string(update) == "1") GTEST_SKIP() << "golden pictures rewritten";
    // The server keeps its files under dir, so it is stopped before the folder is removed.
    server.reset();
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Game, BoardScreensGolden,
                         ::testing::Values(BoardCase{"board_", "960x540"}, BoardCase{"portrait_board_", "720x1280"}),
                         [](const ::testing::TestParamInfo<BoardCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // prefix is used here; the first case becomes board_screens.
                             return std::string(info.param.prefix) + "screens";
                         });

}  // namespace
