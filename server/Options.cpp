/*
 * Describes the command line to CLI11 and turns it into one result: either settings to serve with,
 * or one admin command with its arguments. The options are bound to fields of that result, parse()
 * fills them, and only afterwards is the command chosen and a missing storage address replaced by
 * the default. When parsing stops early, for help, the version or a mistake, the result carries an
 * exit code and those last steps are skipped.
 */
#include "Options.h"

#include <cstdlib>
#include <filesystem>

#include <CLI/CLI.hpp>

namespace lsrv {

namespace {

// Called for the main command and for admin, each with its own string, so --db may stand before or
// after the word admin; which one wins is settled after parsing.
void addDbOption(CLI::App& app, std::string& db) {
    app.add_option("--db", db,
                   "Storage: sqlite:PATH or postgresql://... (default: sqlite: in "
                   "$XDG_DATA_HOME/lintar-server or ~/.local/share/lintar-server)");
}

}  // namespace

std::string defaultDatabaseUrl() {
    namespace fs = std::filesystem;
    fs::path base;
    // A variable that is set but empty counts as unset. With HOME=/home/op and no XDG_DATA_HOME
    // the result is sqlite:/home/op/.local/share/lintar-server/lintar-server.sqlite; with neither,
    // the path is relative to the working directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = fs::path(h) / ".local/share";
    else base = ".";
    return "sqlite:" + (base / "lintar-server" / "lintar-server.sqlite").string();
}

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine r;
    // The options keep references to these fields and parse() writes through them, so r must stay
    // in place until parsing is over.
    ServeOptions& s = r.serve;
    AdminOptions& a = r.adminOptions;
    CLI::App cli{
        "lintar-server: the web server of the game Lintar Paruvel (texts, accounts, coupons, saved games, "
        "leaderboard).",
        "lintar-server"};
    cli.set_version_flag("--version", std::string("lintar-server ") + LP_VERSION);
    // capture_default_str() copies the field's present value into the help text, so the defaults
    // shown are those of ServeOptions.
    cli.add_option("--bind", s.bind, "Address to listen on")->capture_default_str();
    cli.add_option("--port", s.port, "Port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    cli.add_option("--port-file", s.portFile, "Write the bound port (decimal and a newline) to FILE once listening");
    cli.add_option("--content", s.contentDir,
                   "Folder of the public texts (default: the built-in news, comments and version)");
    addDbOption(cli, s.db);
    auto* cert = cli.add_option("--cert", s.certFile, "TLS certificate (PEM): serve HTTPS")->check(CLI::ExistingFile);
    auto* key = cli.add_option("--key", s.keyFile, "TLS private key (PEM)")->check(CLI::ExistingFile);
    // Each needs the other, so giving just one of the two is a parse error and not a server
    // without TLS.
    cert->needs(key);
    key->needs(cert);
    cli.add_option("--workers", s.workers, "Worker threads")->check(CLI::Range(1, 512))->capture_default_str();
    cli.add_option("--client-timeout-ms", s.clientTimeoutMs,
                   "Time a client has to send a request's head, and the longest pause in a body (ms)")
        ->check(CLI::Range(50, 600000))
        ->capture_default_str();
    cli.add_option("--storage-timeout-ms", s.storageTimeoutMs,
                   "Longest wait of one storage statement (locks, an unresponsive database) before a 503 (ms)")
        ->check(CLI::Range(100, 600000))
        ->capture_default_str();
    cli.add_flag("--serve-active-coupon", s.serveActiveCoupon,
                 "Serve LintarParuvel/activeCoupon.txt from the content folder (off: 404)");
    cli.add_option("--clock-offset", s.clockOffsetSeconds, "Seconds added to the system clock (for tests)");
    cli.add_option("--rate-per-address", s.ratePerAddress, "Requests per second per client address; 0: no limit")
        ->check(CLI::Range(0.0, 1e9))
        ->capture_default_str();
    cli.add_option("--rate-per-account", s.ratePerAccount, "API requests per second per account; 0: no limit")
        ->check(CLI::Range(0.0, 1e9))
        ->capture_default_str();
    cli.add_option("--analytics-days", s.analyticsDays, "Days analytics events are kept")
        ->check(CLI::Range(1, 36500))
        ->capture_default_str();
    cli.add_option("--access-log", s.accessLog, "Access log file ('-': standard output, '': none)")
        ->capture_default_str();

    // The main command requires no subcommand: without the word admin the program is to serve.
    auto* admin = cli.add_subcommand("admin", "Operator commands on the storage (the server may be running)");
    // Exactly one subcommand is required here and in each group below; the choice of the command
    // after parsing relies on it.
    admin->require_subcommand(1);
    addDbOption(*admin, a.db);
    auto* grant = admin->add_subcommand("grant-developer", "Give an account the developers' role");
    // Several subcommands write to the same field, such as a.account or a.code; that works since
    // just one of them can be chosen in a run.
    grant->add_option("ACCOUNT", a.account, "Account id")->required();
    auto* revoke = admin->add_subcommand("revoke-developer", "Take the developers' role from an account");
    revoke->add_option("ACCOUNT", a.account, "Account id")->required();
    auto* coupon = admin->add_subcommand("coupon", "Coupons: add, list, end");
    coupon->require_subcommand(1);
    auto* add = coupon->add_subcommand("add", "Add a coupon code with its gold prize");
    add->add_option("CODE", a.code, "The code, exact (case and blanks count), at most 64 bytes")->required();
    add->add_option("PRIZE", a.prize, "Gold prize, 1 to 2147483647")->required();
    add->add_option("--until", a.until, "Last day it can be redeemed, YYYY-MM-DD (server time, UTC+7)");
    add->add_option("--limit", a.limit, "Most redemptions over all accounts");
    auto* list = coupon->add_subcommand("list", "List the coupons");
    auto* end = coupon->add_subcommand("end", "End a coupon now");
    end->add_option("CODE", a.code, "The code")->required();

    auto* saves = admin->add_subcommand("saves", "Saved games of an account: list, restore");
    saves->require_subcommand(1);
    auto* savesList = saves->add_subcommand("list", "List the kept versions of an account's saved games");
    savesList->add_option("ACCOUNT", a.account, "Account id")->required();
    auto* savesRestore = saves->add_subcommand("restore", "Make a kept version the current one (as a new version)");
    savesRestore->add_option("ACCOUNT", a.account, "Account id")->required();
    savesRestore->add_option("NAME", a.saveName, "Saved game's name")->required();
    savesRestore->add_option("VERSION", a.version, "Version to restore")->required();
    auto* board = admin->add_subcommand("leaderboard", "The gold leaderboard");
    board->require_subcommand(1);
    auto* recount = board->add_subcommand("recount", "Count the scores again (after scores were imported by hand)");
    auto* exportCmd = admin->add_subcommand("export", "Write the whole storage to FILE (JSON lines)");
    exportCmd->add_option("FILE", a.file, "The file to write ('-': standard output)")->required();
    auto* importCmd = admin->add_subcommand("import", "Load an export FILE into a new, empty storage (all or nothing)");
    importCmd->add_option("FILE", a.file, "The file to read ('-': standard input)")->required();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help, version or error text and returns 0 for the first two. Every
        // other code of the library becomes 2, so callers see one value for a wrong command line.
        const int code = cli.exit(e);
        r.exitCode = code == 0 ? 0 : 2;
        return r;
    }
    if (admin->parsed()) {
        r.admin = true;
        // Only the innermost subcommands are asked: a group such as coupon is parsed as well when
        // add is, but has no command of its own. The required subcommands mean that one of these
        // tests holds.
        if (grant->parsed()) a.command = AdminCommand::GrantDeveloper;
        if (revoke->parsed()) a.command = AdminCommand::RevokeDeveloper;
        if (add->parsed()) a.command = AdminCommand::CouponAdd;
        if (list->parsed()) a.command = AdminCommand::CouponList;
        if (end->parsed()) a.command = AdminCommand::CouponEnd;
        if (savesList->parsed()) a.command = AdminCommand::SavesList;
        if (savesRestore->parsed()) a.command = AdminCommand::SavesRestore;
        if (recount->parsed()) a.command = AdminCommand::LeaderboardRecount;
        if (exportCmd->parsed()) a.command = AdminCommand::Export;
        if (importCmd->parsed()) a.command = AdminCommand::Import;
        // The --db after admin wins, then the one before it, then the default: "--db sqlite:a
        // admin --db sqlite:b" gives sqlite:b.
        if (a.db.empty()) a.db = s.db;
        if (a.db.empty()) a.db = defaultDatabaseUrl();
    } else if (s.db.empty()) {
        s.db = defaultDatabaseUrl();
    }
    return r;
}

}  // namespace lsrv
