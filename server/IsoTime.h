#pragma once
// Moments as ISO-8601 UTC texts ("2026-12-24T10:05:00Z"), both ways.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lsrv {

// The moment as "YYYY-MM-DDTHH:MM:SSZ".
std::string isoUtc(std::int64_t unixSeconds);
// "YYYY-MM-DDTHH:MM:SS" with optional fractions and "Z" or "+00:00"; nullopt for anything else.
std::optional<std::int64_t> parseIsoUtc(std::string_view text);

}  // namespace lsrv
