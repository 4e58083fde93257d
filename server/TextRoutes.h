#pragma once
// The public texts under /LintarParuvel/ and /healthz.
namespace httplib {
class Server;
}

namespace lsrv {

class Content;
class ServerClock;

// Registers the GET routes of the public texts.
void addTextRoutes(httplib::Server& svr, const Content& content, const ServerClock& clock, bool serveActiveCoupon);

}  // namespace lsrv
