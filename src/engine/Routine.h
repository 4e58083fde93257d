#pragma once
// Routines: game code that waits, written as straight-line C++20 coroutines.
//
//   eng::Routine checkNews() {
//       co_await eng::waitSeconds(1.5f);          // game time, via a delayed call
//       co_await eng::nextFrame();                // the next main-thread drain
//       eng::WebResult r = co_await eng::webGet(url);
//       ...                                       // always back on the main thread
//   }
//
// A routine starts at once when called and runs until its first wait; nobody holds
// it, and its frame is freed when it returns. An exception that escapes it is
// logged and ends it. When what it waits for is dropped (delayed calls cleared, the
// queue destroyed, the web client shut down) the routine is destroyed where it
// stands, without running further; so a routine must not rely on running to its end.
#include <coroutine>
#include <memory>
#include <string>

#include "engine/WebRequest.h"

namespace eng {

class MainThreadQueue;
class TweenManager;

class Routine {
public:
    struct promise_type {
        Routine get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }  // the frame frees itself
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
};

// One pending resumption of a suspended routine, copyable so it fits in a
// std::function. Calling it resumes the routine once; if the last copy dies
// without being called, the routine's frame is destroyed instead of leaking.
class Resumption {
public:
    explicit Resumption(std::coroutine_handle<> handle);
    void operator()() const;

private:
    struct Held;
    std::shared_ptr<Held> held_;
};

struct NextFrameAwaiter {
    MainThreadQueue* queue;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct WaitSecondsAwaiter {
    TweenManager* tweens;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct WebGetAwaiter {
    WebClient* client;  // nullptr: the result below is already final
    std::string url;
    WebResult result;
    bool await_ready() const noexcept { return client == nullptr; }
    void await_suspend(std::coroutine_handle<> h);
    WebResult await_resume() { return std::move(result); }
};

// Resumes on the next drain of the Runtime's main-thread queue (or of `queue`).
NextFrameAwaiter nextFrame();
NextFrameAwaiter nextFrame(MainThreadQueue& queue);

// Resumes after `seconds` of game time, through a delayed call of the Runtime's
// tweens (or of `tweens`), counted like any delayed call made at that point of the
// frame: a wait begun before the frame's tween step counts that frame's delta.
WaitSecondsAwaiter waitSeconds(float seconds);
WaitSecondsAwaiter waitSeconds(float seconds, TweenManager& tweens);

// GET of url through WebClient::current() (or `client`); the result arrives on the
// main thread. Without any client it comes back at once as a network error.
WebGetAwaiter webGet(std::string url);
WebGetAwaiter webGet(WebClient& client, std::string url);

}  // namespace eng
