#pragma once
// The platform's rewarded-advert service as the game sees it. A service may
// report from any thread; what the game registers as callbacks must only raise
// flags that the main thread reads in its next frame.
#include <functional>
#include <memory>
#include <string>

namespace platform {

// What one advert reports. Any of them may be empty.
struct RewardedCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void()> closed;
    std::function<void(double amount, const std::string& type)> earned;
};

// One rewarded advert: requested, loaded, shown once.
class RewardedAdvert {
public:
    // No callback of this advert runs once the destructor has returned.
    virtual ~RewardedAdvert() = default;
    // Starts loading; the answer comes through loaded or failedToLoad.
    virtual void load() = 0;
    // Whether it is loaded and not shown yet.
    virtual bool isLoaded() const = 0;
    // Shows it over the game; opening, earned and closed (or failedToShow) follow.
    virtual void show() = 0;
    // True once it has reported closed or failed to show: it can go.
    virtual bool finished() const = 0;
};

class AdvertService {
public:
    virtual ~AdvertService() = default;
    // Starts the service; done may run on another thread.
    virtual void initialise(std::function<void()> done) = 0;
    // A new advert of the unit id, reporting through callbacks.
    virtual std::unique_ptr<RewardedAdvert> createRewarded(const std::string& unitId, RewardedCallbacks callbacks) = 0;
};

// The service the game uses: the house adverts unless one was set.
AdvertService& advertService();
// nullptr: back to the house adverts.
void setAdvertService(AdvertService* service);

}  // namespace platform
