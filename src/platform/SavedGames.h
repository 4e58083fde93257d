#pragma once
// The platform's saved games as the game sees them: the player signs in, a
// saved game is opened by name (the longest-played version when copies
// disagree), read and committed with a description and a played time. Every
// answer arrives through its callback on the main thread, never inside the
// call. The game's own server is the service unless a test sets another.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class SavedGameStatus {
    Success,
    NotSignedIn,  // no player: sign-in failed or the game plays offline
    NoAnswer,     // the service could not be reached or did not answer in time
    Refused       // the service answered, but not with what was asked
};

// A saved game as the last open or commit saw it.
struct SavedGameHandle {
    std::string name;
    std::optional<std::int64_t> version;  // none while nothing is stored under the name
    std::int64_t playedTimeMs = 0;
    std::string description;
    std::vector<std::uint8_t> data;  // what the open found (empty for a new saved game)
};

struct SignedInPlayer {
    std::string playerId;  // stable: the service's id of the account
    std::string displayName;
    bool developer = false;  // the service names the account one of the developers'
};

struct CommitAnswer {
    SavedGameStatus status = SavedGameStatus::NoAnswer;
    bool stored = false;     // the committed data is the saved game now (else a longer-played copy won)
    SavedGameHandle handle;  // the saved game after the commit
};

class SavedGames {
public:
    virtual ~SavedGames() = default;
    // Signs the player in; done gets the player, or nothing when that failed.
    virtual void signIn(std::function<void(std::optional<SignedInPlayer>)> done) = 0;
    // Opens the saved game of that name; a name never used opens as an empty saved game.
    virtual void open(const std::string& name, std::function<void(SavedGameStatus, SavedGameHandle)> done) = 0;
    // The data of an opened saved game.
    virtual void read(const SavedGameHandle& game,
                      std::function<void(SavedGameStatus, std::vector<std::uint8_t>)> done) = 0;
    // Writes data over the opened version, with its description and played time.
    virtual void commit(const SavedGameHandle& game, std::vector<std::uint8_t> data, const std::string& description,
                        std::int64_t playedTimeMs, std::function<void(CommitAnswer)> done) = 0;
};

// The service a test set, or null: the game's own server then.
SavedGames* savedGamesOverride();
void setSavedGames(SavedGames* service);  // nullptr: back to the game's server

}  // namespace platform
