// The gold leaderboard in SQL. A rank is one more than the number of higher
// scores; counting a million index entries is too slow for every request, so
// scores are also counted per bucket (a power of two split in 64 steps, the
// small scores one bucket each): a rank is the sum of the higher buckets plus
// the higher scores within its own bucket.
#include <bit>
#include <map>

#include "SqlParts.h"
#include "SqlSupport.h"

namespace lsrv::sql {

namespace {

// Each power of two of the scores is split in 2^kStepBits buckets.
constexpr int kStepBits = 6;
constexpr std::int64_t kSteps = std::int64_t{1} << kStepBits;

struct Bucket {
    std::int64_t id = 0;
    std::int64_t highest = 0;  // the highest score it holds
};

// Buckets rise with the scores: 0 for 0, then one per score below 64, then 64 per power of two.
Bucket bucketOf(std::int64_t score) {
    if (score <= 0) return {0, 0};
    if (score < kSteps) return {score, score};
    const auto u = static_cast<std::uint64_t>(score);
    const int exponent = std::bit_width(u) - 1;  // kStepBits ... 62
    const int shift = exponent - kStepBits;
    const std::uint64_t top = u >> shift;  // kSteps ... 2 * kSteps - 1
    const std::int64_t id =
        kSteps + static_cast<std::int64_t>(shift) * kSteps + static_cast<std::int64_t>(top - kSteps);
    const std::uint64_t highest = ((top + 1) << shift) - 1;  // at most 2^63 - 1
    return {id, static_cast<std::int64_t>(highest)};
}

void countIn(SqlSession& s, std::int64_t bucket, std::int64_t by) {
    s.run(
        "INSERT INTO leaderboard_gold_buckets (bucket, entries) VALUES ($1, $2) ON CONFLICT (bucket) DO UPDATE "
        "SET entries = leaderboard_gold_buckets.entries + excluded.entries",
        {bucket, by});
}

std::int64_t rankOf(SqlSession& s, std::int64_t score) {
    const Bucket b = bucketOf(score);
    const auto above =
        s.run("SELECT COALESCE(SUM(entries), 0) FROM leaderboard_gold_buckets WHERE bucket > $1", {b.id});
    const auto within =
        s.run("SELECT COUNT(*) FROM leaderboard_gold WHERE score > $1 AND score <= $2", {score, b.highest});
    return 1 + toInt(above.rows.at(0).at(0)) + toInt(within.rows.at(0).at(0));
}

}  // namespace

LeaderboardEntry postGoldScore(SqlSession& s, const SqlEngine& engine, const std::string& accountId, std::int64_t score,
                               std::int64_t now) {
    if (score < 0) score = 0;
    const std::int64_t best = inWrite(s, [&] {
        if (s.run("INSERT INTO leaderboard_gold (account_id, score, updated_at) VALUES ($1, $2, $3) "
                  "ON CONFLICT DO NOTHING",
                  {accountId, score, now})
                .changed > 0) {
            countIn(s, bucketOf(score).id, 1);
            return score;
        }
        const auto r = s.run(
            std::string("SELECT score FROM leaderboard_gold WHERE account_id = $1") + forUpdate(engine), {accountId});
        const std::int64_t old = toInt(r.rows.at(0).at(0));
        if (score <= old) return old;
        s.run("UPDATE leaderboard_gold SET score = $2, updated_at = $3 WHERE account_id = $1", {accountId, score, now});
        // The lower bucket first: every transaction takes the bucket rows in the same order.
        const auto from = bucketOf(old).id, to = bucketOf(score).id;
        if (from != to) {
            countIn(s, from, -1);
            countIn(s, to, 1);
        }
        return score;
    });
    LeaderboardEntry e;
    e.score = best;
    e.rank = rankOf(s, best);
    return e;
}

std::vector<LeaderboardEntry> goldTop(SqlSession& s, int n) {
    const auto r = s.run(
        "SELECT a.display_name, l.score FROM leaderboard_gold l JOIN accounts a ON a.id = l.account_id "
        "ORDER BY l.score DESC, l.updated_at, l.account_id LIMIT $1",
        {std::int64_t{n}});
    std::vector<LeaderboardEntry> top;
    for (const auto& row : r.rows) {
        LeaderboardEntry e;
        e.displayName = row.at(0).value_or("");
        e.score = toInt(row.at(1));
        e.rank = !top.empty() && top.back().score == e.score ? top.back().rank
                                                             : static_cast<std::int64_t>(top.size()) + 1;
        top.push_back(std::move(e));
    }
    return top;
}

std::optional<LeaderboardEntry> goldRankOf(SqlSession& s, const std::string& accountId) {
    const auto r = s.run("SELECT score FROM leaderboard_gold WHERE account_id = $1", {accountId});
    if (r.rows.empty()) return std::nullopt;
    LeaderboardEntry e;
    e.score = toInt(r.rows[0].at(0));
    e.rank = rankOf(s, e.score);
    return e;
}

void recountGoldLeaderboard(SqlSession& s) {
    inWrite(s, [&] {
        std::map<std::int64_t, std::int64_t> counts;
        for (const auto& row : s.run("SELECT score, COUNT(*) FROM leaderboard_gold GROUP BY score", {}).rows)
            counts[bucketOf(toInt(row.at(0))).id] += toInt(row.at(1));
        s.run("DELETE FROM leaderboard_gold_buckets", {});
        for (const auto& [bucket, n] : counts) countIn(s, bucket, n);
        return true;
    });
}

}  // namespace lsrv::sql
