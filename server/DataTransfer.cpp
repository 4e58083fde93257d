/*
 * Copies the rows of a fixed list of tables out of one storage as JSON lines and back into
 * another. Both directions walk the same table list, which also fixes the column order, because a
 * row is written as a bare array whose values are known by position alone. The export reads
 * everything in one transaction and closes with a row count; the import checks the header, that
 * the storage is empty, each row and that count, and stops at the first mismatch by throwing
 * StorageError.
 */
#include "DataTransfer.h"

#include <istream>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "SqlSupport.h"
#include "Storage.h"

namespace lsrv {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "lintar-server-export";
// A line longer than this is not one of ours (the largest row is a saved game of 64 KiB
// escaped as JSON); reading stops there instead of filling memory.
constexpr std::size_t kMaxLine = 1 << 20;

enum class Kind { Text, Int };

struct Column {
    const char* name;
    Kind kind;
};

struct Table {
    const char* name;
    std::vector<Column> columns;
};

// Every table of the schema with its columns; the storage test checks it against the schema.
const std::vector<Table>& tables() {
    constexpr Kind T = Kind::Text, I = Kind::Int;
    // Reordering the columns of a table without a new schema version would make older files load
    // values into the wrong columns, or fail where the kinds differ.
    static const std::vector<Table> list = {
        {"accounts", {{"id", T}, {"display_name", T}, {"token_hash", T}, {"created_at", I}}},
        {"account_roles", {{"account_id", T}, {"role", T}}},
        {"coupons",
         {{"code", T},
          {"prize", I},
          {"last_day", T},
          {"max_redemptions", I},
          {"redeemed", I},
          {"ended", I},
          {"created_at", I}}},
        {"coupon_redemptions", {{"account_id", T}, {"code", T}, {"prize", I}, {"redeemed_at", I}}},
        {"saved_games", {{"account_id", T}, {"name", T}, {"current_version", I}, {"last_version", I}}},
        {"saved_game_versions",
         {{"account_id", T},
          {"name", T},
          {"version", I},
          {"played_ms", I},
          {"description", T},
          {"modified_at", I},
          {"data", T}}},
        {"leaderboard_gold", {{"account_id", T}, {"score", I}, {"updated_at", I}}},
        {"leaderboard_gold_buckets", {{"bucket", I}, {"entries", I}}},
        {"achievements", {{"account_id", T}, {"achievement", T}, {"progress", I}}},
        {"analytics_events",
         {{"account_id", T}, {"name", T}, {"param", T}, {"value", I}, {"at", I}, {"received_at", I}}},
    };
    return list;
}

std::string columnList(const Table& t) {
    std::string s;
    for (const auto& c : t.columns) s += (s.empty() ? "" : ", ") + std::string(c.name);
    return s;
}

// A text field of a line; "" when it is absent or not a text (value() would throw for another kind).
std::string textField(const json& j, const char* name) {
    const auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Marked noreturn because callers go on to use what they have just checked, such as the table
// pointer, with no else branch.
[[noreturn]] void bad(std::int64_t line, const std::string& why) {
    throw StorageError(
        fmt::format("the export file is not one lintar-server can load (line {}): {}; nothing was "
                    "imported",
                    line, why));
}

// False means that the stream has ended with nothing left, or that the line has outgrown kMaxLine.
// A last line without a newline still counts, and an empty line returns true with empty text,
// which the import refuses.
bool readLine(std::istream& in, std::string& line) {
    line.clear();
    char c;
    while (in.get(c)) {
        if (c == '\n') return true;
        if (line.size() >= kMaxLine) return false;
        line += c;
    }
    return !line.empty();
}

}  // namespace

std::vector<std::string> transferredTables() {
    std::vector<std::string> names;
    for (const auto& t : tables()) names.emplace_back(t.name);
    return names;
}

std::int64_t exportStorage(SqlEngine& engine, int schemaVersion, std::ostream& out) {
    std::int64_t rows = 0;
    engine.withSession([&](SqlSession& s) {
        // One read transaction, so the file is one moment of a running server's storage.
        s.run(std::string_view(engine.name()) == "postgresql"
                  ? "BEGIN TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"
                  : "BEGIN",
              {});
        // A failure anywhere below, the COMMIT included, goes through the rollback before it
        // leaves the session callback.
        try {
            out << json{{"format", kFormat}, {"schema", schemaVersion}, {"engine", engine.name()}}.dump() << "\n";
            for (const auto& t : tables()) {
                std::string order;
                // Sorts by every column, named by position: three columns give "1, 2, 3". Equal
                // contents therefore come out in a repeatable order on one engine.
                for (std::size_t i = 1; i <= t.columns.size(); ++i) order += (i > 1 ? ", " : "") + std::to_string(i);
                const auto r = s.run(fmt::format("SELECT {} FROM {} ORDER BY {}", columnList(t), t.name, order), {});
                for (const auto& row : r.rows) {
                    json values = json::array();
                    for (std::size_t i = 0; i < t.columns.size(); ++i) {
                        const auto& v = row.at(i);
                        // A missing value becomes JSON null, which keeps it apart from an empty
                        // text when it is loaded again.
                        if (!v) values.push_back(nullptr);
                        else if (t.columns[i].kind == Kind::Int) values.push_back(sql::toInt(v));
                        else values.push_back(*v);
                    }
                    out << json{{"table", t.name}, {"row", std::move(values)}}.dump() << "\n";
                    ++rows;
                }
            }
            out << json{{"end", true}, {"rows", rows}}.dump() << "\n";
            s.run("COMMIT", {});
        } catch (...) {
            // A rollback that fails with StorageError is ignored, so the caller gets the first
            // error, the one that explains the failure.
            try {
                s.run("ROLLBACK", {});
            } catch (const StorageError&) {}
            throw;
        }
    });
    // Stream writes do not throw by default but set a failure state; flushing first brings out
    // errors still held back by the buffer, such as a full disk.
    out.flush();
    if (!out) throw StorageError("the export file could not be written");
    return rows;
}

std::int64_t importStorage(SqlEngine& engine, int schemaVersion, std::istream& in) {
    std::string line;
    std::int64_t lineNo = 1;
    if (!readLine(in, line)) bad(lineNo, "it is empty");
    // With exceptions off, text that is not JSON gives a discarded value, for which is_object() is
    // false.
    const json head = json::parse(line, nullptr, false);
    if (!head.is_object() || textField(head, "format") != kFormat) bad(lineNo, "it has no export header");
    // Rows carry no column names, so only an equal schema version tells that the positions mean
    // the same.
    if (!head.contains("schema") || !head["schema"].is_number_integer() || head["schema"].get<int>() != schemaVersion)
        throw StorageError(
            fmt::format("the export file is of schema version {}, this storage of {}: export and import "
                        "with the same lintar-server; nothing was imported",
                        head.contains("schema") ? head["schema"].dump() : "none", schemaVersion));

    std::int64_t rows = 0;
    engine.withSession([&](SqlSession& s) {
        sql::inWrite(s, [&] {
            // One row in one table is enough to refuse. The check runs inside the same write
            // callback as the inserts.
            for (const auto& t : tables())
                if (!s.run(fmt::format("SELECT 1 FROM {} LIMIT 1", t.name), {}).rows.empty())
                    throw StorageError(
                        fmt::format("the storage already holds data (table {}): import only into a new, "
                                    "empty storage; nothing was imported",
                                    t.name));
            bool ended = false;
            while (readLine(in, line)) {
                ++lineNo;
                if (ended) bad(lineNo, "there is more after its end line");
                const json j = json::parse(line, nullptr, false);
                if (!j.is_object()) bad(lineNo, "it is not a JSON object");
                if (j.contains("end")) {
                    // The count leaves out the header and the end line: a file of five lines must
                    // say 3 here.
                    if (!j.contains("rows") || !j["rows"].is_number_integer() || j["rows"].get<std::int64_t>() != rows)
                        bad(lineNo, "its row count does not match its rows");
                    ended = true;
                    continue;
                }
                const auto name = textField(j, "table");
                const Table* t = nullptr;
                for (const auto& candidate : tables())
                    if (name == candidate.name) t = &candidate;
                if (!t) bad(lineNo, "no table \"" + name + "\"");
                const auto it = j.find("row");
                if (it == j.end() || !it->is_array() || it->size() != t->columns.size())
                    bad(lineNo, "a row of " + name + " needs " + std::to_string(t->columns.size()) + " values");
                // Only the values come from the file, as numbered parameters; the table and column
                // names in the statement come from the list above. Three columns give the marks
                // "$1, $2, $3".
                std::vector<SqlParam> params;
                std::string marks;
                for (std::size_t i = 0; i < t->columns.size(); ++i) {
                    const auto& v = (*it)[i];
                    if (v.is_null()) params.emplace_back(nullptr);
                    else if (t->columns[i].kind == Kind::Int && v.is_number_integer())
                        params.emplace_back(v.get<std::int64_t>());
                    else if (t->columns[i].kind == Kind::Text && v.is_string())
                        params.emplace_back(v.get<std::string>());
                    else bad(lineNo, fmt::format("{}.{} has a value of the wrong kind", name, t->columns[i].name));
                    marks += (i ? ", $" : "$") + std::to_string(i + 1);
                }
                s.run(fmt::format("INSERT INTO {} ({}) VALUES ({})", t->name, columnList(*t), marks), params);
                ++rows;
            }
            // Without an end line the rows seen may be only the first part of the file, so this
            // throws before the callback can return normally.
            if (!ended) bad(lineNo, "it ends before its end line (a cut file?)");
            return true;
        });
    });
    return rows;
}

}  // namespace lsrv
