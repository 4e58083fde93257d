// The game's readers of its server's JSON answers: the coupon answer, the
// leaderboard page and the achievements. A prize is paid only when the answer
// names one in range, and what the server writes for a redemption reads as the
// prize it wrote; what the screens take is what they can show.
#include <cmath>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "../FuzzCheck.h"
#include "game/online/BoardScreens.h"
#include "game/online/CouponAnswer.h"

namespace on = game::online;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json body = nlohmann::json::parse(fuzz::text(data, size), nullptr, false);
    const on::CouponAnswer answer = on::readCouponAnswer(body);
    if (answer.outcome == on::CouponOutcome::Redeemed) {
        FUZZ_CHECK(answer.prize >= 1 && answer.prize <= on::kMaxCouponPrize);
        FUZZ_CHECK(body.at("outcome") == "redeemed" && body.at("prize") == answer.prize);
    } else {
        FUZZ_CHECK(answer.prize == 0);
    }

    game::online::LeaderboardPage page;
    if (game::online::readLeaderboardPage(body, page)) {
        FUZZ_CHECK(page.top.size() <= static_cast<std::size_t>(game::online::kLeaderboardRows));
        for (const auto& e : page.top) FUZZ_CHECK(e.rank >= 1);
        FUZZ_CHECK(!page.posted || page.myRank >= 1);
    }
    std::vector<game::online::AchievementState> states;
    game::online::readAchievementStates(body, states);
    FUZZ_CHECK(states.size() == 8);
    for (const auto& a : states) FUZZ_CHECK(std::isfinite(a.progress) && a.progress >= 0 && a.progress <= 100);

    std::int64_t prize = 0;
    std::memcpy(&prize, data, std::min(size, sizeof prize));
    const auto written = on::readCouponAnswer({{"outcome", "redeemed"}, {"prize", prize}});
    const bool inRange = prize >= 1 && prize <= on::kMaxCouponPrize;
    FUZZ_CHECK((written.outcome == on::CouponOutcome::Redeemed) == inRange);
    if (inRange) FUZZ_CHECK(written.prize == prize);
    return 0;
}
