/*
 * Holds client connections on one epoll thread until a request has arrived far enough, and only
 * then hands them to a fixed set of worker threads, so slow or idle clients do not occupy a
 * worker. An accepted socket becomes a Connection, goes through incoming to the waiting map, and
 * moves to heads once its request is ready. A worker serves one request through GateStream and
 * sends the connection back to incoming, or destroys it, which closes the socket. One mutex guards
 * the two queues and the stop flag, while an eventfd wakes the epoll thread.
 */
#include "ConnectionGate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "HttpErrors.h"
#include "RequestHead.h"

namespace lsrv {

namespace {

using Clock = std::chrono::steady_clock;

// A whole body, however it trickles, is read within this.
constexpr auto kBodyDeadline = std::chrono::seconds(60);
// The longest a reply may wait for the client to take its bytes.
constexpr auto kWriteTimeout = std::chrono::seconds(5);
// Bytes read from a socket at once.
constexpr std::size_t kReadChunk = 16 * 1024;
// Descriptors kept back from waiting connections: storage, logs, the listener, workers' files.
constexpr std::size_t kReservedDescriptors = 64;
// The gate's thread looks at the deadlines at least this often.
constexpr int kTickMs = 50;

// Milliseconds left until t, 0 once it has passed and at most 60000, so the result fits the int
// that poll takes.
int msUntil(Clock::time_point t) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Raises the soft limit of open descriptors to the hard one; the limit in force.
std::size_t raiseDescriptorLimit() {
    rlimit r{};
    // 1024 is the assumed limit when the system does not tell.
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return 1024;
    if (r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &r);
        ::getrlimit(RLIMIT_NOFILE, &r);
    }
    // An unlimited setting is counted as 1048576, which keeps the later arithmetic on ordinary
    // numbers.
    return r.rlim_cur == RLIM_INFINITY ? std::size_t{1} << 20 : static_cast<std::size_t>(r.rlim_cur);
}

// A whole reply with the API's error body, for a client dropped before its request was read.
std::string errorReply(int status, const char* reason, const std::string& message) {
    const std::string body = nlohmann::json{{"error", errorCodeFor(status)}, {"message", message}}.dump();
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}", status,
        reason, body.size(), body);
}

}  // namespace

// One client socket with the bytes read ahead from it. The object owns the descriptor and is
// passed on by unique_ptr: exactly one queue, map or thread holds it at a time, and a copy would
// close the descriptor twice.
struct GatedServer::Connection {
    int fd = -1;
    std::string buf;      // bytes received and not yet read by the request parser
    std::size_t pos = 0;  // where the parser goes on in buf
    // Requests answered on this connection so far, compared with the keep-alive limit.
    std::size_t served = 0;
    bool started = false;  // some of the next request has arrived
    // What it limits depends on started: before the first byte the idle time, after it the time
    // for the request to arrive.
    Clock::time_point deadline;
    std::string ip, localIp;
    int port = 0, localPort = 0;

