#pragma once
// The platform's analytics event log as the game sees it. The desktop build
// has no analytics service: each event is a log line, and the last ones are
// kept so that tests can see what was logged; nothing is sent anywhere.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct AnalyticsEvent {
    std::string name;
    std::string param;  // empty: no parameter
    std::int64_t value = 0;
};

void logAnalyticsEvent(const std::string& name, const std::string& param = {}, std::int64_t value = 0);
const std::vector<AnalyticsEvent>& loggedAnalyticsEvents();
void clearLoggedAnalyticsEvents();

}  // namespace platform
