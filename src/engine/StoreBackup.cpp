/*
 * Writes, lists, rotates and inspects copies of an SQLite store. A file's name is its only record:
 * stamp and the padded sequence write it, parseName reads it back, and files whose names do not
 * parse are left out of the listing. Making a backup lists the folder to choose the next sequence,
 * copies the database, then prunes, so the rotation runs only after a successful copy. Source
 * files are opened read-only through a file URI, and failures come back as a message or an empty
 * result.
 */
#include "engine/StoreBackup.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <set>
#include <system_error>

#include "engine/Clock.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Dividing local ticks by this gives the day number that prune compares.
constexpr std::int64_t kTicksPerDay = 86'400 * Clock::kTicksPerSecond;
constexpr const char* kPrefix = "backup-";
constexpr const char* kSuffix = ".sqlite";
constexpr int kSequenceDigits = 6;
// A source locked by a writer is tried again for about half a second.
constexpr int kCopyTries = 100;
constexpr int kCopyRetryMs = 5;

// Fixed width, such as 20260305-100000: parseName finds the date and time by counting 8 and 6
// characters.
std::string stamp(std::int64_t ticks) {
    const DateTime d = Clock::fromTicks(ticks);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return buf;
}

// Checked before std::stoi and std::stoull, which would accept a sign or leading blanks and throw
// on text without digits.
bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "backup-000012-20260305-100000.sqlite" → entry; nullopt for any other name.
std::optional<BackupEntry> parseName(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::string prefix = kPrefix, suffix = kSuffix;
    // The size test comes first and is strict, so prefix and suffix cannot overlap and at least
    // one character lies between them.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string body = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // <sequence>-<YYYYMMDD>-<HHMMSS>
    const auto first = body.find('-');
    // For "000012-20260305-100000" first is 6, the size must be 6 + 1 + 8 + 1 + 6 = 22, and the
    // second dash sits at 6 + 9 = 15.
    if (first == std::string::npos || body.size() != first + 1 + 8 + 1 + 6 || body[first + 9] != '-')
        return std::nullopt;
    const std::string seq = body.substr(0, first), date = body.substr(first + 1, 8), time = body.substr(first + 10, 6);
    // At most 18 digits keeps the sequence well inside 64 bits, so std::stoull cannot go out of
    // range and adding 1 in make cannot overflow.
    if (!allDigits(seq) || seq.size() > 18 || !allDigits(date) || !allDigits(time)) return std::nullopt;
    DateTime d;
    d.year = std::stoi(date.substr(0, 4));
    d.month = std::stoi(date.substr(4, 2));
    d.day = std::stoi(date.substr(6, 2));
    d.hour = std::stoi(time.substr(0, 2));
    d.minute = std::stoi(time.substr(2, 2));
    d.second = std::stoi(time.substr(4, 2));
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minute > 59 ||
        d.second > 59)
        return std::nullopt;
    BackupEntry e;
    e.file = file;
    e.sequence = std::stoull(seq);
    e.localTicks = Clock::toTicks(d);
    return e;
}

// Opens a file read-only; null (problem set) on failure.
sqlite3* openReadOnly(const fs::path& file, std::string& problem) {
    sqlite3* db = nullptr;
    const std::string uri = sqliteFileUri(file, "mode=ro");
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // SQLite usually hands out a handle even when opening fails. It carries the message, so the
    // text is copied first, and it still has to be closed.
    if (rc != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A read that meets a lock waits up to 250 ms before it reports busy.
    sqlite3_busy_timeout(db, 250);
    return db;
}

// Best effort: the error code is ignored, and a file that does not exist is no error to
// fs::remove.
void removeWithSides(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* side : {"-wal", "-shm", "-journal"}) fs::remove(file.string() + side, ec);
}

}  // namespace

// The main file moves first. If that fails, the side files stay where they are and the store
// remains whole under its old name.
fs::path moveStoreAside(const fs::path& file, const std::string& tag, std::string& error) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &tm);
    const std::string base = file.string() + "." + tag + "-" + when;
    fs::path target = base;
    std::error_code ec;
    // Names carry whole seconds, so a second move with the same tag in one second gets "-2", the
    // next "-3".
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // SQLite finds the WAL by the database's name, so it must follow the rename: it may hold
    // commits not yet in the main file, and left behind it would sit beside a new store of the old
    // name.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
    }
    return target;
}

// Works byte by byte, so a space becomes %20 and each byte of a UTF-8 character gets its own
// escape. A bare '?' or '#' would end the path early.
std::string sqliteFileUri(const fs::path& file, const std::string& query) {
    const std::string path = fs::absolute(file).string();
    std::string out = "file:";
    // Unsigned, because std::isalnum is undefined for negative values and %02X needs 0 to 255.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    if (!query.empty()) out += "?" + query;
    return out;
}

std::string BackupEntry::when() const {
    const DateTime d = Clock::fromTicks(localTicks);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return buf;
}

// A missing or unreadable folder ends the loop through ec and gives an empty list, which make
// takes as a first backup.
std::vector<BackupEntry> StoreBackups::list() const {
    std::vector<BackupEntry> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (auto e = parseName(it->path())) out.push_back(std::move(*e));
    // Equal sequences fall back to the file name, since directory order is unspecified and prune
    // depends on position.
    std::sort(out.begin(), out.end(), [](const BackupEntry& a, const BackupEntry& b) {
        return a.sequence != b.sequence ? a.sequence > b.sequence : a.file > b.file;
    });
    return out;
}

