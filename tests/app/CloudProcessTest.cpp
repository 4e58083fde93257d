// The game binary's cloud load against the real lintar-server: a game killed
// while its load is under way starts again on its own local save, whole; a
// load that is applied is in the store at once, so a kill right after keeps it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../server/ApiTestSupport.h"
#include "../server/ServerProcess.h"
#include "ChildProcess.h"
#include "game/cloud/Base64.h"
#include "game/cloud/SaveData.h"
#include "game/online/AccountFile.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Two sets of values tell which save is live: gold 1234 with 0 stars is the local one, gold 999999
// with 7 stars the cloud one. Checking both fields also shows a half-applied load.
TEST(CloudProcess, AKillDuringALoadLeavesTheLocalSaveWholeAndAnAppliedLoadIsKept) {
    const fs::path dir = fs::temp_directory_path() / ("lp-cloud-process-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    lptest::ServerProcess server(lptest::withQuietServerHour({}), dir / "server");
    ASSERT_TRUE(server.running()) << server.errors();

    // The account already has a saved game from another device.
    httplib::Client c(server.host(), server.port());
    const lptest::SignedIn account = lptest::signIn(c);
    ASSERT_FALSE(account.token.empty());
    std::string error;
    // The game is given the same account that uploads the saved game below, so its load finds that
    // data.
    ASSERT_TRUE(game::online::writeAccount(game::online::accountFile(dir / "data"),
                                           {server.baseUrl(), account.id, account.name, account.token}, error))
        << error;
    // These are the cloud values the script expects at its end: LintDG comes back as gold and
    // LintDStr as stars.
    const auto bytes = game::cloud::SaveData::ToBytes({R"({"LintDG":"999999","LintDStr":"7","SaveTime":"x"})"});
    // The account is new and has nothing stored under the name, so there is no base version to
    // give. The bytes travel as Base64 because JSON cannot carry raw binary.
    const nlohmann::json body = {
        {"baseVersion", nullptr}, {"playedTimeMs", 60000}, {"data", game::cloud::toBase64(bytes)}};
    ASSERT_EQ(lptest::call(c, "PUT", "/api/v1/saves/LintParDataCloud", account.token, body.dump()).status, 200);

    // The presses stop at the confirmation and wait for nothing, so each use decides what follows:
    // a kill after one frame the first time, a finished load the second.
    const std::string load =
        "press MainUI/btnOptions\n"
        "press PopupUI/UIPopupOption/GoogleContent/btn_loadCloud\n"
        "press PopupUI/UIPopupYesNo/btn_ok\n";
    // The local gold is planted and proved to survive a restart first; otherwise the 1234 after
    // the interrupted load would prove little. The last kill comes straight after the applied
    // load, with no further frames in which to save.
    const std::string script =
        "network\n"
        "store LintParDataGold \"1234\"\n"
        "kill\n"
        "network\n"
        "expect gold == 1234\n" +
        load +
        "expect active:PopupUI/UIPopupLoading == true\n"
        "frames 1\n"
        "kill\n"
        "network\n"
        "expect gold == 1234\n"
        "expect stars == 0\n"
        "expect store:LintParDataGold == 1234\n" +
        load +
        "network\n"
        "expect gold == 999999\n"
        "kill\n"
        "frames 2\n"
        "expect gold == 999999\n"
        "expect stars == 7\n";
    std::ofstream(dir / "test.lps") << script;
    const std::vector<std::string> args = {LP_GAME_BINARY,
                                           "--seed",
                                           "3",
                                           "--clock",
                                           "2026-03-05T10:00:00",
                                           "--data-dir",
                                           (dir / "data").string(),
                                           "--server",
                                           server.baseUrl(),
                                           "--script",
                                           (dir / "test.lps").string()};
    const pid_t pid = lptest::spawn(args, dir / "out.txt", dir / "err.txt");
    // The limit turns a hung game into a failure: the code is then empty, and the next check stops
    // before it is dereferenced.
    const auto code = lptest::waitFor(pid, 60s);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0) << lptest::readFile(dir / "err.txt");
    // After a failure the folder stays, with the script, the output and the game's data to look
    // into.
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
