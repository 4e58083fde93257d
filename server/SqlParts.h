#pragma once
// The SQL of the storage's parts beyond accounts and coupons, each on a session
// lent by the engine: saved games, the gold leaderboard, achievements, analytics.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SqlEngine.h"
#include "Storage.h"

namespace lsrv::sql {

// Versions kept per saved game, the current one included.
inline constexpr std::int64_t kKeptSaveVersions = 10;
// Saved games per account: the game uses one; this bounds what a client can pile up.
inline constexpr std::int64_t kMaxSavesPerAccount = 100;

std::vector<SaveRecord> saves(SqlSession& s, const std::string& accountId);
std::optional<SaveRecord> save(SqlSession& s, const std::string& accountId, const std::string& name);
CommitResult commitSave(SqlSession& s, const SqlEngine& engine, const std::string& accountId, const SaveCommit& c,
                        std::int64_t now);
std::vector<SaveRecord> saveVersions(SqlSession& s, const std::string& accountId);
RestoreOutcome restoreSave(SqlSession& s, const SqlEngine& engine, const std::string& accountId,
                           const std::string& name, std::int64_t version, std::int64_t now);

LeaderboardEntry postGoldScore(SqlSession& s, const SqlEngine& engine, const std::string& accountId, std::int64_t score,
                               std::int64_t now);
std::vector<LeaderboardEntry> goldTop(SqlSession& s, int n);
std::optional<LeaderboardEntry> goldRankOf(SqlSession& s, const std::string& accountId);
void recountGoldLeaderboard(SqlSession& s);

std::vector<AchievementRecord> achievements(SqlSession& s, const std::string& accountId);
std::int64_t raiseAchievement(SqlSession& s, const std::string& accountId, const std::string& id,
                              std::int64_t progressHundredths);

void addAnalytics(SqlSession& s, const std::string& accountId, const std::vector<AnalyticsEvent>& events,
                  std::int64_t now);
std::int64_t pruneAnalytics(SqlSession& s, std::int64_t receivedBefore);
std::int64_t analyticsCount(SqlSession& s);

}  // namespace lsrv::sql
