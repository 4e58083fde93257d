// Analytics events in SQL: a batch in one transaction, pruned by the time it arrived.
#include "SqlParts.h"
#include "SqlSupport.h"

namespace lsrv::sql {

void addAnalytics(SqlSession& s, const std::string& accountId, const std::vector<AnalyticsEvent>& events,
                  std::int64_t now) {
    inWrite(s, [&] {
        for (const auto& e : events)
            s.run(
                "INSERT INTO analytics_events (account_id, name, param, value, at, received_at) "
                "VALUES ($1, $2, $3, $4, $5, $6)",
                {accountId, e.name, e.param, e.value, e.at, now});
        return true;
    });
}

std::int64_t pruneAnalytics(SqlSession& s, std::int64_t receivedBefore) {
    return s.run("DELETE FROM analytics_events WHERE received_at < $1", {receivedBefore}).changed;
}

std::int64_t analyticsCount(SqlSession& s) {
    return toInt(s.run("SELECT COUNT(*) FROM analytics_events", {}).rows.at(0).at(0));
}

}  // namespace lsrv::sql
