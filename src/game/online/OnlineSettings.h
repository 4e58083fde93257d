#pragma once
// Where the game's own web server is and how long a request may take: set by
// the application before a game starts (the --server option), read by the
// online components. No server address means offline: nothing is requested.
#include <filesystem>
#include <optional>
#include <string>

namespace game::online {

// A request without an answer in this time is a connection error (milliseconds).
inline constexpr int kRequestTimeoutMs = 15000;

struct OnlineSettings {
    std::string serverUrl;          // "http://127.0.0.1:8480", no trailing "/"; empty: offline
    std::filesystem::path dataDir;  // holds the account file; empty: no account is kept
    int timeoutMs = kRequestTimeoutMs;
    std::string appVersion;    // the application's version; empty: the build's
    bool openBrowser = false;  // addresses really open in the browser (a window, not a headless run)
};

// The settings of the games started from now on.
const OnlineSettings& onlineSettings();
void setOnlineSettings(OnlineSettings settings);

// "http(s)://host[:port][/path]" without blanks or control characters, with any
// trailing "/" removed; nullopt for anything else.
std::optional<std::string> normalizeServerUrl(const std::string& text);

// The version of the running application (the setting, else the build's).
std::string applicationVersion();

}  // namespace game::online
