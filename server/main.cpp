// lintar-server: the game's web server and its operator commands.
#include "Admin.h"
#include "Options.h"
#include "ServerApp.h"

int main(int argc, char** argv) {
    const auto parsed = lsrv::parseCommandLine(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    if (parsed.admin) return lsrv::runAdmin(parsed.adminOptions);
    return lsrv::runServer(parsed.serve);
}
