// The public texts of the real server: embedded default, an operator's folder
// read again on change, the compatibility coupon file only when enabled, the
// server's hour and date in UTC+7.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "ServerClock.h"
#include "ServerProcess.h"

namespace {

namespace fs = std::filesystem;

// Starts the real server binary and compares what its public routes return with source files, with
// texts written by the test or with fixed times. The content test changes a file under a running
// server and then restarts it with one more option. The time test first checks the ServerClock
// functions alone, then the same values over HTTP. The command line test runs the binary to its
// end and judges exit codes and captured output. Folders carry the process id, so that parallel
// runs do not share them.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Takes the date and time as UTC: whole days since 1970 in seconds plus the time of day, so 2
// January 1970 01:30 gives 86400 + 5400 = 91800.
std::int64_t unixOf(int y, unsigned m, unsigned d, int hour, int minute) {
    using namespace std::chrono;
    // The variable day hides the chrono type of that name already in its own initialiser, so the
    // type needs its full name here.
    const sys_days day = year_month_day{year{y}, month{m}, std::chrono::day{d}};
    return duration_cast<seconds>(day.time_since_epoch()).count() + hour * 3600 + minute * 60;
}

std::int64_t nowUnix() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// A failed ASSERT leaves only this helper, not the calling test. The first one must come before
// the result is dereferenced, as a request without an answer holds no response.
void expectJsonError(const httplib::Result& r, int status, const std::string& code) {
    ASSERT_TRUE(r) << "no answer";
    EXPECT_EQ(r->status, status);
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    // With exceptions off, a body that is not JSON gives a discarded value, which fails the object
    // check below as a normal test failure.
    const auto j = nlohmann::json::parse(r->body, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r->body;
    EXPECT_EQ(j.value("error", ""), code) << r->body;
    EXPECT_FALSE(j.value("message", "").empty()) << r->body;
}

TEST(PublicTexts, EmbeddedDefaultServesTheGamesTexts) {
    lptest::ServerProcess server;
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    auto version = c.Get("/LintarParuvel/latestVersion.txt");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->status, 200);
    EXPECT_EQ(version->body, LP_VERSION);
    EXPECT_EQ(version->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    // The expected texts come from the source assets, so an embedded copy that differs from them
    // in a single byte fails.
    const fs::path texts = fs::path(LP_SERVER_TEST_ASSETS) / "Texts";
    auto id = c.Get("/LintarParuvel/dataKomentarFansID.txt");
    auto en = c.Get("/LintarParuvel/dataKomentarFansEN.txt");
    ASSERT_TRUE(id && en);
    EXPECT_EQ(id->body, readFile(texts / "KomentarID.txt"));
    EXPECT_EQ(en->body, readFile(texts / "KomentarEN.txt"));
    auto news = c.Get("/LintarParuvel/news.txt");
    ASSERT_TRUE(news);
    EXPECT_EQ(news->status, 200);
    EXPECT_NE(news->body.find("Lintar Paruvel"), std::string::npos);
    auto health = c.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, "ok");
    expectJsonError(c.Get("/LintarParuvel/activeCoupon.txt"), 404, "not_found");
    expectJsonError(c.Get("/LintarParuvel/../etc/passwd"), 404, "not_found");
    expectJsonError(c.Get("/nothing-here"), 404, "not_found");
    EXPECT_EQ(server.stop(), 0) << "SIGTERM is a clean stop";
}

TEST(PublicTexts, ContentFolderIsReadAgainWhenAFileChanges) {
    const fs::path content = fs::temp_directory_path() / ("lp-content-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would bring old files into the test.
    fs::remove_all(content);
    fs::create_directories(content);
    // The temporary stream closes at the end of the statement, so the text is complete on disk
    // before the server starts.
    std::ofstream(content / "news.txt") << "Berita pertama";
    std::ofstream(content / "activeCoupon.txt") << "LEBARAN;5000";
    lptest::ServerProcess server({"--content", content.string()});
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    auto first = c.Get("/LintarParuvel/news.txt");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, "Berita pertama");
    // Grows the file from 14 to 27 bytes, so the change shows in its size even if both writes get
    // the same time stamp.
    std::ofstream(content / "news.txt") << "Berita kedua, lebih panjang";
    auto second = c.Get("/LintarParuvel/news.txt");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->body, "Berita kedua, lebih panjang");
    // Not in the folder: a 404, never the embedded default.
    expectJsonError(c.Get("/LintarParuvel/latestVersion.txt"), 404, "not_found");
    // The coupon file is public: only an operator who asks for it gets it served.
    auto coupon = c.Get("/LintarParuvel/activeCoupon.txt");
    ASSERT_TRUE(coupon);
    EXPECT_EQ(coupon->status, 404);
    // The refusal must not mention the coupon code either.
    EXPECT_EQ(coupon->body.find("LEBARAN"), std::string::npos);
    server.stop();
    ASSERT_TRUE(server.start({"--content", content.string(), "--serve-active-coupon"})) << server.errors();
    // Host and port are asked for again, as they belong to the newly started process.
    httplib::Client c2(server.host(), server.port());
    coupon = c2.Get("/LintarParuvel/activeCoupon.txt");
    ASSERT_TRUE(coupon);
    EXPECT_EQ(coupon->status, 200);
    EXPECT_EQ(coupon->body, "LEBARAN;5000");
    server.stop();
    fs::remove_all(content);
}

