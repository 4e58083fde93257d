/*
 * Builds the HTTP or HTTPS server from the options, runs it until SIGTERM or SIGINT and returns
 * the exit code. Each request first passes the pre-routing handler, which stamps the thread's
 * context and applies the address and size limits; then come the routes, and the logger reads the
 * same context for the access log. Handlers refer to locals of runServer, so these must live until
 * listening has ended. The port is bound before the port file is written, and signals are blocked
 * before the thread that waits for them starts.
 */
#include "ServerApp.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>

#include "AccessLog.h"
#include "ApiRoutes.h"
#include "ConnectionGate.h"
#include "Content.h"
#include "HttpErrors.h"
#include "RateLimiter.h"
#include "RequestContext.h"
#include "RequestLimits.h"
#include "ServerClock.h"
#include "Storage.h"
#include "TextRoutes.h"

namespace lsrv {

namespace {

// An idle kept-alive connection holds a worker: let it go soon.
constexpr time_t kKeepAliveSeconds = 2;
// Requests on one connection before it is closed, so that waiting connections get a worker.
constexpr std::size_t kKeepAliveRequests = 1000;
// Connections waiting to be accepted: the library's own 5 drops bursts of new connections.
constexpr int kListenBacklog = 1024;
// A client that sends nothing for this long is dropped.
constexpr time_t kReadTimeoutSeconds = 5;
// A request's line and header fields together.
constexpr std::size_t kMaxHeadBytes = 32 * 1024;

std::string defaultMessage(int status) {
    switch (status) {
        case 400: return "The request could not be read";
        case 404: return "No such path";
        case 413: return fmt::format("The request body is larger than {} bytes", kMaxAnyBodyBytes);
        default: return status >= 500 ? "The server could not answer this request" : "The request was refused";
    }
}

// Writes beside the target and renames over it, so that a script polling for the file never reads
// half a number. The inner block closes the stream before the rename.
bool writePortFile(const std::string& path, int port) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << port << "\n";
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

std::string errorCodeOfBody(const httplib::Response& res) {
    if (res.status < 300) return {};
    return errorCodeFor(res.status);
}

}  // namespace

// One object per thread, reused by each request that thread serves: what one request leaves here
// is seen by the next unless it is cleared.
RequestContext& currentRequest() {
    thread_local RequestContext context;
    return context;
}

// Returns 2 when the content folder, access log or certificate cannot be used, 1 when the storage,
// port, port file or listening fails, and 0 after a normal stop.
int runServer(const ServeOptions& o) {
    if (!o.contentDir.empty() && !std::filesystem::is_directory(o.contentDir)) {
        std::cerr << "lintar-server: the content folder " << o.contentDir << " does not exist\n";
        return 2;
    }
    AccessLog log(o.accessLog);
    if (!log.opened()) {
        std::cerr << "lintar-server: cannot open the access log " << o.accessLog << "\n";
        return 2;
    }
    const Content content(o.contentDir);
    const ServerClock clock(o.clockOffsetSeconds);
    RateLimiter perAddress(o.ratePerAddress);
    RateLimiter perAccount(o.ratePerAccount);
    std::unique_ptr<Storage> storage;
    try {
        // As many connections as workers: with PostgreSQL a worker that finds none free waits for
        // one.
        storage = openStorage(o.db, o.workers, o.storageTimeoutMs);
    } catch (const StorageError& e) {
        std::cerr << "lintar-server: " << e.what() << "\n";
        return 1;
    }
    ApiContext api{*storage, clock, perAccount, o.analyticsDays};

    std::unique_ptr<httplib::Server> svr;
    // Does not own the server, svr does. It is kept for stopGate at the end, and stays null with
    // TLS, which has no gate.
    GatedServer* gated = nullptr;
    if (!o.certFile.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(o.certFile.c_str(), o.keyFile.c_str());
        if (!tls->is_valid()) {
            std::cerr << "lintar-server: the certificate or key cannot be used\n";
            return 2;
        }
        const int workers = o.workers;
        tls->new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<std::size_t>(workers)); };
        svr = std::move(tls);
    } else {
        GateLimits limits;
        limits.workers = o.workers;
        limits.client = std::chrono::milliseconds(o.clientTimeoutMs);
        // The shorter of the two: a client time-out of 5000 ms gives 2000 ms idle, one of 1000 ms
        // gives 1000.
        limits.idle = std::min<std::chrono::milliseconds>(std::chrono::seconds(kKeepAliveSeconds), limits.client);
        limits.maxHeadBytes = kMaxHeadBytes;
        limits.maxGateBodyBytes = kMaxBodyBytes;
        limits.keepAliveRequests = kKeepAliveRequests;
        auto plain = std::make_unique<GatedServer>(limits);
        gated = plain.get();
        svr = std::move(plain);
    }
    // The cap for all routes, 2 MiB; the pre-routing handler applies the tighter one of each
    // route.
    svr->set_payload_max_length(kMaxAnyBodyBytes);
    svr->set_keep_alive_timeout(kKeepAliveSeconds);
    svr->set_keep_alive_max_count(kKeepAliveRequests);
    svr->set_read_timeout(kReadTimeoutSeconds);
    svr->set_write_timeout(kReadTimeoutSeconds);
    svr->set_tcp_nodelay(true);
    int listenSocket = -1;
    // Replaces the library's own socket options, so address reuse is set here: without it a
    // restart can fail to bind while old connections linger. It also notes the socket, which the
    // second listen below needs.
    svr->set_socket_options([&listenSocket](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket = sock;
    });

    // The start and account are set before any refusal, so that a 429 or 413 is logged with its
    // own time and not with the account of the thread's previous request.
    svr->set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
        auto& ctx = currentRequest();
        ctx.start = std::chrono::steady_clock::now();
        ctx.account.clear();
        int retry = 0;
        // Health checks are exempt, so that a probe that asks often is not told 429.
        if (req.path != "/healthz" && !perAddress.allow(req.remote_addr, retry)) {
            res.set_header("Retry-After", std::to_string(retry));
            sendError(res, 429, fmt::format("Too many requests from this address; try again in {} s", retry));
            return httplib::Server::HandlerResponse::Handled;
        }
        // A body the route does not take is refused before it is read.
        const auto limit = bodyLimitFor(req.method, req.path);
        if (req.get_header_value<std::uint64_t>("Content-Length") > limit) {
            sendError(res, 413, fmt::format("The request body is larger than {} bytes", limit));
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    svr->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        // A route that refused a request has written its own message: it is kept, and only empty
        // errors, such as an unknown path, get the default text.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        sendError(res, res.status, defaultMessage(res.status));
        return httplib::Server::HandlerResponse::Handled;
    }));
    // The exception's text is not sent to the client, which gets the general message.
    svr->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        sendError(res, 500, defaultMessage(500));
    });
    svr->set_logger([&log](const httplib::Request& req, const httplib::Response& res) {
        auto& ctx = currentRequest();
        AccessRecord r;
        r.remote = req.remote_addr;
        r.method = req.method;
        r.path = req.path;
        r.status = res.status;
        r.bytes = res.body.size();
        r.millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ctx.start).count();
        r.account = ctx.account;
        r.error = errorCodeOfBody(res);
        log.write(r);
    });

    addTextRoutes(*svr, content, clock, o.serveActiveCoupon);
    addApiRoutes(*svr, api);

    int port = o.port;
    // With port 0 the system picks a free port; from here on port holds the real one, for the port
    // file and the log.
    if (o.port == 0) {
        port = svr->bind_to_any_port(o.bind);
        if (port < 0) {
            std::cerr << "lintar-server: cannot listen on " << o.bind << "\n";
            return 1;
        }
    } else if (!svr->bind_to_port(o.bind, o.port)) {
        std::cerr << "lintar-server: cannot listen on " << o.bind << ":" << o.port << "\n";
        return 1;
    }

    // Listening again only changes the length of the queue.
    if (listenSocket >= 0) ::listen(listenSocket, kListenBacklog);

    // Signals are taken by one thread, so that a stop runs outside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Threads inherit the mask, so this comes before the stopper starts. A thread that left these
    // signals unblocked could take one, and its default action would end the process without a
    // clean stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> finished{false};
    std::thread stopper([&] {
        // The wait ends every 100 ms to look at finished, so the join below returns soon even when
        // listening ended without a signal.
        const timespec tick{0, 100'000'000};
        while (!finished) {
            const int sig = sigtimedwait(&stopSignals, nullptr, &tick);
            if (sig == SIGTERM || sig == SIGINT) {
                log.event("stopping", sig == SIGTERM ? "SIGTERM" : "SIGINT");
                svr->stop();
                return;
            }
        }
    });

    // The socket already listens, so a client that reads the file at once can connect; it waits in
    // the queue until accepting begins.
    if (!o.portFile.empty() && !writePortFile(o.portFile, port)) {
        std::cerr << "lintar-server: cannot write the port file " << o.portFile << "\n";
        // The thread must be joined before returning, since destroying a running std::thread ends
        // the program; finished is set first so that the join does not hang.
        finished = true;
        svr->stop();
        stopper.join();
        return 1;
    }
    log.event("listening", fmt::format("{}://{}:{} content={} workers={}", o.certFile.empty() ? "http" : "https",
                                       o.bind, port, content.embedded() ? "embedded" : o.contentDir, o.workers));
    // Blocks until the stopper calls stop or listening fails.
    const bool ok = svr->listen_after_bind();
    finished = true;
    stopper.join();
    if (gated) gated->stopGate();
    log.event("stopped");
    return ok ? 0 : 1;
}

}  // namespace lsrv
