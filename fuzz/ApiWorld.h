#pragma once
// lintar-server's routes over an in-memory SQLite database, served from memory,
// with one signed-in account whose token requests may carry.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ApiRoutes.h"
#include "Content.h"
#include "FuzzCheck.h"
#include "MemoryServer.h"
#include "RateLimiter.h"
#include "RequestLimits.h"
#include "ServerClock.h"
#include "Storage.h"
#include "TextRoutes.h"

namespace fuzz {

struct ApiWorld {
    std::unique_ptr<lsrv::Storage> storage = lsrv::openStorage("sqlite::memory:", 1);
    lsrv::ServerClock clock{0};
    lsrv::RateLimiter perAccount{0};  // no limit: every input reaches the routes
    lsrv::ApiContext api{*storage, clock, perAccount};
    lsrv::Content content;
    MemoryServer server;
    std::string token;

    ApiWorld() {
        server.set_payload_max_length(lsrv::kMaxAnyBodyBytes);
        lsrv::addTextRoutes(server, content, clock, true);
        lsrv::addApiRoutes(server, api);
        const auto signedIn = server.serve(request("POST", "/api/v1/accounts", "{}"));
        FUZZ_CHECK(signedIn.status == 201);
        token = nlohmann::json::parse(signedIn.body).at("token").get<std::string>();
    }

    // A request with the account's token and a JSON body.
    std::string request(const std::string& method, const std::string& path, const std::string& body) const {
        return method + " " + path + " HTTP/1.1\r\nHost: fuzz\r\nAuthorization: Bearer " + token +
               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body;
    }
};

}  // namespace fuzz
