/*
 * Shows the account's name in the HUD popup and changes it through the shared input popup.
 * refreshName asks ServerConnection for the current state each time, on opening, on enabling,
 * after a successful change and when the connection reports a new name, so no copy of the name is
 * kept here. A change runs from showPopupGantiNama, whose OK listener hands the typed text to
 * submitName, and the server's answer decides which message appears.
 */
#include "game/online/OnlinePopup.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/online/ServerConnection.h"
#include "game/online/ServerTexts.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The server takes names of 1 to 24 characters.
constexpr int kNameCharacterLimit = 24;

// Null when the popup, its content box or the field is absent, so callers test the result before
// use.
eng::InputField* nameField(UIManager& ui) {
    eng::GameObject* box = ui.UIPopupInput ? ui.UIPopupInput->find("BGContentInput") : nullptr;
    return box ? box->getComponent<eng::InputField>() : nullptr;
}

}  // namespace

void OnlinePopup::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "txtUsername", txtUsername);
    loader.ref(d, "couponBox", couponBox);
}

void OnlinePopup::visitRefs(eng::RefVisitor& v) {
    v(txtUsername);
    v(couponBox);
}

void OnlinePopup::awake() {
    // listening_ is set only once a connection was found, so a repeated awake adds no second
    // listener, while one that found no connection can still subscribe later.
    if (listening_) return;
    if (online::ServerConnection* c = online::ServerConnection::find()) {
        listening_ = true;
        auto alive = gameObject()->weak();
        c->onNameChanged([this, alive] {
            if (!alive.expired()) refreshName();
        });
    }
}

void OnlinePopup::onEnable() { refreshName(); }

void OnlinePopup::refreshName() {
    if (!txtUsername) return;
    online::ServerConnection* c = online::ServerConnection::find();
    if (!c || !c->online()) txtUsername->text = LEManager::text("onlineOffline");
    else if (c->account()) txtUsername->text = c->displayName();
    else txtUsername->text = LEManager::text("onlineNotSignedIn");
}

void OnlinePopup::showPopupOnline() {
    gameObject()->setActive(true);
    refreshName();
    GameScene::get().hub.giveBounceEffect(gameObject(), 1.1f);
}

void OnlinePopup::showPopupKupon() {
    if (!couponBox) return;
    couponBox->setActive(true);
    GameScene::get().hub.giveBounceEffect(couponBox, 1.1f);
}

void OnlinePopup::showPopupGantiNama() {
    UIManager& ui = GameScene::get().ui;
    online::ServerConnection* c = online::ServerConnection::find();
    if (!c || !c->online()) {
        ui.showPopupGeneric(LEManager::text("popupFailInternetConnection"), "Ok");
        return;
    }
    ui.showPopupInput();
    eng::InputField* field = nameField(ui);
    // The popup is shared with other uses, so the limit and the starting text are set again at
    // each opening.
    if (field) {
        field->characterLimit = kNameCharacterLimit;
        field->setText(c->displayName());
    }
    eng::GameObject* ok = ui.UIPopupInput ? ui.UIPopupInput->find("btn_ok") : nullptr;
    if (auto* b = ok ? ok->getComponent<eng::Button>() : nullptr) {
        // A listener left from an earlier opening would run on the same press as the new one.
        b->removeAllListeners();
        b->addListener([this] {
            UIManager& u = GameScene::get().ui;
            eng::InputField* f = nameField(u);
            const std::string typed = f ? f->text() : std::string();
            if (u.UIPopupInput) u.UIPopupInput->setActive(false);
            submitName(typed);
        });
    }
}

void OnlinePopup::submitName(const std::string& typed) {
    const std::string name(online::trimmedBody(typed));
    UIManager& ui = GameScene::get().ui;
    online::ServerConnection* c = online::ServerConnection::find();
    // The test is on the trimmed text, so a name that trims to nothing brings up the invalid-name
    // popup without a request.
    if (name.empty() || !c) {
        ui.showPopupGeneric(LEManager::text("popupNamaTidakValid"), "Ok");
        return;
    }
    auto alive = gameObject()->weak();
    // Only a 400 counts as a refused name. Any other failure, a reached server answering 500
    // included, shows the connection message.
    c->changeDisplayName(name, [this, alive](bool ok, const online::ApiResult& a) {
        if (alive.expired()) return;
        UIManager& u = GameScene::get().ui;
        if (ok) {
            // The connection runs its name listeners before this callback, so this call matters
            // when awake found no connection to listen to.
            refreshName();
            u.showNotifGeneric(LEManager::text("notifNamaDiganti"), 3.0f);
        } else if (a.reached && a.status == 400) {
            u.showPopupGeneric(LEManager::text("popupNamaTidakValid"), "Ok");
        } else {
            u.showPopupGeneric(LEManager::text("popupFailInternetConnection"), "Ok");
        }
    });
}

}  // namespace game
