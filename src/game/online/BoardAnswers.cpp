// The server's answers the two screens show, read without trusting any of them.
#include <cmath>
#include <cstdint>
#include <iterator>

#include "game/online/BoardScreens.h"
#include "platform/GameService.h"

namespace game::online {

namespace {

// The eight achievement slots the screen shows.
constexpr std::size_t kAchievementRows = std::size(platform::achievements::kBySlot);

// Leaves out untouched on failure. A missing field fails, and so does a number written with a
// fraction: 3.0 is a float to the JSON library, not an integer.
bool readInt(const nlohmann::json& j, const char* name, std::int64_t& out) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer()) return false;
    // The JSON library keeps a parsed non-negative integer as unsigned, so 9223372036854775808
    // would turn negative in the conversion below without this test.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
    out = it->get<std::int64_t>();
    return true;
}

}  // namespace

// Use out only after true: it is cleared first, but a refusal halfway leaves the entries read so
// far in it.
bool readLeaderboardPage(const nlohmann::json& body, LeaderboardPage& out) {
    out = {};
    if (!body.is_object()) return false;
    auto top = body.find("top");
    if (top == body.end() || !top->is_array()) return false;
    for (const auto& e : *top) {
        LeaderboardEntry entry;
        if (!e.is_object() || !readInt(e, "rank", entry.rank) || !readInt(e, "score", entry.score) || entry.rank < 1)
            return false;
        auto name = e.find("displayName");
        if (name == e.end() || !name->is_string()) return false;
        entry.displayName = name->get<std::string>();
        // Entries past the tenth are still checked but not kept, so a malformed eleventh one
        // refuses the whole page.
        if (out.top.size() < static_cast<std::size_t>(kLeaderboardRows)) out.top.push_back(std::move(entry));
    }
    auto me = body.find("me");
    // A player without a score is a valid page: posted stays false and both numbers stay 0.
    if (me == body.end() || me->is_null()) return true;
    if (!me->is_object() || !readInt(*me, "rank", out.myRank) || !readInt(*me, "score", out.myScore) || out.myRank < 1)
        return false;
    out.posted = true;
    return true;
}

bool readAchievementStates(const nlohmann::json& body, std::vector<AchievementState>& out) {
    // Slots the answer does not mention keep this start value, 0 and locked.
    out.assign(kAchievementRows, {});
    if (!body.is_object()) return false;
    auto list = body.find("achievements");
    if (list == body.end() || !list->is_array()) return false;
    for (const auto& a : *list) {
        if (!a.is_object()) return false;
        auto id = a.find("id"), progress = a.find("progress"), unlocked = a.find("unlocked");
        if (id == a.end() || !id->is_string() || progress == a.end() || !progress->is_number() || unlocked == a.end() ||
            !unlocked->is_boolean())
            return false;
        const double p = progress->get<double>();
        if (!std::isfinite(p) || p < 0 || p > 100) return false;
        // An id that matches no slot is ignored, and if one id comes twice the later entry wins.
        for (std::size_t slot = 0; slot < kAchievementRows; ++slot)
            if (*id == platform::achievements::kBySlot[slot]) out[slot] = {p, unlocked->get<bool>()};
    }
    return true;
}

}  // namespace game::online
