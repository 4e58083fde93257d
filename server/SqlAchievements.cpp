// Achievement progress in SQL: one row per account and achievement, raised only.
#include "SqlParts.h"
#include "SqlSupport.h"

namespace lsrv::sql {

std::vector<AchievementRecord> achievements(SqlSession& s, const std::string& accountId) {
    std::vector<AchievementRecord> list;
    for (const auto& row :
         s.run("SELECT achievement, progress FROM achievements WHERE account_id = $1 ORDER BY achievement", {accountId})
             .rows)
        list.push_back({row.at(0).value_or(""), toInt(row.at(1))});
    return list;
}

// Returns the progress that stands after the call, which may be higher than the one given: with
// 5000 stored, sending 3000 leaves and returns 5000.
std::int64_t raiseAchievement(SqlSession& s, const std::string& accountId, const std::string& id,
                              std::int64_t progressHundredths) {
    return inWrite(s, [&] {
        // The comparison is made inside the upsert, so a lower value cannot overwrite a higher one
        // stored by another transaction in between.
        s.run(
            "INSERT INTO achievements (account_id, achievement, progress) VALUES ($1, $2, $3) "
            "ON CONFLICT (account_id, achievement) DO UPDATE SET progress = CASE WHEN excluded.progress > "
            "achievements.progress THEN excluded.progress ELSE achievements.progress END",
            {accountId, id, progressHundredths});
        // The upsert has made sure of the row, so the first row can be read without a check.
        const auto r =
            s.run("SELECT progress FROM achievements WHERE account_id = $1 AND achievement = $2", {accountId, id});
        return toInt(r.rows.at(0).at(0));
    });
}

}  // namespace lsrv::sql
