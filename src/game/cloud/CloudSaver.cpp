/*
 * Runs sign-in, save and load against the saved-games service as chains of callbacks. A save opens
 * the saved game and commits the bytes taken at its start; a load opens it, reads it and hands the
 * bytes on to be checked. begin() numbers each save or load, and their service callbacks first
 * test that the component is alive and the number is current, so a late answer changes nothing. A
 * flow ends through finish(), which frees the component for the next one and hides the loading
 * popup before the outcome is shown.
 */
#include "game/cloud/CloudSaver.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Probe.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/cloud/DocumentApply.h"
#include "game/cloud/SaveData.h"
#include "game/cloud/ServerSavedGames.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/media/MediaUi.h"
#include "game/online/ServerConnection.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The loading popup goes away after this long at the latest, whatever the service does.
constexpr float kLoadingPopupSeconds = 12.0f;
// How long the sign-in notices stay.
constexpr float kSignInNoticeSeconds = 5.0f;
// Every commit adds this to the saved game's played time.
constexpr std::int64_t kPlayedTimePerSaveMs = 60'000;

using platform::SavedGameStatus;

}  // namespace

// Null before the runtime exists or when the scene holds no CloudSaver, so callers must test the
// result.
CloudSaver* CloudSaver::find() {
    if (!eng::Runtime::exists()) return nullptr;
    return eng::Runtime::get().scene().findObjectOfType<CloudSaver>();
}

bool CloudSaver::signedIn() {
    const CloudSaver* c = find();
    return c && c->userSignedIn;
}

// The name lives in the scene's database, where SignInUser puts the display name or "Guest";
// without a scene the answer is "Guest" as well.
std::string CloudSaver::playerName() {
    GameScene* scene = GameScene::current();
    return scene ? scene->db.GooglePlayerName : std::string("Guest");
}

// An override is looked up on each call and wins over the server's service, which is created on
// first need and then kept by this component.
platform::SavedGames& CloudSaver::service() {
    if (platform::SavedGames* s = platform::savedGamesOverride()) return *s;
    if (!server_) server_ = std::make_shared<cloud::ServerSavedGames>();
    return *server_;
}

void CloudSaver::awake() {
    eng::Probes::instance().add("cloud.signedIn", this, [this] { return std::string(userSignedIn ? "1" : "0"); });
    eng::Probes::instance().add("cloud.busy", this, [this] { return std::string(busy_ ? "1" : "0"); });
    eng::Probes::instance().add("cloud.playedTimeMs", this, [this] {
        return currentGame ? std::to_string(currentGame->playedTimeMs) : std::string("-1");
    });
}

void CloudSaver::start() { SignInUser(false); }

// The service may still hold callbacks that captured this component. They share the alive_ flag
// and return as soon as they see it false, before touching a member. The probes read members too,
// so they are removed here.
void CloudSaver::onDestroy() {
    *alive_ = false;
    eng::Probes::instance().removeOwner(this);
}

void CloudSaver::SignInUser(bool fromButton) {
    if (userSignedIn || signingIn_) return;
    online::ServerConnection* connection = online::ServerConnection::find();
    // An override counts as online by itself, so signing in through it needs no server connection.
    const bool online = platform::savedGamesOverride() || (connection && connection->online());
    UIManager& ui = GameScene::get().ui;
    if (!online) {
        // Playing offline: nobody to sign in with, and nothing to say unless the player asked.
        GameScene::get().db.GooglePlayerName = "Guest";
        if (fromButton)
            ui.showPopupGeneric(LEManager::text("popupFailInternetConnection"), LEManager::text("btnOkFormal"));
        return;
    }
    // Blocks a second request until the answer comes. The callback clears it on success and on
    // failure alike, so a failed sign-in can be tried again.
    signingIn_ = true;
    ui.showNotifGeneric(LEManager::text("notifCloudSignIn"), kSignInNoticeSeconds);
    service().signIn([this, alive = alive_, fromButton](std::optional<platform::SignedInPlayer> player) {
        if (!*alive) return;
        signingIn_ = false;
        GameScene& scene = GameScene::get();
        if (!player) {
            spdlog::warn("Cloud save: sign-in failed");
            scene.ui.hideNotifGeneric();
            scene.db.GooglePlayerName = "Guest";
            if (fromButton)
                scene.ui.showPopupGeneric(LEManager::text("popupFailInternetConnection"),
                                          LEManager::text("btnOkFormal"));
            return;
        }
        spdlog::info("Cloud save: signed in as {}", player->playerId);
        scene.ui.showNotifGeneric(LEManager::text("notifCloudSignedIn"), kSignInNoticeSeconds);
        userSignedIn = true;
        scene.db.GooglePlayerName = player->displayName;
        // The service, not a name anyone can choose, says who the developers are.
        if (scene.ui.btnCheat) scene.ui.btnCheat->setActive(player->developer);
    });
}

