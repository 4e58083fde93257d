#pragma once
// The JSON API under /api/v1: sign-in, the account, coupon redemption.
namespace httplib {
class Server;
}

namespace lsrv {

class Storage;
class ServerClock;
class RateLimiter;

struct ApiContext {
    Storage& storage;
    const ServerClock& clock;
    RateLimiter& perAccount;
};

// Registers the API's routes; ctx must outlive the server.
void addApiRoutes(httplib::Server& svr, ApiContext& ctx);

}  // namespace lsrv