    ~Connection() {
        if (fd >= 0) {
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }
    std::size_t buffered() const { return buf.size() - pos; }
    // Drops what the parser has read.
    void compact() {
        buf.erase(0, pos);
        pos = 0;
    }
    // Sends what it can of a short reply without waiting.
    void tell(const std::string& reply) const {
        // Best effort: what the socket does not take at once is lost, because the gate's thread
        // must not wait for one client. MSG_NOSIGNAL turns a closed peer into an error return
        // instead of SIGPIPE.
        [[maybe_unused]] auto n = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
};

namespace {

using Connection = GatedServer::Connection;

// The socket of one request: first the bytes the gate already read, then reads that wait
// at most the client time-out each and end at the body's deadline.
class GateStream final : public httplib::Stream {
public:
    // One stream serves one request, so the body's deadline counts from the moment a worker takes
    // the request up.
    GateStream(Connection& c, std::chrono::milliseconds pause)
        : c_(c), pause_(pause), deadline_(Clock::now() + kBodyDeadline) {}

    bool is_readable() const override {
        // Bytes already moved into buf no longer show up in poll, so they have to be asked about
        // first.
        if (c_.buffered() > 0) return true;
        pollfd p{c_.fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    bool is_writable() const override {
        pollfd p{c_.fd, POLLOUT, 0};
        return ::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kWriteTimeout).count())) > 0 &&
               !(p.revents & (POLLERR | POLLHUP));
    }
    ssize_t read(char* ptr, size_t size) override {
        // 0 means the client ended its side in an orderly way, -1 that it was too slow or the
        // socket failed.
        if (c_.buffered() == 0 && !fill()) return broken_ ? -1 : 0;
        const std::size_t n = std::min(size, c_.buffered());
        std::copy_n(c_.buf.data() + c_.pos, n, ptr);
        c_.pos += n;
        // Once all is read the buffer starts afresh; otherwise a long body would pile up in it, as
        // fill only appends.
        if (c_.pos == c_.buf.size()) {
            c_.buf.clear();
            c_.pos = 0;
        }
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        for (;;) {
            // The socket may take only part of the bytes, and that count is returned. When it is
            // full, is_writable waits up to 5 seconds before the next try; an interrupted call is
            // simply repeated.
            const ssize_t n = ::send(c_.fd, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0) return n;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
            if (errno != EINTR && !is_writable()) break;
        }
        broken_ = true;
        return -1;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = c_.ip;
        port = c_.port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = c_.localIp;
        port = c_.localPort;
    }
    socket_t socket() const override { return c_.fd; }
    // The client stopped sending, went away or did not take the reply.
    bool broken() const { return broken_; }

private:
    // Reads more into the buffer; false at the end of the stream or when the client is too slow.
    bool fill() {
        char chunk[kReadChunk];
        for (;;) {
            // The shorter limit wins: with a pause of 10 s and 3 s left to the body's deadline,
            // the wait is 3 s. A client that keeps trickling bytes therefore still runs into the
            // deadline.
            const int wait = std::min(static_cast<int>(pause_.count()), msUntil(deadline_));
            pollfd p{c_.fd, POLLIN, 0};
            if (wait <= 0 || ::poll(&p, 1, wait) <= 0) {
                broken_ = true;
                return false;
            }
            const ssize_t n = ::recv(c_.fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                c_.buf.append(chunk, static_cast<std::size_t>(n));
                return true;
            }
            // An orderly end does not set broken_, so the stream can tell it from a failure.
            if (n == 0) return false;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                broken_ = true;
                return false;
            }
        }
    }

    Connection& c_;
    std::chrono::milliseconds pause_;
    Clock::time_point deadline_;
    bool broken_ = false;
};

// Runs the library's per-connection task at once on the accepting thread: it only hands the
// socket to the gate.
class InlineQueue final : public httplib::TaskQueue {
public:
    // Running fn on the caller's thread is fine only because process_and_close_socket does no
    // request work and returns quickly.
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

}  // namespace

// The queues and threads behind GatedServer. The gate's thread alone touches waiting and registers
// client sockets with epoll; workers reach it only by way of admit.
struct GatedServer::Gate {
    GatedServer& server;
    GateLimits limits;
    std::size_t maxWaiting;
    int epoll = -1, wake = -1;

    // Guards incoming, heads and stopping, and is not held while a request is served.
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<std::unique_ptr<Connection>> incoming;  // to wait in the gate
    std::deque<std::unique_ptr<Connection>> heads;      // whole heads, for the workers
    bool stopping = false;

    std::unordered_map<int, std::unique_ptr<Connection>> waiting;  // gate thread only
    std::thread thread;
    std::vector<std::thread> workers;

    Gate(GatedServer& s, const GateLimits& l) : server(s), limits(l) {
        const std::size_t fds = raiseDescriptorLimit();
        const std::size_t reserved = kReservedDescriptors + static_cast<std::size_t>(l.workers) * 2;
        // The comparison also prevents an unsigned underflow. With 1024 descriptors and 8 workers,
        // 64 + 16 are held back and 944 connections may wait; with 96 or fewer the floor of 16
        // applies.
        maxWaiting = fds > reserved + 16 ? fds - reserved : 16;
        epoll = ::epoll_create1(EPOLL_CLOEXEC);
        wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = wake;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, wake, &e);
        // Signals are the main thread's business: the threads start with them all blocked.
        sigset_t all, before;
        // New threads inherit the signal mask of their creator, so it is filled before they start
        // and put back afterwards for the calling thread.
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before);
        thread = std::thread([this] { run(); });
        for (int i = 0; i < l.workers; ++i) workers.emplace_back([this] { work(); });
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    ~Gate() {
        // The threads must be joined before the two descriptors they use are closed.
        stop();
        ::close(epoll);
        ::close(wake);
    }

    void stop() {
        {
            std::lock_guard lock(mutex);
            // A repeated call ends here, which matters because both GatedServer's destructor and
            // Gate's own come through stop.
            if (stopping) return;
            stopping = true;
        }
        poke();
        ready.notify_all();
        thread.join();
        for (auto& w : workers) w.join();
    }

