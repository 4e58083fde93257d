// lintar-server's routes, fed whole HTTP requests in memory (no socket): the
// request line, headers and bodies of accounts, names, coupons, saved games,
// the leaderboard, achievements and analytics. "$TOKEN" in the input stands for
// the token of an account made at start. No request may make the server fail
// (5xx), every refusal of a route is a JSON error with a code and a message,
// a committed saved game reads back as what was sent, and what the server
// answers the game's readers take (coupons, boards, hour, date, version).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../ApiWorld.h"
#include "../FuzzCheck.h"
#include "game/online/BoardScreens.h"
#include "game/online/CouponAnswer.h"
#include "game/online/ServerTexts.h"

namespace {

using nlohmann::json;

fuzz::ApiWorld* world = nullptr;

// The body length the headers announce, when they announce one plainly.
std::size_t contentLength(const std::string& headers) {
    constexpr std::string_view kName = "\r\nContent-Length: ";
    const std::size_t at = headers.find(kName);
    if (at == std::string::npos || headers.find("Transfer-Encoding") != std::string::npos) return std::string::npos;
    std::size_t n = 0, i = at + kName.size();
    if (i >= headers.size() || headers[i] < '0' || headers[i] > '9') return std::string::npos;
    for (; i < headers.size() && headers[i] >= '0' && headers[i] <= '9' && n < 100'000'000; ++i)
        n = n * 10 + static_cast<std::size_t>(headers[i] - '0');
    return i < headers.size() && headers[i] != '\r' ? std::string::npos : n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    world = new fuzz::ApiWorld;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string in(fuzz::text(data, size));
    for (std::size_t at; (at = in.find("$TOKEN")) != std::string::npos;) in.replace(at, 6, world->token);

    const auto answer = world->server.serve(in);
    FUZZ_CHECK(answer.status < 500);
    if (answer.status >= 400 && !answer.body.empty()) {
        const json body = json::parse(answer.body, nullptr, false);
        FUZZ_CHECK(body.is_object() && body.contains("error") && body.contains("message"));
    }

    if (answer.status == 200) {
        namespace on = game::online;
        const auto starts = [&](const char* prefix) { return in.rfind(prefix, 0) == 0; };
        const json reply = json::parse(answer.body, nullptr, false);
        if (starts("POST /api/v1/coupons/redeem "))
            FUZZ_CHECK(on::readCouponAnswer(reply).outcome != on::CouponOutcome::Unreadable);
        on::LeaderboardPage page;
        if (starts("GET /api/v1/leaderboard/gold")) FUZZ_CHECK(on::readLeaderboardPage(reply, page));
        std::vector<on::AchievementState> states;
        if (starts("GET /api/v1/achievements ")) FUZZ_CHECK(on::readAchievementStates(reply, states));
        if (starts("GET /LintarParuvel/checkServerTimeHour.php ")) {
            const auto hour = on::parseInteger(answer.body);
            FUZZ_CHECK(hour && *hour >= 0 && *hour <= 23);
        }
        if (starts("GET /LintarParuvel/checkServerTimeDateMonthYear.php "))
            FUZZ_CHECK(on::parseServerDate(answer.body).has_value());
        if (starts("GET /LintarParuvel/latestVersion.txt ")) FUZZ_CHECK(on::parseVersion(answer.body).has_value());
    }

    // A saved game the server committed reads back as the document sent.
    const std::size_t bodyAt = in.find("\r\n\r\n");
    if (answer.status == 200 && in.rfind("PUT /api/v1/saves/", 0) == 0 && bodyAt != std::string::npos &&
        contentLength(in.substr(0, bodyAt)) == in.size() - bodyAt - 4) {
        const std::string path = in.substr(4, in.find(' ', 4) - 4);
        const json reply = json::parse(answer.body, nullptr, false);
        const json sent = json::parse(in.substr(bodyAt + 4), nullptr, false);
        if (reply.value("outcome", "") == "committed" && sent.is_object() &&
            path.find_first_of("?%#") == std::string::npos) {
            const auto read = world->server.serve(world->request("GET", path, ""));
            FUZZ_CHECK(read.status == 200);
            const json got = json::parse(read.body, nullptr, false);
            FUZZ_CHECK(got.is_object() && got.value("data", "") == sent.value("data", "") &&
                       got.value("version", 0) == reply.value("version", -1));
        }
    }
    return 0;
}
