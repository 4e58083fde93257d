/*
 * Runs web transfers on one background thread and brings each result back to the main thread.
 * send() files the callback under a new id, starts the worker on first use, pushes the request
 * under the mutex and wakes curl. The worker swaps out the shared lists, sets up or drops
 * transfers, drives curl and posts each result to the queue, where the callback is looked up,
 * erased and called. The callback map is touched on the main thread only; the request lists and
 * the stop flag cross threads under the mutex.
 */
#include "engine/WebRequest.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/MainThreadQueue.h"

#ifndef LP_VERSION
#define LP_VERSION "dev"
#endif

namespace eng {

// One worker thread runs every transfer of a client through curl's multi interface.
// Waiting in curl_multi_poll lets the main thread wake it at once with new work or
// a stop, so shutting down never waits for a slow server.

namespace {

// Top of a chain of clients linked through previous_: the constructor pushes, and the destructor
// pops if the dying client is on top. That fits clients destroyed in reverse order of creation.
WebClient* currentClient = nullptr;

struct Request {
    WebRequestId id;
    WebRequest request;
    WebOptions options;
};

struct Transfer {
    WebRequestId id = 0;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::string sent;               // the request body, alive as long as the transfer
    curl_slist* headers = nullptr;  // freed with the transfer
    // Zeroed so that an empty first character tells resultOf() curl wrote no detail.
    char error[CURL_ERROR_SIZE] = {};
};

// Runs on the worker thread for each piece of the body. The limit is tested before appending, so
// body never passes maxBytes: with a limit of 10 and 8 bytes held, a piece of 2 fits and a piece
// of 3 is refused whole.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// Reads the status from the easy handle, so it must run before the handle is cleaned up, and it
// moves the body out, so it works once per transfer. A complete 404 gives ok false, isNetworkError
// false, the body and "HTTP status 404".
WebResult resultOf(Transfer& t, CURLcode code) {
    WebResult r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.httpStatus);
    if (code == CURLE_OK) {
        r.ok = r.httpStatus >= 200 && r.httpStatus < 300;
        r.body = std::move(t.body);
        if (!r.ok) r.error = "HTTP status " + std::to_string(r.httpStatus);
        return r;
    }
    // Every failure without a complete response counts as a connection error, the
    // one case the game tells apart ("not connected to the server").
    r.isNetworkError = true;
    // Tested first, because curl itself would report this case as a mere write error.
    if (t.tooLarge) r.error = "response larger than " + std::to_string(t.maxBytes) + " bytes";
    else r.error = t.error[0] ? t.error : curl_easy_strerror(code);
    return r;
}

}  // namespace

// Shared with queued completions, so one that runs after the client is gone still has a map to
// look in and finds it empty.
struct WebClient::Callbacks {
    std::unordered_map<WebRequestId, std::function<void(WebResult)>> byId;
};

// The mutex guards incoming, cancelled and stop. While the thread runs, multi belongs to it,
// except for curl_multi_wakeup, which libcurl allows from other threads.
struct WebClient::Worker {
    std::mutex mutex;
    std::vector<Request> incoming;
    std::vector<WebRequestId> cancelled;
    bool stop = false;
    CURLM* multi = nullptr;
    std::thread thread;
};

WebClient::WebClient(MainThreadQueue& completions, WebOptions defaults)
    : queue_(completions), defaults_(defaults), callbacks_(std::make_shared<Callbacks>()), previous_(currentClient) {
    // curl's global setup is per process, so it runs once however many clients are made.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    currentClient = this;
}

WebClient::~WebClient() {
    if (worker_) {
        {
            std::lock_guard lock(worker_->mutex);
            worker_->stop = true;
        }
        // Ends a poll in progress, so the join is quick. The multi handle may go only after the
        // join, when the worker has taken its easy handles out.
        curl_multi_wakeup(worker_->multi);
        worker_->thread.join();
        curl_multi_cleanup(worker_->multi);
    }
    // Dropped here, on the main thread: a callback may hold a waiting routine.
    auto dropped = std::move(callbacks_->byId);
    // The map must be empty before the callbacks are destroyed: an object captured by one may call
    // cancel() from its destructor, which then returns early instead of waking a multi handle
    // already cleaned up.
    callbacks_->byId.clear();
    dropped.clear();
    if (currentClient == this) currentClient = previous_;
}

WebClient* WebClient::current() { return currentClient; }

WebRequestId WebClient::get(std::string url, std::function<void(WebResult)> onDone) {
    return get(std::move(url), defaults_, std::move(onDone));
}

WebRequestId WebClient::get(std::string url, const WebOptions& options, std::function<void(WebResult)> onDone) {
    WebRequest request;
    request.url = std::move(url);
    return send(std::move(request), options, std::move(onDone));
}

WebRequestId WebClient::send(WebRequest request, const WebOptions& options, std::function<void(WebResult)> onDone) {
    const WebRequestId id = ++nextId_;
    callbacks_->byId[id] = std::move(onDone);
    if (!worker_) startWorker();
    {
        std::lock_guard lock(worker_->mutex);
        worker_->incoming.push_back({id, std::move(request), options});
    }
    curl_multi_wakeup(worker_->multi);
    return id;
}

// Erasing the callback is what keeps onDone from running, even if the completion already sits in
// the queue; telling the worker just ends the transfer early. An entry in the map means send() has
// run, so worker_ exists.
void WebClient::cancel(WebRequestId id) {
    auto it = callbacks_->byId.find(id);
    if (it == callbacks_->byId.end()) return;
    auto fn = std::move(it->second);
    callbacks_->byId.erase(it);
    {
        std::lock_guard lock(worker_->mutex);
        worker_->cancelled.push_back(id);
    }
    curl_multi_wakeup(worker_->multi);
}