    void poke() const {
        // Adds one to the eventfd's counter, which makes epoll_wait return in the gate's thread.
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wake, &one, sizeof one);
    }

    // A connection back to the gate to wait for its next request (or a new one).
    void admit(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex);
            // Returning drops the unique_ptr and so closes the connection; nobody would pick it up
            // after the stop.
            if (stopping) return;
            incoming.push_back(std::move(c));
        }
        poke();
    }

    void dispatch(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex);
            heads.push_back(std::move(c));
        }
        ready.notify_one();
    }

    void work() {
        for (;;) {
            std::unique_ptr<Connection> c;
            bool last = false;
            {
                std::unique_lock lock(mutex);
                // Heads already queued are still served after a stop: a worker leaves only when
                // the queue is empty, and each of those requests counts as the last on its
                // connection.
                ready.wait(lock, [&] { return stopping || !heads.empty(); });
                if (heads.empty()) return;
                c = std::move(heads.front());
                heads.pop_front();
                last = stopping;
            }
            // With a limit of 100, the request taken when served is 99 is the hundredth, and the
            // connection closes after it.
            last = last || c->served + 1 >= limits.keepAliveRequests;
            if (server.serveOne(*c, last) && !last) {
                // Bytes of a following request may already sit in the buffer. They are moved to
                // the front, because the gate looks for a head from position 0, and they put the
                // connection on the shorter footing of a started request.
                c->compact();
                c->started = c->buffered() > 0;
                c->deadline = Clock::now() + (c->started ? limits.client : limits.idle);
                admit(std::move(c));
            }
        }
    }

    // The gate's thread: waits on every waiting connection at once.
    void run() {
        std::vector<epoll_event> events(256);
        for (;;) {
            // The time-out brings the loop round to expire even when no socket stirs.
            const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), kTickMs);
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
            }
            for (int i = 0; i < n; ++i) {
                const int fd = events[static_cast<std::size_t>(i)].data.fd;
                if (fd == wake) takeIncoming();
                else readFrom(fd);
            }
            expire();
        }
        // Connections still waiting at the stop are closed without a reply.
        for (auto& [fd, c] : waiting) ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
        waiting.clear();
        std::lock_guard lock(mutex);
        incoming.clear();
    }

    void takeIncoming() {
        std::uint64_t count = 0;
        // One read resets the counter however many pokes came before, so the whole of incoming has
        // to be taken in this pass.
        [[maybe_unused]] auto r = ::read(wake, &count, sizeof count);
        std::vector<std::unique_ptr<Connection>> batch;
        {
            std::lock_guard lock(mutex);
            // The swap keeps the lock short; the epoll calls and dispatches below run without it.
            batch.swap(incoming);
        }
        for (auto& c : batch) {
            // A pipelined request that is already complete in buf causes no new socket event, so
            // it must be dispatched here or it would sit until its deadline.
            if (c->started && wholeRequest(*c)) {
                dispatch(std::move(c));
                continue;
            }
            if (waiting.size() >= maxWaiting) dropLongestIdle();
            epoll_event e{};
            e.events = EPOLLIN | EPOLLRDHUP;
            e.data.fd = c->fd;
            // On failure the connection stays in batch and is closed when batch goes.
            if (::epoll_ctl(epoll, EPOLL_CTL_ADD, c->fd, &e) != 0) continue;
            const int fd = c->fd;
            waiting.emplace(fd, std::move(c));
        }
    }

    // Makes room: the connection that has waited idle longest goes (else the oldest one).
    void dropLongestIdle() {
        auto victim = waiting.end();
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            // Connections without a started request go first. Within one group the deadlines were
            // set at the same distance from their start, so the earliest deadline marks the
            // longest wait.
            if (victim == waiting.end() || (!it->second->started && victim->second->started) ||
                (it->second->started == victim->second->started && it->second->deadline < victim->second->deadline))
                victim = it;
        }
        if (victim != waiting.end()) forget(victim);
    }

    void forget(std::unordered_map<int, std::unique_ptr<Connection>>::iterator it) {
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, it->first, nullptr);
        // Erasing closes the socket unless the connection has been moved out before. The epoll
        // call above uses the map's key, so it works in that case too.
        waiting.erase(it);
    }

    bool wholeRequest(const Connection& c) const {
        const std::size_t end = headEnd(c.buf, 0);
        return end <= limits.maxHeadBytes && c.buf.size() >= requestBytes(c.buf, end, limits.maxGateBodyBytes);
    }

    void readFrom(int fd) {
        const auto it = waiting.find(fd);
        // An earlier event of the same round may have removed this connection, for example when
        // room was made for a new one.
        if (it == waiting.end()) return;
        Connection& c = *it->second;
        const std::size_t before = c.buf.size();
        char chunk[kReadChunk];
        for (;;) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                c.buf.append(chunk, static_cast<std::size_t>(n));
                // Caps what one client can make the gate hold, give or take one chunk. The rest
                // stays in the kernel's buffer for a later read.
                if (c.buf.size() > limits.maxHeadBytes + limits.maxGateBodyBytes) break;
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                forget(it);  // the client went away before a whole request
                return;
            }
            if (errno != EINTR) break;
        }
        // The deadline is set on the first byte only, so sending the rest slowly does not extend
        // it.
        if (!c.started && c.buf.size() > before) {
            c.started = true;
            c.deadline = Clock::now() + limits.client;
        }
        const std::size_t end = headEnd(c.buf, 0);
        if (end <= limits.maxHeadBytes && c.buf.size() >= requestBytes(c.buf, end, limits.maxGateBodyBytes)) {
            // Moved out before forget, so that erasing the entry leaves the socket open for the
            // worker.
            auto conn = std::move(it->second);
            forget(it);
            dispatch(std::move(conn));
        } else if (std::min(end, c.buf.size()) > limits.maxHeadBytes) {
            // The smaller of the head's end and the bytes received is what counts: body bytes
            // behind a short head do not trigger this, while an endless head does as soon as it
            // passes the limit.
            c.tell(
                errorReply(431, "Request Header Fields Too Large",
                           fmt::format("The request's line and header fields are over {} bytes", limits.maxHeadBytes)));
            forget(it);
        }
    }

    void expire() {
        const auto now = Clock::now();
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (it->second->deadline > now) {
                ++it;
                continue;
            }
            // A connection that has sent nothing asked for no answer and is closed silently.
            if (it->second->started)
                it->second->tell(errorReply(408, "Request Timeout", "The request did not arrive in time"));
            // Erasing invalidates the iterator, so the next one is taken first.
            const auto next = std::next(it);
            forget(it);
            it = next;
        }
    }
};

