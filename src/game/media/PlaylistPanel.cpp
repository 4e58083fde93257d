// The playlist panel on the HUD's music button, and the way to the file
// picker: storage access first, and the first time in a run a hint.
#include "game/media/PlaylistPanel.h"

#include <string>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameScene.h"
#include "game/localisation/LEManager.h"
#include "game/media/MediaUi.h"
#include "game/media/testFileBrowser.h"
#include "game/ui/UIManager.h"
#include "platform/Permissions.h"

namespace game {

namespace {

// The picker is looked up on the main camera's object at each call; null when there is no camera
// or it has no such component.
testFileBrowser* fileBrowser() {
    eng::Camera* cam = eng::Camera::main();
    return cam ? cam->gameObject()->getComponent<testFileBrowser>() : nullptr;
}

// An empty sprite name leaves the button's picture as it is.
void showMusicButton(UIManager& ui, const std::string& sprite) {
    if (auto* img = ui.btnExternalMusic ? ui.btnExternalMusic->getComponent<eng::Image>() : nullptr;
        img && !sprite.empty())
        img->sprite = sprite;
}

}  // namespace

namespace media {

// Open means enabled here: cancel() ends in finish(), which disables the component before this
// returns.
bool closeFileBrowser() {
    testFileBrowser* fb = fileBrowser();
    if (!fb || !fb->enabled()) return false;
    fb->cancel();
    return true;
}

}  // namespace media

void UIManager::showPopupUIPlaylistMusic() {
    if (!panelUIPlaylistMusic) return;
    panelUIPlaylistMusic->setActive(true);
    showMusicButton(*this, toggleTabActive);
    hideUpgradeUI();
}

void UIManager::hidePopupUIPlaylistMusic() {
    if (!panelUIPlaylistMusic) return;
    panelUIPlaylistMusic->setActive(false);
    showMusicButton(*this, toggleTabNormal);
}

// A missing panel takes the second branch, where the show method returns at once.
void UIManager::togglePopupUIPlaylistMusic() {
    if (panelUIPlaylistMusic && panelUIPlaylistMusic->activeSelf()) hidePopupUIPlaylistMusic();
    else showPopupUIPlaylistMusic();
}

// With access already granted the picker opens directly. Otherwise the game's own popup comes
// first and its button asks the platform; a scene without that popup asks the platform at once.
void UIManager::requestPermissionBeforeFileBrowser() {
    platform::Permissions& perms = platform::permissions();
    const std::string name = platform::permission::kReadStorage;
    if (perms.isGranted(name)) {
        openExternalMusicBrowser();
        return;
    }
    // The name is captured by value because this may run from the popup's button, long after the
    // method has returned.
    auto ask = [this, name] {
        auto refused = [this](const std::string&) {
            showPopupGeneric(LEManager::text("popupAccessDenied"), LEManager::text("btnOkFormal"));
        };
        platform::permissions().request(
            name, [this](const std::string&) { openExternalMusicBrowser(); }, refused, refused);
        if (UIPopupPermission) UIPopupPermission->setActive(false);
    };
    if (!UIPopupPermission) {
        ask();
        return;
    }
    media::openWithBounce(UIPopupPermission);
    media::replaceAction(UIPopupPermission, "btn_ok", ask);
}

// With the badge showing, this runs twice: the first call puts up the hint and returns, and the
// hint's button hides the badge and calls again, which then reaches the picker. Without a badge or
// a popup the first call opens the picker.
void UIManager::openExternalMusicBrowser() {
    eng::GameObject* badge = btnExternalMusic ? btnExternalMusic->find("icon_new") : nullptr;
    if (!badge || !badge->activeSelf() || !UIPopupYesNo) {
        if (testFileBrowser* fb = fileBrowser()) fb->setEnabled(true);
        else spdlog::warn("No file picker on the main camera");
        return;
    }
    // The badge is not stored: the hint comes once in every run.
    media::setTextAt(UIPopupYesNo, "txt_content", LEManager::text("popupChooseMp3"));
    media::setTextAt(UIPopupYesNo, "btn_ok/Text", LEManager::text("btnOkFormal"));
    media::replaceAction(UIPopupYesNo, "btn_ok", [this] {
        // The badge must be off before the call below, or that call would put up the hint again
        // and never reach the picker.
        if (eng::GameObject* b = btnExternalMusic ? btnExternalMusic->find("icon_new") : nullptr) b->setActive(false);
        openExternalMusicBrowser();
        if (UIPopupYesNo) UIPopupYesNo->setActive(false);
    });
    media::openWithBounce(UIPopupYesNo);
}

}  // namespace game