std::size_t WebClient::pending() const { return callbacks_->byId.size(); }

void WebClient::startWorker() {
    worker_ = std::make_unique<Worker>();
    worker_->multi = curl_multi_init();
    Worker* w = worker_.get();
    MainThreadQueue* queue = &queue_;
    std::shared_ptr<Callbacks> callbacks = callbacks_;

    // The completion runs on the main thread; it finds nothing when the request was
    // cancelled or the client has gone in the meantime.
    auto deliver = [queue, callbacks](WebRequestId id, WebResult result) {
        queue->post([callbacks, id, result = std::move(result)]() mutable {
            auto it = callbacks->byId.find(id);
            if (it == callbacks->byId.end()) return;
            // Taken out and erased before the call, so fn may itself call send() or cancel(),
            // which change the map, and pending() no longer counts this request.
            auto fn = std::move(it->second);
            callbacks->byId.erase(it);
            if (!result.ok) spdlog::debug("Web request {} failed: {}", id, result.error);
            try {
                fn(std::move(result));
            } catch (const std::exception& e) {
                spdlog::error("Web request {}: completion threw: {}", id, e.what());
            } catch (...) {
                spdlog::error("Web request {}: completion threw", id);
            }
        });
    };

    w->thread = std::thread([w, deliver] {
        std::unordered_map<WebRequestId, std::unique_ptr<Transfer>> active;
        // The handle leaves the multi before its cleanup, and the headers are freed last because
        // the handle points to them. An unknown id is ignored, which covers a cancel that arrives
        // after the transfer ended.
        auto finish = [&](WebRequestId id) {
            auto it = active.find(id);
            if (it == active.end()) return;
            curl_multi_remove_handle(w->multi, it->second->easy);
            curl_easy_cleanup(it->second->easy);
            curl_slist_free_all(it->second->headers);
            active.erase(it);
        };

        while (true) {
            std::vector<Request> incoming;
            std::vector<WebRequestId> cancelled;
            {
                // Swapping holds the lock only briefly, so the main thread does not wait for
                // curl's work.
                std::lock_guard lock(w->mutex);
                if (w->stop) break;
                incoming.swap(w->incoming);
                cancelled.swap(w->cancelled);
            }
            for (Request& req : incoming) {
                auto t = std::make_unique<Transfer>();
                t->id = req.id;
                t->maxBytes = req.options.maxBodyBytes;
                t->easy = curl_easy_init();
                if (!t->easy) {
                    WebResult r;
                    r.isNetworkError = true;
                    r.error = "could not start the request";
                    deliver(req.id, std::move(r));
                    continue;
                }
                CURL* e = t->easy;
                const WebRequest& wr = req.request;
                curl_easy_setopt(e, CURLOPT_URL, wr.url.c_str());
                curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // worker threads must not get SIGALRM
                curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(req.options.timeoutMs));
                curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(req.options.connectTimeoutMs));
                curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
                curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
                // One header is enough to turn redirects off; a 302 then comes back as the result,
                // with ok false.
                const bool plainGet = wr.method == "GET" && wr.headers.empty() && wr.body.empty();
                curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, plainGet ? 1L : 0L);
                curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
                if (!plainGet) {
                    for (const std::string& h : wr.headers) t->headers = curl_slist_append(t->headers, h.c_str());
                    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
                    if (wr.method != "GET") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, wr.method.c_str());
                    if (wr.method != "GET" || !wr.body.empty()) {
                        // curl keeps the pointer given to CURLOPT_POSTFIELDS and copies nothing,
                        // while req dies at the end of this round. The explicit size lets the body
                        // contain zero bytes.
                        t->sent = wr.body;
                        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->sent.size()));
                        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->sent.data());
                    }
                }
                curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
                curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
                curl_easy_setopt(e, CURLOPT_USERAGENT, "LintarParuvel/" LP_VERSION);
                curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody);
                // The Transfer lives on the heap, so these raw pointers stay good when t moves
                // into active.
                curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
                curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
                curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
                if (curl_multi_add_handle(w->multi, e) != CURLM_OK) {
                    curl_easy_cleanup(e);
                    curl_slist_free_all(t->headers);
                    WebResult r;
                    r.isNetworkError = true;
                    r.error = "could not start the request";
                    deliver(req.id, std::move(r));
                    continue;
                }
                active[req.id] = std::move(t);
            }
            // Comes after the incoming loop because a request sent and cancelled within one round
            // is in both lists; in the other order the cancel would find nothing and the transfer
            // would run on.
            for (WebRequestId id : cancelled) finish(id);

            int running = 0;
            curl_multi_perform(w->multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(w->multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
                const CURLcode code = msg->data.result;
                // Delivered before finish(), which destroys both the handle and the Transfer that
                // resultOf() reads.
                deliver(t->id, resultOf(*t, code));
                finish(t->id);  // msg is invalid from here on
            }
            // Sleeps until there is socket activity, a wakeup or 1000 ms have passed. A wakeup
            // sent just before the poll still ends it, so new work is not left waiting.
            curl_multi_poll(w->multi, nullptr, 0, 1000, nullptr);
        }
        // After a stop, transfers in flight are freed without a result being delivered.
        for (auto& [id, t] : active) {
            curl_multi_remove_handle(w->multi, t->easy);
            curl_easy_cleanup(t->easy);
            curl_slist_free_all(t->headers);
        }
    });
}

}  // namespace eng
