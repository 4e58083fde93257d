#pragma once
// What the access log learns about the request the current worker is serving.
#include <chrono>
#include <string>

namespace lsrv {

struct RequestContext {
    std::chrono::steady_clock::time_point start;
    std::string account;
};

// The context of this worker thread's current request.
RequestContext& currentRequest();

}  // namespace lsrv
