/*
 * Turns a status into a short code and a JSON body; statuses with no code of their own fall back
 * by class, so 502 gives "internal" and 405 gives "bad_request".
 */
#include "HttpErrors.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace lsrv {

const char* errorCodeFor(int status) {
    switch (status) {
        case 400: return "bad_request";
        case 401: return "unauthorized";
        case 403: return "forbidden";
        case 404: return "not_found";
        case 413: return "payload_too_large";
        case 429: return "rate_limited";
        case 503: return "unavailable";
        default: return status >= 500 ? "internal" : "bad_request";
    }
}

void sendError(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    const nlohmann::json body = {{"error", errorCodeFor(status)}, {"message", message}};
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw here.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

}  // namespace lsrv
