// The capture button: storage access, today's sharing bonus, the shutter
// panel, the picture of the frame saved under the user's pictures and handed
// to the platform's share, and the bonus paid and stored at once.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/ScreenCapture.h"
#include "engine/Tween.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/media/MediaUi.h"
#include "game/media/ScreenshotFiles.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"
#include "platform/Permissions.h"
#include "platform/Share.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// Today's sharing bonus: this many times the fare total of the current stage.
constexpr std::int64_t kShareBonusPerFare = 100;
// The shutter panel needs a frame to be gone from the picture.
constexpr float kShutterDelaySeconds = 0.1f;
// The bonus follows the share by this long.
constexpr float kBonusDelaySeconds = 1.0f;
// The mission that counts shares.
constexpr int kShareMission = 8;
// The states of today's sharing bonus in the store.
constexpr const char* kBonusAccepted = "1";
constexpr const char* kBonusPaid = "2";
// What the share carries besides the picture.
constexpr const char* kShareSubject = "Lintar Paruvel Tavirosa";
constexpr const char* kShareTitle = "Lintar Paruvel";
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.tavirosa.lintarparuvel";

eng::PrefStore* store() { return eng::Runtime::currentPrefs(); }

// The picture is written here first, then moved to the pictures folder.
fs::path privateFolder() {
    if (eng::PrefStore* prefs = store(); prefs && !prefs->path().empty())
        return prefs->path().parent_path() / "captures";
    return fs::temp_directory_path() / "lintarparuvel-captures";
}

std::string shareText() {
    return std::string("download gratis disini: ") + kStorePage + " #LintarParuvel #Game #Indonesia #GameIndonesia ";
}

void payTodaysBonus(UIManager& ui) {
    eng::PrefStore* prefs = store();
    if (!prefs || prefs->getString(keys::kDailySharing) != kBonusAccepted) return;
    GameScene& scene = GameScene::get();
    prefs->setString(keys::kDailySharing, kBonusPaid);
    // Straight to the purse, not a performance's credit; stored at once, as
    // sharing often sends the game to the background where it may be ended.
    scene.db.gold = addSaturating(scene.db.gold, ui.bonusShareHarian);
    scene.db.saveDataGold();
    if (!prefs->flush()) spdlog::warn("The sharing bonus could not be written yet; it stays pending");
    ui.updateUIGold();
    ui.showPopupGeneric(LEManager::text("popupThanksShare") + scene.db.formatNumber(ui.bonusShareHarian), "Manteb!");
}

void captureFailed(UIManager& ui, const std::string& why) {
    spdlog::warn("Screenshot: {}", why);
    ui.showNotifGeneric(LEManager::text("labelCaptureFailed"), 5.0f);
}

// The frame is in the private file: move it out, share it, pay the bonus a second on.
void shareCapture(UIManager& ui, const fs::path& shot, const std::string& baseName) {
    const fs::path folder = media::picturesFolder();
    std::string error;
    const fs::path target = media::moveToFreeName(shot, folder, baseName, error);
    if (target.empty()) {
        captureFailed(ui, "the picture could not be moved to " + folder.string() + ": " + error);
        return;
    }
    std::error_code ec;
    const bool exists = fs::is_regular_file(target, ec);
    spdlog::info("File exist : {}", exists ? "True" : "False");
    platform::ShareRequest request;
    request.type = "image/*";
    request.subject = kShareSubject;
    request.title = kShareTitle;
    request.text = shareText();
    if (exists) request.stream = target;
    if (!platform::share().send(request)) spdlog::info("Share: nothing took the picture {}", target.string());
    eng::Runtime::get().tweens().delayedCall(ui.gameObject(), kBonusDelaySeconds, [&ui] { payTodaysBonus(ui); });
    GameScene::get().missions.progressMissionID(kShareMission);
}

}  // namespace

