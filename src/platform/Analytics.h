#pragma once
// The platform's analytics event log as the game sees it. Each event is a log
// line, and the last ones are kept so that tests can see what was logged; a
// sender set by the game (its server's batches) also gets every event.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct AnalyticsEvent {
    std::string name;
    std::string param;  // empty: no parameter
    std::int64_t value = 0;
    std::string text;  // the value of a text parameter
    bool hasText = false;
};

// An event with no parameter, or one whole-number parameter.
void logAnalyticsEvent(const std::string& name, const std::string& param = {}, std::int64_t value = 0);
// An event with one text parameter.
void logAnalyticsEvent(const std::string& name, const std::string& param, const std::string& text);
const std::vector<AnalyticsEvent>& loggedAnalyticsEvents();
void clearLoggedAnalyticsEvents();

// Where every event goes after it is logged; an empty function: nowhere.
void setAnalyticsSender(std::function<void(const AnalyticsEvent&)> sender);

}  // namespace platform
