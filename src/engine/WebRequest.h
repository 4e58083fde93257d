#pragma once
// Web requests: GET of an address on a worker thread (libcurl), with the result
// handed to a callback on the main thread through a MainThreadQueue.
//
// Lifetime: a WebClient must be destroyed before the queue it posts to. Its
// destructor aborts whatever is in flight and stops its worker before returning;
// callbacks of requests that have not been delivered by then never run (they are
// dropped on the main thread). Completions already sitting in the queue stay
// harmless after the client is gone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class MainThreadQueue;

struct WebResult {
    bool ok = false;              // a response with a 2xx status arrived
    bool isNetworkError = false;  // no usable response: the host could not be resolved or reached,
                                  // the exchange broke off or timed out, or the address was unusable
    long httpStatus = 0;          // status of the response; 0 when none arrived
    std::string body;             // the response text, also for error statuses such as 404 or 500
    std::string error;            // what went wrong; empty when ok

    bool isHttpError() const { return !isNetworkError && httpStatus >= 400; }
};

struct WebOptions {
    int timeoutMs = 10000;        // the whole request
    int connectTimeoutMs = 5000;  // reaching the server
    std::size_t maxBodyBytes = 8u << 20;
};

using WebRequestId = std::uint64_t;

// A request other than a plain GET: a method, headers and a body. Only a GET
// without headers follows redirects, so a credential never goes to another address.
struct WebRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;                  // sent when not empty or when the method is not GET
};

class WebClient {
public:
    // completions: where results are posted; it must outlive this client.
    explicit WebClient(MainThreadQueue& completions, WebOptions defaults = {});
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The most recently made client still alive (main thread), or nullptr.
    static WebClient* current();

    // Main thread. onDone runs on the main thread when the queue is drained.
    WebRequestId get(std::string url, std::function<void(WebResult)> onDone);
    WebRequestId get(std::string url, const WebOptions& options, std::function<void(WebResult)> onDone);
    // Main thread. Any method, headers and body; onDone as for get().
    WebRequestId send(WebRequest request, const WebOptions& options, std::function<void(WebResult)> onDone);
    // onDone of that request will not run. Unknown or finished ids are ignored.
    void cancel(WebRequestId id);
    // Requests whose callback has not run yet.
    std::size_t pending() const;

    MainThreadQueue& completions() { return queue_; }

private:
    struct Callbacks;
    struct Worker;

    void startWorker();

    MainThreadQueue& queue_;
    WebOptions defaults_;
    std::shared_ptr<Callbacks> callbacks_;  // main thread only, shared with queued completions
    std::unique_ptr<Worker> worker_;
    WebRequestId nextId_ = 0;
    WebClient* previous_ = nullptr;
};

}  // namespace eng
