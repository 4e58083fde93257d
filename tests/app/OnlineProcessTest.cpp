// The game binary against the real lintar-server: --server from the command
// line, a script that signs in, reads the news and redeems a coupon, the
// account file kept private with its token out of every log, a bad address
// refused, and a prompt stop while the server keeps silent.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../game/online/StandInServer.h"
#include "../server/ApiTestSupport.h"
#include "../server/ServerProcess.h"
#include "ChildProcess.h"
#include "game/online/AccountFile.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using lptest::readFile;

// Runs the game binary as a child process with a script and a server address, then judges it by
// its exit code, its output and the files it leaves. Everything of one test lies under dir: the
// script, the game's data, the news content and the server's own folder. The tests cover a full
// session with a running server, addresses refused at the start, and a stop by signal during a
// network wait. The folder is kept when a test fails, so its logs can be read.
class OnlineProcess : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lp-online-process-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    // Also writes the script, always to the same test.lps, so an earlier run must have ended
    // before the next call.
    std::vector<std::string> gameArgs(const std::string& server, const std::string& script) {
        std::ofstream(dir / "test.lps") << script;
        return {LP_GAME_BINARY,          "--seed",   "3",    "--clock",  "2026-03-05T10:00:00",      "--data-dir",
                (dir / "data").string(), "--server", server, "--script", (dir / "test.lps").string()};
    }
};

TEST_F(OnlineProcess, PlaysAgainstTheServerGivenOnTheCommandLine) {
    std::ofstream(dir / "content" / "news.txt") << "Kabar dari server";
    const std::string db = "sqlite:" + (dir / "server" / "server.sqlite").string();
    fs::create_directories(dir / "server");
    // The coupon is put into the database before the server starts in the same folder; the script
    // redeems it later.
    ASSERT_EQ(lptest::admin(db, {"coupon", "add", "LEBARAN", "5000"}, dir / "server").exitCode, 0);
    lptest::ServerProcess server(lptest::withQuietServerHour({"--content", (dir / "content").string()}),
                                 dir / "server");
    ASSERT_TRUE(server.running()) << server.errors();

    // Each "network" stands before the expects that need an answer from the server. Gold is
    // compared with >= because the coupon brings 5000 and play may add more.
    const std::string script = R"(network
expect online == 1
expect accountName != ""
press MainUI/btnOnline
expect text:PopupUI/UIPopupOnline/AccountContent/txt_username != ""
press PopupUI/UIPopupOnline/btn_news
network
expect text:PopupUI/UIPopupYesBig/BGContent/txt_content == "Kabar dari server"
press PopupUI/UIPopupYesBig/btn_ok
press PopupUI/UIPopupOnline/btn_kupon
type PopupUI/UIPopupKupon/BGContentInput "LEBARAN"
press PopupUI/UIPopupKupon/btn_ok
network
expect gold >= 5000
expect store:LintParDataKupon == LEBARAN
)";
    // The slash is added on purpose: the account file must hold the address without it.
    const pid_t pid = lptest::spawn(gameArgs(server.baseUrl() + "/", script), dir / "out.txt", dir / "err.txt");
    const auto code = lptest::waitFor(pid, 30s);
    // Empty when the game is still running after 30 s, so this must stop the test before *code is
    // read.
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0) << readFile(dir / "err.txt");

    const fs::path account = game::online::accountFile(dir / "data");
    struct stat st {};
    ASSERT_EQ(::stat(account.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string error;
    const auto a = game::online::readAccount(account, error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->server, server.baseUrl()) << "the address without its trailing slash";
    // An empty token would be found at position 0 and fail here, so the check cannot pass for want
    // of a token.
    for (const fs::path& log : {dir / "data" / "lintarparuvel.log", dir / "err.txt", dir / "out.txt"})
        EXPECT_EQ(readFile(log).find(a->token), std::string::npos) << log;
    EXPECT_EQ(server.output().find(a->token), std::string::npos) << "nor in the server's access log";
}

TEST_F(OnlineProcess, AnAddressThatIsNotAWebAddressIsRefused) {
    // A scheme other than http, no scheme at all, and a space in the host. Each must end with code
    // 2 and a message naming the option.
    for (const char* bad : {"ftp://127.0.0.1", "127.0.0.1:8480", "http://host name"}) {
        const pid_t pid = lptest::spawn(gameArgs(bad, "frames 1\n"), dir / "out.txt", dir / "err.txt");
        EXPECT_EQ(lptest::waitFor(pid), 2) << bad;
        EXPECT_NE(readFile(dir / "err.txt").find("--server"), std::string::npos) << bad;
    }
}

TEST_F(OnlineProcess, StopsAtOnceWhileTheServerKeepsSilent) {
    onlinetest::StandIn silent(true);
    const pid_t pid =
        lptest::spawn(gameArgs(silent.url(), "print scene\nnetwork 100\n"), dir / "out.txt", dir / "err.txt");
    // Started and waiting: the script's first line is printed once the scene runs (a loaded
    // machine can take seconds to load it, and a quit waits for the load to end).
    for (int i = 0; i < 3000 && readFile(dir / "out.txt").find("scene=") == std::string::npos; ++i)
        std::this_thread::sleep_for(10ms);
    // The loop above gives up after 3000 steps of 10 ms, about 30 s, and this reports it.
    ASSERT_NE(readFile(dir / "out.txt").find("scene=MainScene"), std::string::npos) << readFile(dir / "err.txt");
    // Gives the script time to go on from the print to the network command, so that the signal
    // arrives during the wait.
    std::this_thread::sleep_for(300ms);
    const auto began = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    // The limit is longer than the 2 s allowed below, so a slow stop is told apart from a hang.
    const auto code = lptest::waitFor(pid, 5s);
    ASSERT_TRUE(code) << "still running 5 s after SIGTERM";
    EXPECT_EQ(*code, 128 + SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
}

}  // namespace
