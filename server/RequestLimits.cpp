/*
 * Judges a request by its text alone: the body limit follows from method and path, and names and
 * base64 are checked character by character without decoding.
 */
#include "RequestLimits.h"

#include <cctype>

namespace lsrv {

namespace {

// Longest saved-game name.
constexpr std::size_t kMaxSaveNameChars = 64;

}  // namespace

std::size_t bodyLimitFor(std::string_view method, std::string_view path) {
    if (method == "PUT" && path.rfind("/api/v1/saves/", 0) == 0) return kMaxSaveBodyBytes;
    if (method == "POST" && path == "/api/v1/analytics") return kMaxAnalyticsBodyBytes;
    return kMaxBodyBytes;
}

bool isSaveName(std::string_view name) {
    if (name.empty() || name.size() > kMaxSaveNameChars) return false;
    for (const unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '.' && c != '-') return false;
    return true;
}

bool isBase64(std::string_view t) {
    if (t.empty() || t.size() % 4 != 0) return false;
    // At most two = count as padding: "QQ==" leaves "QQ" to check, while in "Q===" the third =
    // reaches the loop and is refused.
    std::size_t pad = 0;
    while (pad < 2 && t[t.size() - 1 - pad] == '=') ++pad;
    for (std::size_t i = 0; i < t.size() - pad; ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (!std::isalnum(c) && c != '+' && c != '/') return false;
    }
    return true;
}

}  // namespace lsrv
