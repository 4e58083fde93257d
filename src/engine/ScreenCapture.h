#pragma once
// Pictures of the drawn frame asked for by the game. The game asks; the front
// end that draws frames (the window, the headless driver) writes the next frame
// it draws into the asked file before showing it, and the answer comes back on
// the main thread in a frame after the request. Without a front end nothing is written and
// the request waits.
#include <filesystem>
#include <functional>
#include <vector>

namespace eng {

class MainThreadQueue;

class ScreenCapture {
public:
    // True when the file was written.
    using Done = std::function<void(bool written)>;
    // Writes a frame into the file as PNG; true when it did.
    using Writer = std::function<bool(const std::filesystem::path& png)>;

    explicit ScreenCapture(MainThreadQueue& queue) : queue_(queue) {}

    // The next drawn frame goes into png (the whole screen, RGB, 8 bits a channel).
    void request(std::filesystem::path png, Done done);
    // A request waits for a frame.
    bool pending() const { return !requests_.empty(); }
    // For the front end, after drawing a frame and before showing it: every
    // waiting request is written by write; the answers are posted to the main thread.
    void serve(const Writer& write);

private:
    struct Request {
        std::filesystem::path png;
        Done done;
    };
    MainThreadQueue& queue_;
    std::vector<Request> requests_;
};

}  // namespace eng
