#pragma once
// Checks of outside input: display names, coupon codes, prizes, dates, counts.
// None throws; each failure says why.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lsrv {

// Longest display name, in characters.
inline constexpr std::size_t kMaxDisplayNameChars = 24;
// Longest coupon code, in bytes.
inline constexpr std::size_t kMaxCodeBytes = 64;
// Prizes are credited as signed 32-bit amounts by the game.
inline constexpr std::int64_t kMaxPrize = 2147483647;

struct Checked {
    bool ok = false;
    std::string value;  // the accepted value (a trimmed name)
    std::string why;    // set when not ok
};

bool isValidUtf8(std::string_view s);
// A display name: trimmed, 1-24 characters of UTF-8, no control characters.
Checked checkDisplayName(std::string_view name);
// A coupon code an operator adds: 1-64 bytes of UTF-8, not only blanks, no control characters.
Checked checkCouponCode(std::string_view code);
// True when a code could name a coupon (what checkCouponCode accepts); others are never found.
bool couldBeCouponCode(std::string_view code);
// A decimal prize 1 ... 2,147,483,647.
std::optional<std::int64_t> parsePrize(std::string_view text, std::string& why);
// A day YYYY-MM-DD that exists.
bool isIsoDate(std::string_view text);
// A positive decimal count.
std::optional<std::int64_t> parsePositive(std::string_view text);

}  // namespace lsrv
