/*
 * Ties suspended coroutines to the main-thread queue, delayed calls and web requests. Each
 * await_suspend wraps the coroutine handle in a Resumption and gives it to one of these services
 * as a callback: calling it continues the routine, while dropping the last copy uncalled destroys
 * the frame.
 */
#include "engine/Routine.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

#include "engine/MainThreadQueue.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"

namespace eng {

void Routine::promise_type::unhandled_exception() noexcept {
    // Rethrowing is the way to get at the exception in flight. Since it ends here, the coroutine
    // goes on to its final suspend point, where the frame is freed.
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("Routine ended by an exception: {}", e.what());
    } catch (...) {
        spdlog::error("Routine ended by an unknown exception");
    }
}

// All copies of a Resumption share one Held, so a call through one copy empties it for the others
// and a second call does nothing.
struct Resumption::Held {
    std::coroutine_handle<> handle;
    ~Held() {
        if (handle) handle.destroy();
    }
};

Resumption::Resumption(std::coroutine_handle<> handle) : held_(std::make_shared<Held>()) { held_->handle = handle; }

void Resumption::operator()() const {
    // Taken out first: once resumed the routine owns (and may free) its frame.
    if (auto h = std::exchange(held_->handle, {})) h.resume();
}

void NextFrameAwaiter::await_suspend(std::coroutine_handle<> h) const { queue->post(Resumption(h)); }

void WaitSecondsAwaiter::await_suspend(std::coroutine_handle<> h) const { tweens->delayedCall(seconds, Resumption(h)); }

void WebGetAwaiter::await_suspend(std::coroutine_handle<> h) {
    // `this` lives in the suspended frame, which stays until the callback runs or is dropped.
    client->get(url, [this, resume = Resumption(h)](WebResult r) {
        // Stored before resuming, since await_resume moves it out at once.
        result = std::move(r);
        resume();
    });
}

NextFrameAwaiter nextFrame() { return {&Runtime::get().mainThread()}; }
NextFrameAwaiter nextFrame(MainThreadQueue& queue) { return {&queue}; }

WaitSecondsAwaiter waitSeconds(float seconds) { return {&Runtime::get().tweens(), seconds}; }
WaitSecondsAwaiter waitSeconds(float seconds, TweenManager& tweens) { return {&tweens, seconds}; }

WebGetAwaiter webGet(std::string url) {
    if (WebClient* client = WebClient::current()) return webGet(*client, std::move(url));
    // With a null client await_ready is true, so the routine never suspends and reads this error
    // directly.
    WebGetAwaiter a{nullptr, std::move(url), {}};
    a.result.isNetworkError = true;
    a.result.error = "no web client is running";
    spdlog::error("Web request to {} not sent: {}", a.url, a.result.error);
    return a;
}

WebGetAwaiter webGet(WebClient& client, std::string url) { return {&client, std::move(url), {}}; }

}  // namespace eng
