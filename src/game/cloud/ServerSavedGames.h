#pragma once
// Saved games on the game's own server, through the scene's server connection:
// the account is the player, an open reads the saved game (its data comes
// with it), a commit writes over the version it was opened at and the server
// keeps the longer-played copy when another device committed in between.
#include "platform/SavedGames.h"

namespace game::cloud {

// Saved-game answers carry the document in base64; the server takes bodies of at most 2 MiB.
inline constexpr std::size_t kMaxSavedGameAnswerBytes = 3 * 1024 * 1024;

class ServerSavedGames : public platform::SavedGames {
public:
    void signIn(std::function<void(std::optional<platform::SignedInPlayer>)> done) override;
    void open(const std::string& name,
              std::function<void(platform::SavedGameStatus, platform::SavedGameHandle)> done) override;
    void read(const platform::SavedGameHandle& game,
              std::function<void(platform::SavedGameStatus, std::vector<std::uint8_t>)> done) override;
    void commit(const platform::SavedGameHandle& game, std::vector<std::uint8_t> data, const std::string& description,
                std::int64_t playedTimeMs, std::function<void(platform::CommitAnswer)> done) override;
};

}  // namespace game::cloud
