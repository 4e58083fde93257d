/*
 * Runs rewarded adverts through one worker thread that takes jobs from a queue in posting order.
 * Loading, showing and the session held by the screen never call the callbacks themselves; they
 * post jobs that do. Each such job holds a weak pointer to the advert's state, so a report for a
 * destroyed advert is dropped. The order opening, earned, closed rests on that single queue.
 */
#include "platform/HouseAdverts.h"

#include <atomic>

#include <spdlog/spdlog.h>

namespace platform {

// The reward a house advert pays in the service's own terms (the game ignores both).
constexpr double kRewardAmount = 1;
constexpr const char* kRewardType = "house";

std::optional<HouseAdvertMode> parseHouseAdvertMode(std::string_view text) {
    if (text == "normal") return HouseAdvertMode::Normal;
    if (text == "fail-load") return HouseAdvertMode::FailLoad;
    if (text == "fail-show") return HouseAdvertMode::FailShow;
    return std::nullopt;
}

const char* houseAdvertModeName(HouseAdvertMode mode) {
    switch (mode) {
        case HouseAdvertMode::Normal: return "normal";
        case HouseAdvertMode::FailLoad: return "fail-load";
        case HouseAdvertMode::FailShow: return "fail-show";
    }
    return "normal";
}

// Written by the main thread and the worker; the callbacks run under the lock,
// so that the advert's destructor waits for a report being delivered.
struct HouseAdvertState {
    std::mutex lock;
    bool alive = true;
    RewardedCallbacks callbacks;
    // The flags are atomic because the advert reads them without taking the lock while the worker
    // sets them.
    std::atomic<bool> loading{false};
    std::atomic<bool> loaded{false};
    std::atomic<bool> shown{false};
    std::atomic<bool> finished{false};

    template <class F>
    void deliver(F&& f) {
        // The mutex is not recursive and the advert's destructor takes it too, so a callback must
        // not destroy its own advert.
        std::lock_guard<std::mutex> g(lock);
        if (alive) f(callbacks);
    }
};

class HouseAdverts::Advert : public RewardedAdvert {
public:
    Advert(HouseAdverts& service, RewardedCallbacks callbacks)
        : service_(service), state_(std::make_shared<HouseAdvertState>()) {
        state_->callbacks = std::move(callbacks);
    }
    ~Advert() override {
        std::lock_guard<std::mutex> g(state_->lock);
        state_->alive = false;
        state_->callbacks = {};
    }

    void load() override {
        // A failed load leaves all three flags false, so the same advert may try again; one that
        // loaded or was shown cannot load twice.
        if (state_->loading || state_->loaded || state_->shown) return;
        state_->loading = true;
        // Read before the block below, since mode() locks the same mutex. The outcome is fixed
        // here: a later setMode does not change a load under way.
        const bool fails = service_.mode() == HouseAdvertMode::FailLoad;
        std::chrono::milliseconds delay;
        {
            std::lock_guard<std::mutex> g(service_.mutex_);
            delay = service_.loadDelay_;
        }
        std::weak_ptr<HouseAdvertState> weak = state_;
        service_.post(
            [weak, fails] {
                auto s = weak.lock();
                if (!s) return;
                s->loading = false;
                if (fails) {
                    s->deliver([](RewardedCallbacks& c) {
                        if (c.failedToLoad) c.failedToLoad("no house advert to show");
                    });
                    return;
                }
                // Set before the report, so isLoaded() already holds inside the loaded callback.
                s->loaded = true;
                s->deliver([](RewardedCallbacks& c) {
                    if (c.loaded) c.loaded();
                });
            },
            delay);
    }

    bool isLoaded() const override { return state_->loaded && !state_->shown; }

    void show() override {
        if (state_->shown) return;
        std::weak_ptr<HouseAdvertState> weak = state_;
        // Marks the advert as used at once, so a second show() does nothing, but leaves the report
        // to the worker. The reasons passed in are string literals, which outlive the posted job.
        auto failShow = [this, weak](const char* why) {
            state_->shown = true;
            service_.post([weak, why] {
                auto s = weak.lock();
                if (!s) return;
                s->deliver([why](RewardedCallbacks& c) {
                    if (c.failedToShow) c.failedToShow(why);
                });
                s->finished = true;
            });
        };
        if (!state_->loaded) return failShow("the house advert has not loaded");
        if (service_.mode() == HouseAdvertMode::FailShow) return failShow("the house advert could not be shown");
        HouseAdvertScreen* screen = service_.screen();
        if (!screen) return failShow("there is no screen to show the house advert on");
        if (screen->isOpen()) return failShow("another house advert is showing");
        state_->shown = true;
        // Posted before the screen opens: even if the screen calls the session from within open(),
        // opening is queued ahead of earned and closed.
        service_.post([weak] {
            if (auto s = weak.lock())
                s->deliver([](RewardedCallbacks& c) {
                    if (c.opening) c.opening();
                });
        });
        screen->open(std::shared_ptr<HouseAdvertSession>(new HouseAdvertSession(service_, weak)));
    }

