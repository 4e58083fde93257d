// The options popup's cloud save and load buttons.
#include "engine/GameObject.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/cloud/CloudSaver.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/media/MediaUi.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The cloud save of the scene when it can start a flow now; else it starts the sign-in or says nothing.
CloudSaver* readyCloudSaver() {
    CloudSaver* c = CloudSaver::find();
    if (!c || !c->enabled() || c->busy()) return nullptr;
    if (!c->userSignedIn) {
        c->SignInUser(true);
        return nullptr;
    }
    return c;
}

}  // namespace

void UIManager::saveDataToCloudManual() {
    CloudSaver* c = readyCloudSaver();
    if (!c) return;
    c->SaveGame();
}

void UIManager::loadDataFromCloudManual() {
    if (!readyCloudSaver() || !UIPopupYesNo) return;
    UIPopupYesNo->setActive(true);
    media::setTextAt(UIPopupYesNo, "txt_content", LEManager::text("popupConfirmSaveCloud"));
    media::setTextAt(UIPopupYesNo, "btn_ok/Text", LEManager::text("btnOkFormal"));
    media::replaceAction(UIPopupYesNo, "btn_ok", [this] {
        GameScene& scene = GameScene::get();
        if (CloudSaver* c = CloudSaver::find(); c && c->enabled()) c->LoadGame();
        scene.sounds.makeButtonSound();
        if (UIPopupYesNo) UIPopupYesNo->setActive(false);
    });
    GameScene::get().hub.giveBounceEffect(UIPopupYesNo, 1.1f);
}

}  // namespace game
