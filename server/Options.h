#pragma once
// The command line of lintar-server: serve (the default) or an admin command.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lsrv {

struct ServeOptions {
    std::string bind = "127.0.0.1";
    int port = 8480;
    std::string portFile;
    std::string contentDir;  // empty: the embedded default content
    std::string db;          // empty: the default SQLite file
    std::string certFile, keyFile;
    int workers = 16;
    // A client's request head must arrive within this, and a body may pause no longer.
    int clientTimeoutMs = 5000;
    // A statement that waits longer (locks, an unresponsive database) fails its request with a 503.
    int storageTimeoutMs = 5000;
    bool serveActiveCoupon = false;
    std::int64_t clockOffsetSeconds = 0;
    // Requests per second allowed per client address and per account; 0 turns a limit off.
    double ratePerAddress = 50;
    double ratePerAccount = 10;
    int analyticsDays = 90;       // analytics events are kept this many days
    std::string accessLog = "-";  // "-": standard output; empty: no access log
};

enum class AdminCommand {
    GrantDeveloper,
    RevokeDeveloper,
    CouponAdd,
    CouponList,
    CouponEnd,
    SavesList,
    SavesRestore,
    LeaderboardRecount,
    Export,
    Import
};

struct AdminOptions {
    AdminCommand command = AdminCommand::CouponList;
    std::string db;
    std::string account;
    std::string code;
    std::string prize;  // checked by the command, so that a bad value gets its own message
    std::string until;
    std::string limit;
    std::string saveName;
    std::string version;  // checked by the command
    std::string file;     // export and import; "-": standard output or input
};

struct ParsedCommandLine {
    std::optional<int> exitCode;  // set: exit with it (help, version, bad arguments)
    bool admin = false;
    ServeOptions serve;
    AdminOptions adminOptions;
};

// Reads the arguments; help, version and errors are printed here.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

// The database address used without --db: a SQLite file in the user's data folder.
std::string defaultDatabaseUrl();

}  // namespace lsrv
