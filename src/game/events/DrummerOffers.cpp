// The drummer's offers that an advert pays for: the tap on him while he waits.
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/AdsManager.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The drummer's mission: calls of the drummer.
constexpr int kMissionCallDrummer = 3;
// The active period the tap offer asks for (seconds).
constexpr float kTapOfferSeconds = 60;

void setText(eng::GameObject* base, const char* path, const std::string& text) {
    eng::GameObject* o = base ? base->find(path) : nullptr;
    if (auto* t = o ? o->getComponent<eng::Text>() : nullptr) t->text = text;
}

void bounce(eng::GameObject* obj) {
    eng::Runtime::get().tweens().cancelObject(obj);
    obj->setLocalScale(eng::Vec3::one());
    GameScene::get().hub.giveBounceEffect(obj, 1.1f);
}

void advertFailed() {
    GameScene::get().ui.showPopupGeneric(LEManager::text("popupFailShowingAd"), LEManager::text("btnOkFormal"));
}

}  // namespace

void UIManager::showPopupTutorialKendang() {
    if (!UIPopupYesNo) {
        spdlog::info("Drummer tapped; no confirmation popup in the scene");
        return;
    }
    UIPopupYesNo->setActive(true);
    setText(UIPopupYesNo, "txt_content", LEManager::text("MasKendangPopup"));
    setText(UIPopupYesNo, "btn_ok/Text", LEManager::text("btnOkFormal"));
    if (eng::GameObject* ok = UIPopupYesNo->find("btn_ok"))
        if (auto* b = ok->getComponent<eng::Button>()) {
            b->removeAllListeners();
            b->addListener([this] {
                GameScene::get().ads.ShowRewarded(
                    [] {
                        GameScene& scene = GameScene::get();
                        scene.hub.setupTukangKendang(kTapOfferSeconds, false);
                        scene.sounds.MakeSound(scene.sounds.ButtonSound);
                        scene.missions.progressMissionID(kMissionCallDrummer);
                    },
                    advertFailed);
                if (UIPopupYesNo) UIPopupYesNo->setActive(false);
            });
        }
    bounce(UIPopupYesNo);
}

}  // namespace game