    // True once the closed or failedToShow report has been delivered; a failed load does not set
    // it.
    bool finished() const override { return state_->finished; }

private:
    HouseAdverts& service_;
    std::shared_ptr<HouseAdvertState> state_;
};

void HouseAdvertSession::watched() {
    if (watched_ || closed_) return;
    watched_ = true;
    // A local copy, so that the job does not depend on the session still existing when it runs.
    std::weak_ptr<HouseAdvertState> weak = advert_;
    service_.post([weak] {
        if (auto s = weak.lock())
            s->deliver([](RewardedCallbacks& c) {
                if (c.earned) c.earned(kRewardAmount, kRewardType);
            });
    });
}

void HouseAdvertSession::closed() {
    if (closed_) return;
    closed_ = true;
    std::weak_ptr<HouseAdvertState> weak = advert_;
    service_.post([weak] {
        auto s = weak.lock();
        if (!s) return;
        s->deliver([](RewardedCallbacks& c) {
            if (c.closed) c.closed();
        });
        // Only now may the advert go: an earned report before it has been delivered.
        s->finished = true;
    });
}

// The thread starts here, which is sound because worker_ is declared last: the mutex, conditions
// and queue it uses are already built.
HouseAdverts::HouseAdverts() : worker_([this] { run(); }) {}

HouseAdverts::~HouseAdverts() {
    {
        // Setting stop_ under the mutex keeps the worker from missing the wake between its check
        // and its wait. A job already running is finished before join returns.
        std::lock_guard<std::mutex> g(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void HouseAdverts::initialise(std::function<void()> done) {
    post([done = std::move(done)] {
        if (done) done();
    });
}

std::unique_ptr<RewardedAdvert> HouseAdverts::createRewarded(const std::string& unitId, RewardedCallbacks callbacks) {
    spdlog::debug("House advert for unit {}", unitId);
    // The advert keeps a reference to this service, so it must not outlive it.
    return std::make_unique<Advert>(*this, std::move(callbacks));
}

void HouseAdverts::setMode(HouseAdvertMode mode) {
    std::lock_guard<std::mutex> g(mutex_);
    mode_ = mode;
}

HouseAdvertMode HouseAdverts::mode() const {
    std::lock_guard<std::mutex> g(mutex_);
    return mode_;
}

void HouseAdverts::setLoadDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> g(mutex_);
    loadDelay_ = delay;
}

void HouseAdverts::settle() {
    std::unique_lock<std::mutex> g(mutex_);
    // An empty queue is not enough, because run() removes a job before its delay and its call;
    // busy_ covers that time. Calling this from a job would wait on itself.
    idle_.wait(g, [this] { return stop_ || (jobs_.empty() && !busy_); });
}

void HouseAdverts::post(std::function<void()> job, std::chrono::milliseconds delay) {
    {
        std::lock_guard<std::mutex> g(mutex_);
        if (stop_) return;
        jobs_.push_back({std::move(job), delay});
    }
    wake_.notify_all();
}

void HouseAdverts::run() {
    std::unique_lock<std::mutex> g(mutex_);
    for (;;) {
        wake_.wait(g, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) break;
        // The delay counts from here, not from posting, and holds up the jobs behind it. Two loads
        // posted together at 800 ms finish after about 800 and 1600 ms.
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        if (job.delay.count() > 0) {
            // The wait ends early when the service stops.
            wake_.wait_for(g, job.delay, [this] { return stop_; });
            if (stop_) break;
        }
        // Jobs run without the mutex, so a callback may post further jobs or read the mode.
        g.unlock();
        job.fn();
        g.lock();
        busy_ = false;
        // A job that posted another leaves the queue filled, so settle() goes on waiting for that
        // one too.
        if (jobs_.empty()) idle_.notify_all();
    }
    busy_ = false;
    // Frees a settle() still waiting when the service stops, as dropped jobs will never empty the
    // queue in the loop.
    idle_.notify_all();
}

HouseAdverts& houseAdverts() {
    static HouseAdverts service;
    return service;
}

}  // namespace platform
