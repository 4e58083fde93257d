#pragma once
// The cloud save: signs the player in to the saved-games service at start,
// copies the save document to the saved game "LintParDataCloud" and back.
// One flow runs at a time; every step waits for the service's answer in its
// callback, so no frame waits. "Saved" is said only once the service has
// stored the document, and a downloaded document is checked whole before any
// of it is applied. A component on the controller's object ("GameManager").
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "platform/SavedGames.h"

namespace game {

class CloudSaver : public eng::ComponentT<CloudSaver> {
public:
    static constexpr const char* kTypeName = "CloudSaver";
    static constexpr const char* kSavedGameName = "LintParDataCloud";

    bool userSignedIn = false;
    std::optional<platform::SavedGameHandle> currentGame;  // the saved game of the last successful open

    // The one of the running scene, or null.
    static CloudSaver* find();
    // Whether the player is signed in to the cloud save, and the name to show for them.
    static bool signedIn();
    static std::string playerName();

    // Signs in unless signed in; fromButton: a failure is told to the player.
    void SignInUser(bool fromButton = false);
    // Copies the document to the cloud (the first time in a run, after a confirmation).
    void SaveGame();
    // Replaces the local progress with the cloud's document, when that one passes every check.
    void LoadGame();
    // The save document's compact JSON text.
    std::string getDataStringToSave() const;
    // A save or a load is running.
    bool busy() const { return busy_; }

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    platform::SavedGames& service();
    void showLoading(const char* textKey);
    void hideLoading();
    void finish();
    void askToConfirmFirstSave();
    void commitTo(std::uint32_t flow, const platform::SavedGameHandle& game, std::vector<std::uint8_t> bytes);
    void loadBytes(const std::vector<std::uint8_t>& bytes);
    void tellNoAnswer(platform::SavedGameStatus status);

    // The running flow's number: an answer of an earlier flow (one that timed out) is dropped.
    std::uint32_t flow_ = 0;
    bool current(std::uint32_t flow) const { return busy_ && flow == flow_; }
    std::uint32_t begin(const char* loadingTextKey);
    bool busy_ = false;
    bool signingIn_ = false;
    eng::TweenId loadingTimer_ = 0;
    std::shared_ptr<platform::SavedGames> server_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
