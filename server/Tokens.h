#pragma once
// Account secrets: random tokens from the operating system, their hashes, and
// a comparison that takes the same time wherever the texts differ.
#include <string>
#include <string_view>

namespace lsrv {

// 32 random bytes from the operating system as 64 lower-case hex characters.
std::string newToken();
// 16 random bytes as 32 hex characters: an account id.
std::string newAccountId();
// Lower-case hex SHA-256 of text.
std::string sha256Hex(std::string_view text);
// Equal texts, compared in time that depends only on their lengths.
bool constantTimeEqual(std::string_view a, std::string_view b);
// True for 64 hex characters (the shape of a token), upper or lower case.
bool looksLikeToken(std::string_view text);

}  // namespace lsrv
