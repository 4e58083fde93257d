#include "platform/Analytics.h"

#include <spdlog/spdlog.h>

namespace platform {

namespace {
constexpr std::size_t kKeptEvents = 32;

std::vector<AnalyticsEvent>& eventLog() {
    static std::vector<AnalyticsEvent> log;
    return log;
}
}  // namespace

void logAnalyticsEvent(const std::string& name, const std::string& param, std::int64_t value) {
    if (param.empty()) spdlog::info("Analytics: {}", name);
    else spdlog::info("Analytics: {} ({}={})", name, param, value);
    auto& log = eventLog();
    if (log.size() >= kKeptEvents) log.erase(log.begin());
    log.push_back({name, param, value});
}

const std::vector<AnalyticsEvent>& loggedAnalyticsEvents() { return eventLog(); }

void clearLoggedAnalyticsEvents() { eventLog().clear(); }

}  // namespace platform