void UIManager::requestPermissionBeforeCapture() {
    platform::Permissions& perms = platform::permissions();
    const std::string name = platform::permission::kWriteStorage;
    if (perms.isGranted(name)) {
        prepareCapture();
        return;
    }
    auto ask = [this, name] {
        platform::permissions().request(
            name, [this](const std::string& n) { PermissionWriteCallbacks_PermissionGranted(n); },
            [this](const std::string& n) { PermissionWriteCallbacks_PermissionDenied(n); },
            [this](const std::string& n) { PermissionWriteCallbacks_PermissionDeniedAndDontAskAgain(n); });
        if (UIPopupPermission) UIPopupPermission->setActive(false);
    };
    if (!UIPopupPermission) {
        ask();
        return;
    }
    media::openWithBounce(UIPopupPermission);
    media::replaceAction(UIPopupPermission, "btn_ok", ask);
}

void UIManager::PermissionWriteCallbacks_PermissionGranted(const std::string& permissionName) {
    spdlog::info("{} PermissionCallbacks_PermissionGranted", permissionName);
    prepareCapture();
}

void UIManager::PermissionWriteCallbacks_PermissionDenied(const std::string& permissionName) {
    spdlog::info("{} PermissionCallbacks_PermissionDenied", permissionName);
    showPopupGeneric(LEManager::text("popupAccessDenied"), LEManager::text("btnOkFormal"));
}

// A refusal for good leaves the button with nothing to do: the player is told as for any refusal.
void UIManager::PermissionWriteCallbacks_PermissionDeniedAndDontAskAgain(const std::string& permissionName) {
    spdlog::info("{} PermissionDeniedAndDontAskAgain", permissionName);
    showPopupGeneric(LEManager::text("popupAccessDenied"), LEManager::text("btnOkFormal"));
}

void UIManager::prepareCapture() {
    GameScene& scene = GameScene::get();
    bonusShareHarian = kShareBonusPerFare * static_cast<std::int64_t>(scene.db.getGoldTotalTarif());
    eng::GameObject* badge = MainUICaptureButton ? MainUICaptureButton->find("icon_new") : nullptr;
    if (badge && badge->activeSelf() && UIPopupYesNo) {
        media::setTextAt(UIPopupYesNo, "txt_content",
                         LEManager::text("popupShareBonus") + scene.db.formatNumber(bonusShareHarian));
        media::setTextAt(UIPopupYesNo, "btn_ok/Text", LEManager::text("sceneBtnYa"));
        media::replaceAction(UIPopupYesNo, "btn_ok", [this] {
            if (eng::GameObject* b = MainUICaptureButton ? MainUICaptureButton->find("icon_new") : nullptr)
                b->setActive(false);
            SoundEffectsHelper& sounds = GameScene::get().sounds;
            sounds.MakeSound(sounds.ButtonSound);
            prepareCapture();
            if (eng::PrefStore* prefs = store()) prefs->setString(keys::kDailySharing, kBonusAccepted);
            if (UIPopupYesNo) UIPopupYesNo->setActive(false);
        });
        media::openWithBounce(UIPopupYesNo);
        return;
    }
    hideUpgradeUI();
    if (panelButtonCapture) panelButtonCapture->setActive(true);
    else clickCapture();  // a scene without a shutter panel takes the picture at once
}

void UIManager::clickCapture() {
    if (panelButtonCapture) panelButtonCapture->setActive(false);
    eng::Runtime::get().tweens().delayedCall(gameObject(), kShutterDelaySeconds, [this] { TakeScreenShotAndShare(); });
}

void UIManager::TakeScreenShotAndShare() {
    eng::Runtime& rt = eng::Runtime::get();
    const std::string baseName = media::pictureBaseName(rt.clock().nowLocal());
    std::string error;
    const fs::path shot = media::freeName(privateFolder(), baseName, error);
    if (shot.empty()) {
        captureFailed(*this, error);
        return;
    }
    // The answer comes in a frame after this one: this shell may be gone by then (a restart).
    std::weak_ptr<eng::GameObject> watch = gameObject()->weak();
    rt.screenCapture().request(shot, [this, watch, shot, baseName](bool written) {
        const auto alive = watch.lock();
        if (!alive || alive->isDestroyed()) return;
        if (!written) {
            captureFailed(*this, "the frame could not be written to " + shot.string());
            return;
        }
        shareCapture(*this, shot, baseName);
    });
}

}  // namespace game