TEST(PublicTexts, HourAndDateAreTheServersInUtcPlus7) {
    struct Case {
        std::int64_t at;
        const char* hour;
        const char* date;
    };
    const Case cases[] = {
        {unixOf(2026, 12, 24, 10, 30), "17", "24;12;2026"},  // 17:30 in UTC+7
        {unixOf(2026, 12, 31, 17, 20), "0", "1;1;2027"},     // 00:20 of the next day in UTC+7
        {unixOf(2027, 3, 5, 16, 59), "23", "5;3;2027"},
    };
    // 17:20 UTC plus seven hours is 00:20, which moves day, month and year at once; 16:59 becomes
    // 23:59, the last minute before the date changes. Hours, days and months have no leading zero.
    for (const auto& k : cases) {
        EXPECT_EQ(lsrv::ServerClock::hourText(k.at), k.hour);
        EXPECT_EQ(lsrv::ServerClock::dateText(k.at), k.date);
    }
    // The real binary with its clock moved to the first case.
    lptest::ServerProcess server({"--clock-offset", std::to_string(cases[0].at - nowUnix())});
    // The offset puts the server at 17:30 local time, which leaves half an hour before the
    // expected hour would change.
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    auto hour = c.Get("/LintarParuvel/checkServerTimeHour.php");
    auto date = c.Get("/LintarParuvel/checkServerTimeDateMonthYear.php");
    ASSERT_TRUE(hour && date);
    EXPECT_EQ(hour->body, "17");
    EXPECT_EQ(date->body, "24;12;2026");
}

TEST(ServerCommandLine, HelpVersionAndBadArguments) {
    const fs::path dir = fs::temp_directory_path() / ("lp-server-cli-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Waits for the process to end and returns its exit code. Runs share the files out and err, so
    // output has to be read before the next call.
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), LP_SERVER_BINARY);
        const pid_t pid = lptest::spawn(args, dir / "out", dir / "err");
        return lptest::waitFor(pid);
    };
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(readFile(dir / "out").find("--content"), std::string::npos);
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(readFile(dir / "out"), std::string("lintar-server ") + LP_VERSION + "\n");
    // Port 70000 is above the highest TCP port, 65535; bad arguments are expected to end with code
    // 2.
    EXPECT_EQ(run({"--port", "70000"}), 2);
    EXPECT_EQ(run({"--content", (dir / "missing").string(), "--port", "0"}), 2);
    EXPECT_NE(readFile(dir / "err").find("does not exist"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
