// The events as the game's server takes them, and the check of a kept one.
#include "game/online/AnalyticsSender.h"

#include <cstdint>
#include <string_view>

#include "engine/Clock.h"

namespace game::online {

namespace {

// The server keeps names and parameters of up to this many bytes.
constexpr std::size_t kMaxEventText = 100;

// The longest start of s of at most max bytes that does not end inside a UTF-8 sequence.
std::string cut(const std::string& s, std::size_t max) {
    if (s.size() <= max) return s;
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

bool isValidUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

bool isText(const nlohmann::json& e, const char* name, bool required) {
    auto it = e.find(name);
    if (it == e.end()) return !required;
    if (!it->is_string()) return false;
    const auto& s = it->get_ref<const std::string&>();
    return (!required || !s.empty()) && s.size() <= kMaxEventText && isValidUtf8(s);
}

// "YYYY-MM-DDTHH:MM:SSZ" of a moment that exists, digits where digits go (the clock's own
// reader would also take signs and blanks, which the server refuses).
bool isUtcStamp(const std::string& t) {
    constexpr std::string_view kShape = "0000-00-00T00:00:00Z";
    if (t.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (kShape[i] == '0' ? (t[i] < '0' || t[i] > '9') : t[i] != kShape[i]) return false;
    return eng::Clock::parseIso(t.substr(0, 19)).has_value();
}

}  // namespace

std::filesystem::path analyticsQueueFile(const std::filesystem::path& dataDir) {
    return dataDir / "analytics-queue.jsonl";
}

nlohmann::json analyticsEventJson(const platform::AnalyticsEvent& e, const std::string& utcIso) {
    nlohmann::json j = {{"name", cut(e.name, kMaxEventText)}, {"at", utcIso}};
    if (e.hasText) j["param"] = cut(e.param + "=" + e.text, kMaxEventText);
    else if (!e.param.empty()) {
        j["param"] = cut(e.param, kMaxEventText);
        j["value"] = e.value;
    }
    return j;
}

bool isSendableEvent(const nlohmann::json& e) {
    if (!e.is_object() || !isText(e, "name", true) || !isText(e, "param", false)) return false;
    // The server takes signed 64-bit values only; one it refuses loses its whole batch.
    if (auto v = e.find("value");
        v != e.end() && (!v->is_number_integer() || (v->is_number_unsigned() && v->get<std::uint64_t>() > INT64_MAX)))
        return false;
    auto at = e.find("at");
    return at != e.end() && at->is_string() && isUtcStamp(at->get_ref<const std::string&>());
}

}  // namespace game::online