// The gate's threads start here, before the constructor is done, but they reach the server only
// once a connection has been dispatched.
GatedServer::GatedServer(const GateLimits& limits) : gate_(std::make_unique<Gate>(*this, limits)) {
    new_task_queue = [] { return new InlineQueue; };
}

// Workers call into this server, so they must be joined before its members and base class are torn
// down.
GatedServer::~GatedServer() { stopGate(); }

void GatedServer::stopGate() { gate_->stop(); }

// Called on the accepting thread for each new socket. Despite the name it neither serves nor
// closes: it records both addresses, gives the descriptor to a Connection and returns.
bool GatedServer::process_and_close_socket(socket_t sock) {
    auto c = std::make_unique<Connection>();
    c->fd = sock;
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    char host[INET6_ADDRSTRLEN] = {};
    auto describe = [&](std::string& ip, int& port) {
        if (a.ss_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
            ::inet_ntop(AF_INET, &v4->sin_addr, host, sizeof host);
            port = ntohs(v4->sin_port);
        } else if (a.ss_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
            ::inet_ntop(AF_INET6, &v6->sin6_addr, host, sizeof host);
            port = ntohs(v6->sin6_port);
        }
        ip = host;
    };
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&a), &len) == 0) describe(c->ip, c->port);
    // getpeername has overwritten len with the size it used, so it is set back to the full buffer.
    len = sizeof a;
    if (::getsockname(sock, reinterpret_cast<sockaddr*>(&a), &len) == 0) describe(c->localIp, c->localPort);
    c->deadline = Clock::now() + gate_->limits.idle;
    gate_->admit(std::move(c));
    return true;
}

bool GatedServer::serveOne(Connection& c, bool lastOne) {
    GateStream stream(c, gate_->limits.client);
    bool closed = false;
    // lastOne tells the library to announce the close in its reply, so the client does not send
    // another request.
    const bool ok = process_request(stream, lastOne, closed, nullptr);
    ++c.served;
    // True means the connection can carry another request; on false, work lets it go and the
    // socket closes.
    return ok && !closed && !stream.broken();
}

}  // namespace lsrv
