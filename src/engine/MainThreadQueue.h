#pragma once
// Work handed to the main thread: worker threads (web requests, file loads) and
// resumed routines post here; the frame runs everything posted, in order.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
public:
    // Any thread.
    void post(std::function<void()> fn);
    // Main thread, once per frame. Work posted while draining runs next frame.
    void drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
};

}  // namespace eng
