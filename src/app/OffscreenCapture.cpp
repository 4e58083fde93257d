// Headless screenshots: the scene renderer drawing into an off-screen target.
#include <spdlog/spdlog.h>

#include "app/HeadlessDriver.h"
#include "engine/Runtime.h"
#include "engine/sdl/SdlBackend.h"

namespace app {

namespace {

// SDL, the target and the renderer are each made by the first capture that needs them and kept for
// later ones.
class OffscreenCapture : public FrameCapture {
public:
    OffscreenCapture(int w, int h) : w_(w), h_(h) {}
    ~OffscreenCapture() override {
        // The renderer is built on the target, and the target on SDL, so they go in that order.
        // Left to the members' own destruction, both would outlive the shutdown of SDL below.
        renderer_.reset();
        target_.reset();
        if (sdlUp_) eng::sdl::shutdownSdl();
    }

    bool capture(eng::Runtime& rt, const std::filesystem::path& png, std::string& error, bool rgb) override {
        if (!sdlUp_) {
            if (!eng::sdl::initSdl(true)) {
                error = "the renderer could not start";
                return false;
            }
            // Set only on success, so after a failed start the next capture tries again and the
            // destructor has nothing to shut down.
            sdlUp_ = true;
        }
        if (!target_) target_ = std::make_unique<eng::sdl::OffscreenTarget>(w_, h_);
        if (!target_->ok()) {
            error = "no off-screen surface";
            return false;
        }
        if (!renderer_) renderer_ = std::make_unique<eng::sdl::SceneRenderer>(target_->renderer(), rt.resources());
        renderer_->render(rt);
        if (!drawnOnce_) {
            drawnOnce_ = true;  // tools/bench-startup.sh reads this line's time
            spdlog::info("First frame drawn");
        }
        if (png.empty()) return true;  // drawn only (start-up marks)
        if (!renderer_->saveScreenshot(png.string(), rgb)) {
            error = "the PNG could not be written";
            return false;
        }
        return true;
    }

    // Only the renderer was built with the Runtime's resources; the target and SDL stay for the
    // next Runtime.
    void forgetRuntime() override { renderer_.reset(); }

private:
    int w_, h_;
    bool sdlUp_ = false;
    bool drawnOnce_ = false;
    std::unique_ptr<eng::sdl::OffscreenTarget> target_;
    std::unique_ptr<eng::sdl::SceneRenderer> renderer_;
};

}  // namespace

std::unique_ptr<FrameCapture> makeOffscreenCapture(int width, int height) {
    return std::make_unique<OffscreenCapture>(width, height);
}

}  // namespace app