std::optional<BackupEntry> StoreBackups::make(const fs::path& source, std::int64_t localTicks,
                                              std::string& error) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        error = "cannot create the folder " + folder_.string() + ": " + ec.message();
        return std::nullopt;
    }
    const auto existing = list();
    // prune keeps the highest sequence, so numbers freed by older copies are not handed out again.
    const std::uint64_t sequence = existing.empty() ? 1 : existing.front().sequence + 1;
    std::string seq = std::to_string(sequence);
    // 12 becomes "000012". Longer numbers stay as they are, and list still orders them rightly
    // because it compares numbers, not text.
    if (seq.size() < kSequenceDigits) seq.insert(0, kSequenceDigits - seq.size(), '0');
    BackupEntry e;
    e.file = folder_ / (kPrefix + seq + "-" + stamp(localTicks) + kSuffix);
    e.sequence = sequence;
    e.localTicks = localTicks - localTicks % Clock::kTicksPerSecond;  // as the name says it
    if (!copyDatabase(source, e.file, error)) return std::nullopt;
    prune(localTicks);
    return e;
}

// Builds the full set to keep before removing anything. It also deletes temporary files, so it
// must not run while a copy into this folder is under way; make calls it after its own copy is
// renamed.
void StoreBackups::prune(std::int64_t todayLocalTicks) const {
    const auto all = list();
    const std::int64_t today = todayLocalTicks / kTicksPerDay;
    std::set<fs::path> keep;
    std::set<std::int64_t> daysKept;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::int64_t day = all[i].localTicks / kTicksPerDay;
        // The two rules add up. With today as day 100, days 94 to 100 each keep their newest copy;
        // one dated day 101 stays only if it is among the latest.
        if (i < kKeepLatest) keep.insert(all[i].file);
        // all is newest first: the first copy met of a day is that day's newest.
        if (day <= today && day > today - kKeepDays && daysKept.insert(day).second) keep.insert(all[i].file);
    }
    for (const auto& e : all)
        if (!keep.count(e.file)) removeWithSides(e.file);
    // Temporary files of copies that never finished (a kill in the middle).
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0)
            removeWithSides(it->path());
    }
}

// Opening reads little of the file, so one that is no database usually shows up at the first
// query. The table is looked for only once integrity has passed.
bool StoreBackups::check(const fs::path& file, std::string& problem) {
    sqlite3* db = openReadOnly(file, problem);
    if (!db) return false;
    std::string result;
    bool hasTable = false;
    // Runs one statement to its end. Resetting rc after each row keeps the loop going, SQLITE_DONE
    // ends it, and a failed prepare skips it; finalizing a null statement does nothing.
    auto run = [&](const char* sql, auto&& onRow) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            onRow(st);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE && rc != SQLITE_OK) problem = sqlite3_errmsg(db);
        return rc == SQLITE_DONE || rc == SQLITE_OK;
    };
    bool ok = run("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        // A sound database gives the single row "ok"; otherwise the first problem listed is enough
        // for the message.
        if (result.empty()) result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    if (ok && result != "ok") {
        problem = "failed its integrity check (" + result + ")";
        ok = false;
    }
    if (ok) {
        ok = run("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                 [&](sqlite3_stmt* s) { hasTable = sqlite3_column_int(s, 0) == 1; });
        if (ok && !hasTable) {
            problem = "holds no prefs table";
            ok = false;
        }
    }
    sqlite3_close_v2(db);
    return ok;
}

bool StoreBackups::copyDatabase(const fs::path& from, const fs::path& to, std::string& error) {
    // Beside the target, so the rename stays within one file system, and with a leading dot, so
    // parseName rejects it.
    const fs::path tmp = to.parent_path() / ("." + to.filename().string() + ".tmp");
    removeWithSides(tmp);
    sqlite3* src = openReadOnly(from, error);
    if (!src) {
        error = "cannot open " + from.string() + ": " + error;
        return false;
    }
    sqlite3* dst = nullptr;
    bool ok = sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    // The copy is checked before any use, and is only renamed into place once
    // complete, so its own writes need neither a journal nor a sync.
    ok = ok &&
         sqlite3_exec(dst, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        ok = b != nullptr;
        if (b) {
            // Each step asks for all remaining pages at once. Busy and locked are the two results
            // worth repeating; any other error ends the loop and fails the copy.
            int rc;
            for (int tries = 0;
                 ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < kCopyTries;
                 ++tries)
                sqlite3_sleep(kCopyRetryMs);
            ok = rc == SQLITE_DONE;
            // The backup must be finished before either connection closes, and before dst is used
            // for the next statement.
            sqlite3_backup_finish(b);
        }
    }
    // A copy of a WAL store says "WAL" in its header; a plain file needs no side files to be read.
    ok = ok && sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        error = std::string("copying ") + from.string() +
                " failed: " + (dst ? sqlite3_errmsg(dst) : "cannot create " + tmp.string());
    // Both handles close only after the message is built, since its text belongs to dst, and
    // before the rename, so the file is complete when it gets its final name.
    sqlite3_close_v2(dst);
    sqlite3_close_v2(src);
    std::error_code ec;
    if (ok) {
        fs::rename(tmp, to, ec);
        if (ec) {
            error = "cannot rename " + tmp.string() + " to " + to.string() + ": " + ec.message();
            ok = false;
        }
    }
    if (!ok) removeWithSides(tmp);
    return ok;
}

std::optional<std::string> StoreBackups::readText(const fs::path& file, const std::string& key) {
    std::string problem;
    sqlite3* db = openReadOnly(file, problem);
    if (!db) return std::nullopt;
    std::optional<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT tvalue FROM prefs WHERE key = ?1 AND kind = 1", -1, &st, nullptr) == SQLITE_OK) {
        // SQLITE_STATIC makes SQLite use key's own bytes, which is valid because the statement is
        // finalized before this method returns.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    // The text was copied into out first, as SQLite's pointer dies with the statement. A NULL
    // value leaves out empty, like an absent key.
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return out;
}

}  // namespace eng
