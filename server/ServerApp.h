#pragma once
// Runs lintar-server until SIGTERM or SIGINT.
#include "Options.h"

namespace lsrv {

// Serves until a stop signal; the process exit code.
int runServer(const ServeOptions& options);

}  // namespace lsrv
