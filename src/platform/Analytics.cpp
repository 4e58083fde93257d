/*
 * Turns each call into a log line and an event, which goes through keep() into a bounded list and
 * then on to the sender, if one is set. The list and the sender live in function-local statics
 * built on first use, so logging also works while other globals are still being constructed.
 */
#include "platform/Analytics.h"

#include <spdlog/spdlog.h>

namespace platform {

namespace {
constexpr std::size_t kKeptEvents = 32;

std::vector<AnalyticsEvent>& eventLog() {
    static std::vector<AnalyticsEvent> log;
    return log;
}

std::function<void(const AnalyticsEvent&)>& sender() {
    static std::function<void(const AnalyticsEvent&)> s;
    return s;
}

void keep(AnalyticsEvent e) {
    auto& log = eventLog();
    // The oldest goes first: with 32 kept, the 33rd event pushes out the 1st.
    if (log.size() >= kKeptEvents) log.erase(log.begin());
    log.push_back(e);
    if (sender()) sender()(log.back());
}
}  // namespace

void logAnalyticsEvent(const std::string& name, const std::string& param, std::int64_t value) {
    if (param.empty()) spdlog::info("Analytics: {}", name);
    else spdlog::info("Analytics: {} ({}={})", name, param, value);
    keep({name, param, value, {}, false});
}

void logAnalyticsEvent(const std::string& name, const std::string& param, const std::string& text) {
    spdlog::info("Analytics: {} ({}=\"{}\")", name, param, text);
    keep({name, param, 0, text, true});
}

const std::vector<AnalyticsEvent>& loggedAnalyticsEvents() { return eventLog(); }

void clearLoggedAnalyticsEvents() { eventLog().clear(); }

void setAnalyticsSender(std::function<void(const AnalyticsEvent&)> s) { sender() = std::move(s); }

}  // namespace platform
