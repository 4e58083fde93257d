/*
 * Runs the server's administration commands against its database and reports the result as text
 * and an exit code. runAdmin is the entry: it checks coupon arguments, then sends export and
 * import to runTransfer and the other commands to runAdminCommand with an opened storage. Exit
 * code 0 means done, 1 that the storage, a file or the stored data stood in the way, and 2 that
 * the arguments were wrong or the command does not belong there. Storage errors travel up as
 * exceptions and become a message and code 1 in runAdmin.
 */
#include "Admin.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "DataTransfer.h"
#include "IsoTime.h"
#include "RequestLimits.h"
#include "ServerClock.h"
#include "SqlEngine.h"
#include "Storage.h"
#include "Validation.h"

namespace lsrv {

// Returns the reason for the first bad argument, or an empty text when the arguments are fine or
// the command is not CouponAdd. The day and the limit are optional, so they are checked only when
// given.
std::string checkCouponArguments(const AdminOptions& o) {
    if (o.command != AdminCommand::CouponAdd) return {};
    const auto code = checkCouponCode(o.code);
    if (!code.ok) return code.why;
    std::string why;
    if (!parsePrize(o.prize, why)) return why + ", not \"" + o.prize + "\"";
    if (!o.until.empty() && !isIsoDate(o.until))
        return "--until must be a day like 2026-12-31, not \"" + o.until + "\"";
    if (!o.limit.empty() && !parsePositive(o.limit))
        return "--limit must be a whole number of at least 1, not \"" + o.limit + "\"";
    return {};
}

// Takes the storage, the time and both streams from the caller, so it opens nothing and reads no
// clock itself. Results go to out and refusals to err.
int runAdminCommand(const AdminOptions& o, Storage& storage, std::int64_t now, std::ostream& out, std::ostream& err) {
    switch (o.command) {
        case AdminCommand::GrantDeveloper:
        case AdminCommand::RevokeDeveloper: {
            const bool on = o.command == AdminCommand::GrantDeveloper;
            if (!storage.setRole(o.account, kDeveloperRole, on)) {
                err << "lintar-server: no account " << o.account << "\n";
                return 1;
            }
            out << (on ? "granted the developer role to " : "revoked the developer role of ") << o.account << "\n";
            return 0;
        }
        case AdminCommand::CouponAdd: {
            // Checked here as well as in runAdmin because this function can be called directly,
            // and the prize is dereferenced below without a test of its own.
            if (const auto why = checkCouponArguments(o); !why.empty()) {
                err << "lintar-server: " << why << "; nothing was added\n";
                return 2;
            }
            std::string unused;
            CouponRecord c;
            c.code = o.code;
            c.prize = *parsePrize(o.prize, unused);
            // Options left empty leave lastDay and limit unset, which the listing shows as "-".
            if (!o.until.empty()) c.lastDay = o.until;
            if (!o.limit.empty()) c.limit = parsePositive(o.limit);
            if (!storage.addCoupon(c, now)) {
                err << "lintar-server: the coupon \"" << o.code << "\" exists already\n";
                return 1;
            }
            out << "added coupon \"" << o.code << "\" prize " << c.prize;
            if (c.lastDay) out << " until " << *c.lastDay;
            if (c.limit) out << " limit " << *c.limit;
            out << "\n";
            return 0;
        }
        case AdminCommand::CouponList: {
            // Days in year-month-day form sort as text in calendar order, so the plain string
            // comparison below is enough.
            const std::string today = ServerClock::isoDate(now);
            out << fmt::format("{:<24} {:>10} {:<10} {:>8} {:>8}  {}\n", "CODE", "PRIZE", "UNTIL", "LIMIT", "REDEEMED",
                               "STATE");
            for (const auto& c : storage.coupons()) {
                // The last day itself still counts: with lastDay 2026-12-31 the coupon turns
                // "ended" on 2027-01-01. Ended is tested before used up, so a coupon that is both
                // shows as ended.
                const char* state = c.ended || (c.lastDay && today > *c.lastDay) ? "ended"
                                    : c.limit && c.redeemed >= *c.limit          ? "used up"
                                                                                 : "active";
                out << fmt::format("{:<24} {:>10} {:<10} {:>8} {:>8}  {}\n", "\"" + c.code + "\"", c.prize,
                                   c.lastDay.value_or("-"), c.limit ? std::to_string(*c.limit) : "-", c.redeemed,
                                   state);
            }
            return 0;
        }
        case AdminCommand::CouponEnd:
            if (!storage.endCoupon(o.code)) {
                err << "lintar-server: no coupon \"" << o.code << "\"\n";
                return 1;
            }
            out << "ended coupon \"" << o.code << "\"\n";
            return 0;
        case AdminCommand::SavesList: {
            // Looked up first so that an unknown account is an error, not a table with no rows.
            if (!storage.account(o.account)) {
                err << "lintar-server: no account " << o.account << "\n";
                return 1;
            }
            out << fmt::format("{:<24} {:>8} {:>14} {:<20} {:<7}  {}\n", "NAME", "VERSION", "PLAYED_MS", "MODIFIED",
                               "CURRENT", "DESCRIPTION");
            for (const auto& v : storage.saveVersions(o.account))
                out << fmt::format("{:<24} {:>8} {:>14} {:<20} {:<7}  \"{}\"\n", v.name, v.version, v.playedTimeMs,
                                   isoUtc(v.modifiedAt), v.current ? "yes" : "-", v.description);
            return 0;
        }
        case AdminCommand::SavesRestore: {
            const auto version = parsePositive(o.version);
            // Both arguments are checked before the storage is touched. When both are wrong, the
            // message speaks of the version only.
            if (!version || !isSaveName(o.saveName)) {
                err << "lintar-server: "
                    << (version ? kSaveNameRule
                                : "VERSION must be a whole number of at least 1, not \"" + o.version + "\"")
                    << "; nothing was restored\n";
                return 2;
            }
            if (!storage.account(o.account)) {
                err << "lintar-server: no account " << o.account << "\n";
                return 1;
            }
            // Every outcome other than Restored gets this one message.
            if (storage.restoreSave(o.account, o.saveName, *version, now) != RestoreOutcome::Restored) {
                err << "lintar-server: the account has no version " << *version << " of \"" << o.saveName << "\"\n";
                return 1;
            }
            // The save is read back because the restored content carries a version number of its
            // own, which the message reports beside the one asked for.
            const auto current = storage.save(o.account, o.saveName);
            out << "restored version " << *version << " of \"" << o.saveName << "\" as version "
                << (current ? current->version : 0) << "\n";
            return 0;
        }
        case AdminCommand::LeaderboardRecount:
            storage.recountGoldLeaderboard();
            out << "counted the gold leaderboard again\n";
            return 0;
        // These two leave the switch and end in the 2 below, so a caller has to send them to
        // runTransfer instead.
        case AdminCommand::Export:
        case AdminCommand::Import: break;  // they work on the engine under the storage: runTransfer
    }
    return 2;
}

// Moves the whole database out to a file or in from one, with "-" standing for the standard
// streams. Storage errors are not handled here but left to the caller.
int runTransfer(const AdminOptions& o, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    // Opening the storage first brings the schema up to date (a new database gets its tables).
    const int schema = openStorage(o.db, 1)->schemaVersion();
    auto engine = openSqlEngine(o.db, 1);
    if (o.command == AdminCommand::Export) {
        if (o.file == "-") {
            // The data itself goes to standard output, so the row count goes to err to keep it out
            // of the exported file.
            const auto rows = exportStorage(*engine, schema, std::cout);
            err << "exported " << rows << " rows\n";
            return 0;
        }
        // Written beside and renamed over, so a failed export leaves no half file under the name.
        const fs::path target = o.file, partial = o.file + ".partial";
        std::int64_t rows = 0;
        {
            // The enclosing block ends the stream's life before the rename, so the file is closed
            // by the time it takes its final name.
            std::ofstream file(partial, std::ios::binary | std::ios::trunc);
            if (!file) {
                err << "lintar-server: cannot write " << partial.string() << "\n";
                return 1;
            }
            // Catches everything only to remove the partial file, then passes the same exception
            // on so that runAdmin can report it.
            try {
                rows = exportStorage(*engine, schema, file);
            } catch (...) {
                std::error_code ec;
                fs::remove(partial, ec);
                throw;
            }
        }
        std::error_code ec;
        // The error_code form is needed because runAdmin catches only StorageError; a filesystem
        // exception would pass it by.
        fs::rename(partial, target, ec);
        if (ec) {
            err << "lintar-server: cannot write " << target.string() << ": " << ec.message() << "\n";
            return 1;
        }
        out << "exported " << rows << " rows to " << target.string() << "\n";
        return 0;
    }
    std::int64_t rows = 0;
    if (o.file == "-") {
        rows = importStorage(*engine, schema, std::cin);
    } else {
        // Opened in binary mode, like the export, so that no platform translates line ends.
        std::ifstream file(o.file, std::ios::binary);
        if (!file) {
            err << "lintar-server: cannot read " << o.file << "; nothing was imported\n";
            return 1;
        }
        rows = importStorage(*engine, schema, file);
    }
    // The ranks are counted from the scores, whatever the file said of them.
    openStorage(o.db, 1)->recountGoldLeaderboard();
    out << "imported " << rows << " rows\n";
    return 0;
}

int runAdmin(const AdminOptions& o) {
    // Done before any storage is opened, so a mistyped coupon never touches the database, not even
    // to bring its schema up to date.
    if (const auto why = checkCouponArguments(o); !why.empty()) {
        std::cerr << "lintar-server: " << why << "; nothing was added\n";
        return 2;
    }
    try {
        if (o.command == AdminCommand::Export || o.command == AdminCommand::Import)
            return runTransfer(o, std::cout, std::cerr);
        // The storage lives until the command has returned, and opening it is inside the try, so a
        // database that cannot be opened is reported like any other storage error.
        auto storage = openStorage(o.db, 1);
        return runAdminCommand(o, *storage, ServerClock().nowUnix(), std::cout, std::cerr);
    } catch (const StorageError& e) {
        std::cerr << "lintar-server: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace lsrv
