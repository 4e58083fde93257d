// Saved games in SQL: a row per saved game naming its current and newest
// version, and a row per kept version with its document.
#include "SqlParts.h"
#include "SqlSupport.h"

namespace lsrv::sql {

namespace {

// Reads the five leading columns, which the three listing queries select in the same order. The
// document and the current flag are left to the caller, as not every query selects what they need.
SaveRecord listed(const SqlRow& row) {
    SaveRecord r;
    r.name = row.at(0).value_or("");
    r.version = toInt(row.at(1));
    r.playedTimeMs = toInt(row.at(2));
    r.description = row.at(3).value_or("");
    r.modifiedAt = toInt(row.at(4));
    return r;
}

// The two numbers part when a conflict goes to the stored document: the losing upload takes the
// next number as last, while current stays where it was.
struct Head {
    std::int64_t current = 0;  // 0: no document yet
    std::int64_t last = 0;
};

// Locks the saved game's row to the end of the transaction, making it when missing.
Head lockHead(SqlSession& s, const SqlEngine& engine, const std::string& accountId, const std::string& name) {
    // Only a row that exists can be locked, so it is made first with both versions 0. For a game
    // already known the insert does nothing, and the select below finds a row either way.
    s.run(
        "INSERT INTO saved_games (account_id, name, current_version, last_version) VALUES ($1, $2, 0, 0) "
        "ON CONFLICT DO NOTHING",
        {accountId, name});
    const auto r = s.run(std::string("SELECT current_version, last_version FROM saved_games WHERE account_id = $1 "
                                     "AND name = $2") +
                             forUpdate(engine),
                         {accountId, name});
    return {toInt(r.rows.at(0).at(0)), toInt(r.rows.at(0).at(1))};
}

// Stores a document as the next version and drops the versions past the kept ones.
std::int64_t addVersion(SqlSession& s, const std::string& accountId, const std::string& name, const Head& head,
                        std::int64_t playedMs, const std::string& description, const std::string& data,
                        std::int64_t now, bool makeCurrent) {
    // Counts on from last and not from current, so that the number of a losing upload is not given
    // out twice. The row lock taken by lockHead keeps two writers from choosing the same number.
    const std::int64_t version = head.last + 1;
    s.run(
        "INSERT INTO saved_game_versions (account_id, name, version, played_ms, description, modified_at, data) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7)",
        {accountId, name, version, playedMs, description, now, data});
    const std::int64_t current = makeCurrent ? version : head.current;
    s.run("UPDATE saved_games SET current_version = $3, last_version = $4 WHERE account_id = $1 AND name = $2",
          {accountId, name, current, version});
    // With 10 versions kept, storing version 15 drops 5 and below. The current version is spared
    // however old it is, because saves and save join on it and would no longer find the game.
    s.run("DELETE FROM saved_game_versions WHERE account_id = $1 AND name = $2 AND version <= $3 AND version <> $4",
          {accountId, name, version - kKeptSaveVersions, current});
    return version;
}

}  // namespace

// A game whose current version is still 0 drops out of the join, since stored versions start at 1.
// The documents are not fetched here; save reads them one at a time.
std::vector<SaveRecord> saves(SqlSession& s, const std::string& accountId) {
    std::vector<SaveRecord> list;
    const auto r = s.run(
        "SELECT v.name, v.version, v.played_ms, v.description, v.modified_at FROM saved_games g "
        "JOIN saved_game_versions v ON v.account_id = g.account_id AND v.name = g.name AND v.version = "
        "g.current_version WHERE g.account_id = $1 ORDER BY g.name",
        {accountId});
    for (const auto& row : r.rows) {
        list.push_back(listed(row));
        list.back().current = true;
    }
    return list;
}

// Gives nothing both for an unknown name and for a game without a stored document.
std::optional<SaveRecord> save(SqlSession& s, const std::string& accountId, const std::string& name) {
    const auto r = s.run(
        "SELECT v.name, v.version, v.played_ms, v.description, v.modified_at, v.data FROM saved_games g "
        "JOIN saved_game_versions v ON v.account_id = g.account_id AND v.name = g.name AND v.version = "
        "g.current_version WHERE g.account_id = $1 AND g.name = $2",
        {accountId, name});
    if (r.rows.empty()) return std::nullopt;
    SaveRecord out = listed(r.rows[0]);
    out.data = r.rows[0].at(5).value_or("");
    out.current = true;
    return out;
}

namespace {

// Reading the current version, judging the conflict and storing the document happen in one
// transaction under the lock of the game's row, so two commits of the same game are judged one
// after the other.
CommitResult commitIn(SqlSession& s, const SqlEngine& engine, const std::string& accountId, const SaveCommit& c,
                      std::int64_t now) {
    return inWrite(s, [&]() -> CommitResult {
        const Head head = lockHead(s, engine, accountId, c.name);
        // The row that lockHead has just made is in the table already, so the count takes only
        // games that have a document. With 100 of those, a new name is refused, while commits to
        // existing games go on.
        if (head.current == 0) {
            const auto n =
                s.run("SELECT COUNT(*) FROM saved_games WHERE account_id = $1 AND current_version > 0", {accountId});
            if (toInt(n.rows.at(0).at(0)) >= kMaxSavesPerAccount) throw CommitResult{CommitOutcome::TooManySaves};
            const auto v = addVersion(s, accountId, c.name, head, c.playedTimeMs, c.description, c.data, now, true);
            return {CommitOutcome::Committed, v, c.playedTimeMs};
        }
        // The current version is spared when old ones are dropped, so this row is there to read.
        const auto cur =
            s.run("SELECT played_ms FROM saved_game_versions WHERE account_id = $1 AND name = $2 AND version = $3",
                  {accountId, c.name, head.current});
        const std::int64_t serverPlayed = toInt(cur.rows.at(0).at(0));
        // A conflict goes to the longer-played document; a tie to the one that arrives.
        const bool wins = c.baseVersion == head.current || c.playedTimeMs >= serverPlayed;
        // A losing document is stored as well, so that restoreSave can bring it back. With version
        // 5 current and newest at 60000 ms, an upload based on 3 with 40000 ms becomes version 6
        // and 5 stays current.
        const auto v = addVersion(s, accountId, c.name, head, c.playedTimeMs, c.description, c.data, now, wins);
        if (wins) return {CommitOutcome::Committed, v, c.playedTimeMs};
        // Names the version that won, not the number under which the upload was stored.
        return {CommitOutcome::KeptServer, head.current, serverPlayed};
    });
}

}  // namespace

CommitResult commitSave(SqlSession& s, const SqlEngine& engine, const std::string& accountId, const SaveCommit& c,
                        std::int64_t now) {
    // A refused commit is thrown out of the transaction, so that it leaves no empty row behind.
    try {
        return commitIn(s, engine, accountId, c, now);
    } catch (const CommitResult& refused) {
        return refused;
    }
}

std::vector<SaveRecord> saveVersions(SqlSession& s, const std::string& accountId) {
    std::vector<SaveRecord> list;
    const auto r = s.run(
        "SELECT v.name, v.version, v.played_ms, v.description, v.modified_at, g.current_version FROM "
        "saved_game_versions v JOIN saved_games g ON g.account_id = v.account_id AND g.name = v.name "
        "WHERE v.account_id = $1 ORDER BY v.name, v.version",
        {accountId});
    for (const auto& row : r.rows) {
        list.push_back(listed(row));
        // Column 5 repeats the game's current version on each of its rows, so at most one row per
        // game is marked.
        list.back().current = list.back().version == toInt(row.at(5));
    }
    return list;
}

// Copies the old version to a new number and makes the copy current, instead of pointing back at
// the old one. Restoring 4 when the newest is 9 stores version 10 with the played time,
// description and document of 4, and the time of the restore.
RestoreOutcome restoreSave(SqlSession& s, const SqlEngine& engine, const std::string& accountId,
                           const std::string& name, std::int64_t version, std::int64_t now) {
    return inWrite(s, [&] {
        // Asked before lockHead, which makes a missing row and would leave an empty saved game
        // behind for an unknown name.
        if (s.run("SELECT 1 FROM saved_games WHERE account_id = $1 AND name = $2", {accountId, name}).rows.empty())
            return RestoreOutcome::NoSuchVersion;
        const Head head = lockHead(s, engine, accountId, name);
        const auto r = s.run(
            "SELECT played_ms, description, data FROM saved_game_versions WHERE account_id = $1 AND name = $2 AND "
            "version = $3",
            {accountId, name, version});
        if (r.rows.empty()) return RestoreOutcome::NoSuchVersion;
        const auto& row = r.rows[0];
        // The old version is already read into r, so it may be dropped by this very call:
        // restoring 3 when the newest is 12 stores 13 and deletes everything up to 3.
        addVersion(s, accountId, name, head, toInt(row.at(0)), row.at(1).value_or(""), row.at(2).value_or(""), now,
                   true);
        return RestoreOutcome::Restored;
    });
}

}  // namespace lsrv::sql
