/*
 * Gives the route handlers their common steps: wrapping against exceptions, reading the body,
 * finding the account and sending JSON. guarded is the outermost layer, and the other helpers run
 * inside the handler it wraps. readObject and authenticate send the error reply themselves before
 * they report failure, so their callers only have to return.
 */
#include "ApiSupport.h"

#include <iostream>

#include <fmt/format.h>
#include <httplib.h>

#include "HttpErrors.h"
#include "RateLimiter.h"
#include "RequestContext.h"
#include "RequestLimits.h"
#include "Storage.h"
#include "Tokens.h"

namespace lsrv {

using nlohmann::json;

// The replace handler turns invalid UTF-8 into the replacement character; the default one would
// throw in the middle of answering.
void sendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// A storage failure is a 503 for the client and a line with its cause for the operator.
Handler guarded(Handler fn) {
    return [fn = std::move(fn)](const httplib::Request& req, httplib::Response& res) {
        try {
            fn(req, res);
        } catch (const StorageError& e) {
            std::cerr << "lintar-server: storage: " << e.what() << "\n";
            sendError(res, 503, "The server's storage is unavailable; try again later");
        } catch (const std::exception& e) {
            // The exception's text goes to the log alone; the client gets a fixed sentence.
            std::cerr << "lintar-server: " << req.path << ": " << e.what() << "\n";
            sendError(res, 500, "The server could not answer this request");
        }
    };
}

// The body as a JSON object (an empty body is {}); false after answering 400.
bool readObject(const httplib::Request& req, httplib::Response& res, json& out) {
    // The limit depends on method and path and is checked before parsing, so an oversized body
    // costs no parse and gets a 413.
    if (const auto limit = bodyLimitFor(req.method, req.path); req.body.size() > limit) {
        sendError(res, 413, fmt::format("The request body is larger than {} bytes", limit));
        return false;
    }
    if (req.body.empty()) {
        out = json::object();
        return true;
    }
    // With exceptions switched off, bad JSON yields a discarded value and so a 400; a throw would
    // end up in guarded as a 500.
    out = json::parse(req.body, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        sendError(res, 400, "The body must be a JSON object");
        return false;
    }
    return true;
}

// The account of the request's token; nullopt after answering 401 or 429.
std::optional<AccountRecord> authenticate(const httplib::Request& req, httplib::Response& res, ApiContext& ctx) {
    const std::string header = req.get_header_value("Authorization");
    if (header.empty()) {
        sendError(res, 401, "This call needs the header Authorization: Bearer <token>");
        return std::nullopt;
    }
    constexpr std::string_view kBearer = "Bearer ";
    // rfind from position 0 is a prefix test and is case-sensitive, so "bearer " is refused. It
    // must come first: substr throws when the header is shorter than the prefix.
    if (header.rfind(kBearer, 0) != 0 || !looksLikeToken(std::string_view(header).substr(kBearer.size()))) {
        sendError(res, 401, "The Authorization header must be Bearer and a token of 64 hex characters");
        return std::nullopt;
    }
    // Accounts are looked up by the hash of the token, never by the token itself.
    const std::string hash = sha256Hex(std::string_view(header).substr(kBearer.size()));
    auto account = ctx.storage.accountByTokenHash(hash);
    if (!account || !constantTimeEqual(account->tokenHash, hash)) {
        sendError(res, 401, "The token belongs to no account of this server; sign in again");
        return std::nullopt;
    }
    // Noted before the rate limit is asked, so a request refused with 429 already carries its
    // account.
    currentRequest().account = account->id;
    int retry = 0;
    // Only a verified token gets this far, so requests with unknown tokens do not use up an
    // account's allowance.
    if (!ctx.perAccount.allow(account->id, retry)) {
        res.set_header("Retry-After", std::to_string(retry));
        sendError(res, 429, fmt::format("Too many requests for this account; try again in {} s", retry));
        return std::nullopt;
    }
    return account;
}

}  // namespace lsrv
