#pragma once
// Standard base64 with padding, as the server's saved games carry their data.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game::cloud {

std::string toBase64(std::span<const std::uint8_t> bytes);
// nullopt unless the text is standard base64 with its padding (no white space, no other characters).
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text);

}  // namespace game::cloud
