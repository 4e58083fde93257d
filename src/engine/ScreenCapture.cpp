#include "engine/ScreenCapture.h"

#include <utility>

#include "engine/MainThreadQueue.h"

namespace eng {

void ScreenCapture::request(std::filesystem::path png, Done done) {
    requests_.push_back({std::move(png), std::move(done)});
}

void ScreenCapture::serve(const Writer& write) {
    // A request made by an answer waits for the next frame.
    std::vector<Request> now;
    now.swap(requests_);
    for (Request& r : now) {
        const bool ok = write(r.png);
        if (r.done) queue_.post([done = std::move(r.done), ok] { done(ok); });
    }
}

}  // namespace eng
