/*
 * Holds the one settings object that the online code reads, checks server addresses, and picks the
 * version string: the setting if present, else LP_VERSION.
 */
#include "game/online/OnlineSettings.h"

#ifndef LP_VERSION
#define LP_VERSION "dev"
#endif

namespace game::online {

namespace {
OnlineSettings settings_;
}  // namespace

const OnlineSettings& onlineSettings() { return settings_; }

void setOnlineSettings(OnlineSettings settings) { settings_ = std::move(settings); }

std::optional<std::string> normalizeServerUrl(const std::string& text) {
    std::string url = text;
    std::size_t rest = 0;
    if (url.rfind("http://", 0) == 0) rest = 7;
    else if (url.rfind("https://", 0) == 0) rest = 8;
    else return std::nullopt;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f || c == '?' || c == '#' || c == '\\') return std::nullopt;
    while (url.size() > rest && url.back() == '/') url.pop_back();
    if (url.size() == rest || url[rest] == '/' || url[rest] == '@') return std::nullopt;  // no host
    return url;
}

std::string applicationVersion() {
    return settings_.appVersion.empty() ? std::string(LP_VERSION) : settings_.appVersion;
}

}  // namespace game::online
