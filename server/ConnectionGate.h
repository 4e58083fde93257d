#pragma once
// The front of the plain-HTTP server: a connection waits in one event thread, holding no
// worker, until the whole head of a request has arrived; only then does a worker read the
// body and answer, and the connection waits there again for its next request. Idle
// connections, heads trickled or too large, and bodies that stop coming are dropped by time
// and size limits, so that slow or broken clients cannot take the workers from the others.
#include <chrono>
#include <cstddef>
#include <memory>

#include <httplib.h>

namespace lsrv {

struct GateLimits {
    int workers = 16;
    // A connection waiting for its next request, with none of it sent yet.
    std::chrono::milliseconds idle{2000};
    // From the first byte of a request to the end of its head; also the longest pause in a body.
    std::chrono::milliseconds client{5000};
    // The head of a request: its line and its header fields.
    std::size_t maxHeadBytes = 32 * 1024;
    // A body announced at most this long arrives whole before a worker takes its request.
    std::size_t maxGateBodyBytes = 64 * 1024;
    // Requests on one connection before it is closed.
    std::size_t keepAliveRequests = 1000;
};

class GatedServer final : public httplib::Server {
public:
    explicit GatedServer(const GateLimits& limits);
    ~GatedServer() override;
    GatedServer(const GatedServer&) = delete;
    GatedServer& operator=(const GatedServer&) = delete;

    // After the listening stopped: answers the requests whose heads have arrived, closes the
    // waiting connections and stops the workers.
    void stopGate();

    struct Connection;
    // One request of a connection whose head is in its buffer; true when it may be kept open.
    bool serveOne(Connection& c, bool lastOne);

private:
    bool process_and_close_socket(socket_t sock) override;

    struct Gate;
    std::unique_ptr<Gate> gate_;
};

}  // namespace lsrv
