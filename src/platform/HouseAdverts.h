#pragma once
// The desktop's advert service: the game's own "house" adverts. An advert
// loads on a worker thread after a short delay and is shown on a screen that
// the game provides (a full-screen card with a countdown and a close button);
// every report reaches the callbacks from the worker thread, as a mobile
// advertising service's would. A mode makes loading or showing fail on
// purpose, so that every path can be tried.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Adverts.h"

namespace platform {

enum class HouseAdvertMode {
    Normal,    // adverts load and show
    FailLoad,  // every load reports failure
    FailShow,  // adverts load, but showing one reports failure
};

// "normal", "fail-load", "fail-show"; nullopt for anything else.
std::optional<HouseAdvertMode> parseHouseAdvertMode(std::string_view text);
const char* houseAdvertModeName(HouseAdvertMode mode);

class HouseAdverts;
struct HouseAdvertState;  // one advert's state, shared with the worker

// One showing of a house advert, handed to the screen. Main thread.
class HouseAdvertSession {
public:
    // The countdown is over: the reward is earned (reported once).
    void watched();
    // The player closed the advert (reported once; nothing is earned after it).
    void closed();
    bool isClosed() const { return closed_; }
    bool wasWatched() const { return watched_; }

private:
    friend class HouseAdverts;
    HouseAdvertSession(HouseAdverts& service, std::weak_ptr<HouseAdvertState> advert)
        : service_(service), advert_(std::move(advert)) {}
    HouseAdverts& service_;
    std::weak_ptr<HouseAdvertState> advert_;
    bool watched_ = false;
    bool closed_ = false;
};

// What the game draws a house advert on. Main thread.
class HouseAdvertScreen {
public:
    virtual ~HouseAdvertScreen() = default;
    // Shows an advert; the screen reports through the session.
    virtual void open(std::shared_ptr<HouseAdvertSession> session) = 0;
    // Whether an advert is on the screen.
    virtual bool isOpen() const = 0;
    // Seconds of the countdown still to watch (0 once watched).
    virtual float secondsLeft() const = 0;
    // What the close button does.
    virtual void closeByPlayer() = 0;
};

class HouseAdverts : public AdvertService {
public:
    // A stand-in for the network: how long an advert takes to load.
    static constexpr std::chrono::milliseconds kDefaultLoadDelay{800};

    HouseAdverts();
    ~HouseAdverts() override;  // stops the worker; pending reports are dropped
    HouseAdverts(const HouseAdverts&) = delete;
    HouseAdverts& operator=(const HouseAdverts&) = delete;

    void initialise(std::function<void()> done) override;
    std::unique_ptr<RewardedAdvert> createRewarded(const std::string& unitId, RewardedCallbacks callbacks) override;

    // What loading and showing do from now on.
    void setMode(HouseAdvertMode mode);
    HouseAdvertMode mode() const;
    void setLoadDelay(std::chrono::milliseconds delay);
    // The screen adverts are shown on; nullptr: none (showing then fails).
    void setScreen(HouseAdvertScreen* screen) { screen_ = screen; }
    HouseAdvertScreen* screen() const { return screen_; }
    // Waits until every report posted so far has been delivered.
    void settle();

private:
    friend class HouseAdvertSession;
    class Advert;
    // Runs job on the worker, after delay.
    void post(std::function<void()> job, std::chrono::milliseconds delay = {});
    void run();

    struct Job {
        std::function<void()> fn;
        std::chrono::milliseconds delay;
    };
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    HouseAdvertMode mode_ = HouseAdvertMode::Normal;
    std::chrono::milliseconds loadDelay_ = kDefaultLoadDelay;
    HouseAdvertScreen* screen_ = nullptr;
    std::thread worker_;
};

// The game's one house advert service.
HouseAdverts& houseAdverts();

}  // namespace platform
