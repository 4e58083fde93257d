#pragma once
// Limits on what a request may carry: body sizes by route, saved-game names, base64.
#include <cstddef>
#include <string>
#include <string_view>

namespace lsrv {

// Most bodies; saved games and analytics batches may be larger.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;
// A saved game's commit: the document in base64 and its fields.
inline constexpr std::size_t kMaxSaveBodyBytes = 2 * 1024 * 1024;
// A batch of analytics events.
inline constexpr std::size_t kMaxAnalyticsBodyBytes = 256 * 1024;
// The largest body any route takes; larger ones are refused before they are read.
inline constexpr std::size_t kMaxAnyBodyBytes = kMaxSaveBodyBytes;

// The largest body the route of this method and path takes.
std::size_t bodyLimitFor(std::string_view method, std::string_view path);

// What a saved game's name may be.
inline constexpr const char* kSaveNameRule = "A saved game's name is 1 to 64 characters of A-Z a-z 0-9 _ . -";
bool isSaveName(std::string_view name);
// Standard base64 with padding, not empty.
bool isBase64(std::string_view text);

}  // namespace lsrv
