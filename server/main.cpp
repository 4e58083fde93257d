// lintar-server: the game's web server and its operator commands.
#include <iostream>

#include "Options.h"
#include "ServerApp.h"

int main(int argc, char** argv) {
    const auto parsed = lsrv::parseCommandLine(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    if (parsed.admin) {
        std::cerr << "lintar-server: admin commands need a storage\n";
        return 2;
    }
    return lsrv::runServer(parsed.serve);
}
