#pragma once
// The player's account on the game's server, kept in DATA/account.json:
// {"server": URL, "accountId": …, "displayName": …, "token": …}. The file is
// readable by the user only and written atomically (a temporary file renamed
// over it), so a crash leaves the old account or the new one. The token is a
// secret: nothing here logs it.
#include <filesystem>
#include <optional>
#include <string>

namespace game::online {

struct Account {
    std::string server;  // the base address the account belongs to
    std::string accountId;
    std::string displayName;
    std::string token;  // 64 hex characters
};

// DATA/account.json of a data folder.
std::filesystem::path accountFile(const std::filesystem::path& dataDir);

// The account in the file; nullopt when there is none or it does not read
// (error then says why, without the token).
std::optional<Account> readAccount(const std::filesystem::path& file, std::string& error);

// Writes the account with mode 0600; false with error when it could not be written
// (the old file then stays as it was).
bool writeAccount(const std::filesystem::path& file, const Account& account, std::string& error);

// A token as the server issues it: 64 hex characters.
bool isWellFormedToken(const std::string& token);

}  // namespace game::online