// Const covers only this component: the call also stores the gold and stamps the scene's live
// document.
std::string CloudSaver::getDataStringToSave() const { return cloud::documentTextForUpload(); }

void CloudSaver::showLoading(const char* textKey) {
    UIManager& ui = GameScene::get().ui;
    if (!ui.UIPopupLoading) return;
    ui.UIPopupLoading->setActive(true);
    media::setTextAt(ui.UIPopupLoading, "txt_content", LEManager::text(textKey));
    GameScene::get().hub.giveBounceEffect(ui.UIPopupLoading, 1.1f);
    auto& tweens = eng::Runtime::get().tweens();
    // A timer left from an earlier popup would otherwise end the new flow too soon.
    tweens.cancel(loadingTimer_);
    // The service has not answered in time: the flow ends here and says so; a late answer is dropped.
    loadingTimer_ = tweens
                        .delayedCall(gameObject(), kLoadingPopupSeconds,
                                     [this] {
                                         // This timer has already fired, so its id is forgotten
                                         // before hideLoading() could cancel it.
                                         loadingTimer_ = 0;
                                         if (!busy_) return hideLoading();
                                         // Moving the number on keeps the late answer out even
                                         // after a new flow has started. If flow 3 times out, the
                                         // number becomes 4 and the next begin() returns 5, so an
                                         // answer carrying 3 never matches.
                                         ++flow_;
                                         finish();
                                         tellNoAnswer(SavedGameStatus::NoAnswer);
                                     })
                        .id();
}

void CloudSaver::hideLoading() {
    eng::Runtime::get().tweens().cancel(loadingTimer_);
    loadingTimer_ = 0;
    UIManager& ui = GameScene::get().ui;
    if (ui.UIPopupLoading) ui.UIPopupLoading->setActive(false);
}

// The caller must capture the returned number in its callbacks and test it with current(); busy_
// stays set until finish(), which keeps a second save or load from starting.
std::uint32_t CloudSaver::begin(const char* loadingTextKey) {
    busy_ = true;
    showLoading(loadingTextKey);
    return ++flow_;
}

void CloudSaver::finish() {
    busy_ = false;
    hideLoading();
}

void CloudSaver::tellNoAnswer(SavedGameStatus status) {
    spdlog::warn("Cloud save: the service failed ({})", static_cast<int>(status));
    GameScene::get().ui.showPopupGeneric(LEManager::text("popupFailInternetConnection"),
                                         LEManager::text("btnOkFormal"));
}

void CloudSaver::SaveGame() {
    if (!userSignedIn || busy_) return;
    const std::uint32_t flow = begin("textSavingToCloud");
    // The document as it was when the player asked, sent once the saved game is open.
    std::vector<std::uint8_t> bytes = cloud::SaveData::ToBytes({getDataStringToSave()});
    auto opened = [this, alive = alive_, flow, bytes = std::move(bytes)](SavedGameStatus status,
                                                                         platform::SavedGameHandle game) {
        if (!*alive || !current(flow)) return;
        if (status != SavedGameStatus::Success) {
            finish();
            tellNoAnswer(status);
            return;
        }
        currentGame = game;
        eng::PrefStore* prefs = eng::Runtime::currentPrefs();
        // A stored 0 means the player has not been asked yet. The mark is set before the question
        // is shown, so the SaveGame() started by the OK button finds 1 here and goes on to the
        // commit. Without a store the question is skipped.
        if (prefs && prefs->getInt(keys::kCloudSaving, 0) == 0) {
            prefs->setInt(keys::kCloudSaving, 1);
            // The flow must end before the question, because SaveGame() returns at once while
            // busy_ is set.
            finish();
            askToConfirmFirstSave();
            return;
        }
        commitTo(flow, game, bytes);
    };
    service().open(kSavedGameName, std::move(opened));
}

