#pragma once
// JSON error bodies: {"error": code, "message": text} for every non-2xx answer.
#include <string>

namespace httplib {
struct Response;
}

namespace lsrv {

// The error code of a status (400 bad_request, 401 unauthorized, ...).
const char* errorCodeFor(int status);

// Sets the status and its JSON error body.
void sendError(httplib::Response& res, int status, const std::string& message);

}  // namespace lsrv
