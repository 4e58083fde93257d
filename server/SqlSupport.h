#pragma once
// Helpers of the SQL storage shared by its parts: number columns, write
// transactions, and the row locks each engine takes.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "SqlEngine.h"
#include "Storage.h"

namespace lsrv::sql {

inline std::int64_t toInt(const std::optional<std::string>& s) {
    std::int64_t v = 0;
    if (!s) return 0;
    const auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
    if (ec != std::errc() || p != s->data() + s->size()) throw StorageError("unexpected number in storage: " + *s);
    return v;
}

// Runs fn in a write transaction: committed when it returns, rolled back when it throws.
template <class F>
auto inWrite(SqlSession& s, F&& fn) {
    s.beginWrite();
    try {
        auto r = fn();
        s.run("COMMIT", {});
        return r;
    } catch (...) {
        try {
            s.run("ROLLBACK", {});
        } catch (const StorageError&) {}
        throw;
    }
}

// What a SELECT adds to lock its rows to the end of the transaction: SQLite's write
// transaction holds the whole file already.
inline const char* forUpdate(const SqlEngine& engine) {
    return std::string_view(engine.name()) == "postgresql" ? " FOR UPDATE" : "";
}

}  // namespace lsrv::sql
