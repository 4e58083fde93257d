/*
 * Opens the options popup and keeps its account lines current. Opening refreshes them at once;
 * after that update polls the connection about every half second, so a sign-in or sign-out needs
 * no callback to reach the popup. Both paths end in refreshAccount, which works out the state anew
 * each time and keeps none of its own.
 */
#include "game/ui/OptionsPopup.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/online/ServerConnection.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// A sign-in finished while the popup shows appears within this time.
constexpr float kAccountRefreshSeconds = 0.5f;
}  // namespace

// Each child is looked up by itself, so a button that has only one of the two still switches that
// one.
void showSwitchState(eng::GameObject* button, bool on) {
    if (!button) return;
    if (eng::GameObject* o = button->find("StateOn")) o->setActive(on);
    if (eng::GameObject* o = button->find("StateOff")) o->setActive(!on);
}

void OptionsPopup::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "txtUsername", txtUsername);
    loader.ref(d, "btnLoadCloud", btnLoadCloud);
}

void OptionsPopup::visitRefs(eng::RefVisitor& v) {
    v(txtUsername);
    v(btnLoadCloud);
}

void OptionsPopup::refreshAccount() {
    const online::ServerConnection* c = online::ServerConnection::find();
    const bool signedIn = c && c->online() && c->account();
    if (txtUsername) {
        // displayName is reached only when signedIn holds, which also means that c is not null.
        std::string name = signedIn ? c->displayName() : LEManager::text("optionsNotLoggedIn");
        if (txtUsername->text != name) txtUsername->text = std::move(name);
    }
    if (btnLoadCloud && btnLoadCloud->activeSelf() != signedIn) btnLoadCloud->setActive(signedIn);
}

void OptionsPopup::update() {
    sinceRefresh_ += eng::Runtime::get().time().deltaTime;
    if (sinceRefresh_ < kAccountRefreshSeconds) return;
    // Starts from 0 instead of subtracting the interval, so a long frame causes one refresh and
    // not several in a row.
    sinceRefresh_ = 0;
    refreshAccount();
}

void UIManager::showPopupOption() {
    if (!UIPopupOption) return;
    UIPopupOption->setActive(true);
    refreshToggleOption();
    GameScene::get().hub.giveBounceEffect(UIPopupOption, 1.1f);
    if (auto* popup = UIPopupOption->getComponent<OptionsPopup>()) popup->refreshAccount();
}

}  // namespace game