void CloudSaver::askToConfirmFirstSave() {
    UIManager& ui = GameScene::get().ui;
    if (!ui.UIPopupYesNo) return;
    ui.UIPopupYesNo->setActive(true);
    media::setTextAt(ui.UIPopupYesNo, "txt_content", LEManager::text("popupConfirmSavingToCloud"));
    media::setTextAt(ui.UIPopupYesNo, "btn_ok/Text", LEManager::text("btnOkFormal"));
    media::replaceAction(ui.UIPopupYesNo, "btn_ok", [this, alive = alive_] {
        if (!*alive) return;
        GameScene& scene = GameScene::get();
        if (scene.ui.UIPopupYesNo) scene.ui.UIPopupYesNo->setActive(false);
        scene.sounds.makeButtonSound();
        // Starts a whole new flow: the bytes of the first one are gone, so the document is taken
        // again as it stands at the confirmation.
        SaveGame();
    });
    GameScene::get().hub.giveBounceEffect(ui.UIPopupYesNo, 1.1f);
}

void CloudSaver::commitTo(std::uint32_t flow, const platform::SavedGameHandle& game, std::vector<std::uint8_t> bytes) {
    const std::string description = "Saved at: " + cloud::documentClockNow().localText;
    auto committed = [this, alive = alive_, flow](platform::CommitAnswer answer) {
        // The commit belongs to the same flow as the open before it, so a timeout in either step
        // drops this answer.
        if (!*alive || !current(flow)) return;
        finish();
        if (answer.status != SavedGameStatus::Success) {
            tellNoAnswer(answer.status);
            return;
        }
        currentGame = answer.handle;
        UIManager& ui = GameScene::get().ui;
        // The service can answer with success and still keep another copy. The player is then told
        // so instead of hearing that the save was stored, though currentGame takes the answer's
        // handle in both cases.
        if (!answer.stored) {
            spdlog::info("Cloud save: a longer-played copy of another device is kept");
            ui.showPopupGeneric(LEManager::text("popupCloudKeptLonger"), LEManager::text("btnOkFormal"));
            return;
        }
        spdlog::info("Cloud save: stored as version {}", answer.handle.version.value_or(0));
        ui.showPopupGeneric(LEManager::text("popupSavedToCloud"), "Manteb!");
    };
    // The played time builds on the handle just opened: one that reports 120000 ms is committed
    // with 180000 ms.
    service().commit(game, std::move(bytes), description, game.playedTimeMs + kPlayedTimePerSaveMs,
                     std::move(committed));
}

void CloudSaver::LoadGame() {
    if (!userSignedIn || busy_) return;
    const std::uint32_t flow = begin("textLoadingFromCloud");
    auto opened = [this, alive = alive_, flow](SavedGameStatus status, platform::SavedGameHandle game) {
        if (!*alive || !current(flow)) return;
        if (status != SavedGameStatus::Success) {
            finish();
            tellNoAnswer(status);
            return;
        }
        currentGame = game;
        // The flow stays open between the two requests, so busy_ remains set and the one timer
        // started by begin() covers the open and the read together.
        service().read(game, [this, alive, flow](SavedGameStatus s, std::vector<std::uint8_t> bytes) {
            if (!*alive || !current(flow)) return;
            // Ends the flow before the bytes are used, so the loading popup is gone when the
            // result is shown.
            finish();
            if (s != SavedGameStatus::Success) {
                tellNoAnswer(s);
                return;
            }
            loadBytes(bytes);
        });
    };
    service().open(kSavedGameName, std::move(opened));
}

// The bytes pass two checks. FromBytes must first recognise the wrapping, and only then does
// loadDocumentText judge the text inside, so bytes that fail here leave the local progress as it
// was.
void CloudSaver::loadBytes(const std::vector<std::uint8_t>& bytes) {
    const std::optional<cloud::SaveData> data = cloud::SaveData::FromBytes(bytes);
    if (!data) {
        spdlog::warn("Failed to read binary data: {} bytes that are not a saved document", bytes.size());
        GameScene::get().ui.showPopupGeneric(LEManager::text("popupCloudDataError"), LEManager::text("btnOkFormal"));
        return;
    }
    spdlog::info("Player data loaded = {} bytes", data->playerStringToSave.size());
    cloud::loadDocumentText(data->playerStringToSave);
}

}  // namespace game
