// The arisan box on the bus: its offer for a rewarded advert, the instruction
// popup the advert pays for, and the start of the arisan from its OK.
#include <functional>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/GameScene.h"
#include "game/events/AdsManager.h"
#include "game/core/MainScript.h"
#include "game/events/ArisanScript.h"
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void setText(eng::GameObject* base, const char* path, const std::string& text) {
    eng::GameObject* o = base ? base->find(path) : nullptr;
    if (auto* t = o ? o->getComponentInChildren<eng::Text>(true) : nullptr) t->text = text;
}

// Only the run-time listeners go: what the scene binds (closing the popup) stays.
void replaceOkAction(eng::GameObject* popup, std::function<void()> fn) {
    eng::GameObject* ok = popup ? popup->find("btn_ok") : nullptr;
    if (auto* b = ok ? ok->getComponent<eng::Button>() : nullptr) {
        b->removeAllListeners();
        b->addListener(std::move(fn));
    }
}

// From full size, whatever an earlier bounce or shrink left.
void bounce(eng::GameObject* obj) {
    eng::Runtime::get().tweens().cancelObject(obj);
    obj->setLocalScale(eng::Vec3::one());
    GameScene::get().hub.giveBounceEffect(obj, 1.1f);
}

void buttonSound() {
    SoundEffectsHelper& sounds = GameScene::get().sounds;
    sounds.MakeSound(sounds.ButtonSound);
}

// The instruction popup's OK: the arisan starts and the next box is 90 seconds away.
void startArisan() {
    GameScene& scene = GameScene::get();
    eng::GameObject* popup = scene.ui.UIPopupArisan;
    if (auto* arisan = popup ? popup->getComponent<ArisanScript>() : nullptr) arisan->restartGameObject();
    else spdlog::warn("No arisan popup in the scene");
    scene.hub.resetTimerArisan();
    buttonSound();
}

// The advert paid: the instruction popup, and the box leaves the bus.
void showInstruction() {
    GameScene& scene = GameScene::get();
    eng::GameObject* tutorial = scene.ui.UIPopupTutorialArisan;
    if (scene.hub.boxArisan) scene.hub.boxArisan->setActive(false);
    if (!tutorial) {
        startArisan();
        return;
    }
    tutorial->setActive(true);
    replaceOkAction(tutorial, startArisan);
    bounce(tutorial);
}

void advertFailed() {
    GameScene::get().ui.showPopupGeneric(LEManager::text("popupFailShowingAd"), LEManager::text("btnOkFormal"));
}

}  // namespace

void UIManager::showPopupTutorialArisan() {
    buttonSound();
    if (!UIPopupYesNo) {
        spdlog::warn("Arisan box tapped; no confirmation popup in the scene");
        return;
    }
    UIPopupYesNo->setActive(true);
    setText(UIPopupYesNo, "txt_content", LEManager::text("popupBukaArisan"));
    setText(UIPopupYesNo, "btn_ok/Text", LEManager::text("btnOkFormal"));
    replaceOkAction(UIPopupYesNo, [this] {
        GameScene::get().ads.ShowRewarded(showInstruction, advertFailed);
        if (UIPopupYesNo) UIPopupYesNo->setActive(false);
    });
    bounce(UIPopupYesNo);
}

}  // namespace game
