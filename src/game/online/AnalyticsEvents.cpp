// The events as the game's server takes them, and the check of a kept one.
#include "game/online/AnalyticsSender.h"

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
    if (auto v = e.find("value"); v != e.end() && !v->is_number_integer()) return false;
    auto at = e.find("at");
    return at != e.end() && at->is_string() && at->get_ref<const std::string&>().size() == 20 &&
           eng::Clock::parseIso(at->get<std::string>().substr(0, 19)).has_value() &&
           at->get_ref<const std::string&>().back() == 'Z';
}

}  // namespace game::online
