// The like token: its reward is drawn when it appears; a tap pays it, shows
// it in a floating gold label and removes the token.
#include "game/stage/ClickAndGetMoney.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MissionManager.h"
#include "game/stage/GoldLabelFlight.h"
#include "game/ui/UIManager.h"

namespace game {

// Draws below kMinFares / kMaxFares all land on the minimum, so the smallest reward comes up more
// often than a plain uniform draw would give. Halves round to the even number: 12.5 pays 12 and
// 13.5 pays 14.
std::int64_t ClickAndGetMoney::rewardFor(float r, std::int32_t average) {
    const float m = std::clamp(kMaxFares * r, kMinFares, kMaxFares);
    return static_cast<std::int64_t>(eng::num::roundHalfEven(static_cast<double>(m * static_cast<float>(average))));
}

// The amount is fixed here, so a later change of the average does not alter a token already on the
// stage.
void ClickAndGetMoney::awake() {
    moneyGet = rewardFor(eng::Runtime::get().random().value(), GameScene::get().db.getGoldRata2Penumpang());
}

void ClickAndGetMoney::clicked() {
    // Further taps on the same token end here, so the reward is paid once.
    if (paid_) return;
    paid_ = true;
    getMoney();
    if (auto* col = gameObject()->getComponent<eng::BoxCollider>()) col->setEnabled(false);
    auto& rt = eng::Runtime::get();
    if (tapEffect) {
        // Placed under the token's parent, since a child of the token would go with it when it is
        // destroyed below.
        eng::GameObject* fx = rt.resources().instantiate(*tapEffect, gameObject()->parent());
        fx->setActive(true);
        fx->setPosition(gameObject()->position());
        rt.scene().destroy(fx, kTapEffectSeconds);
    }
    GameScene& scene = GameScene::get();
    scene.sounds.MakeSound(scene.sounds.coinSound);
    auto& list = scene.hub.arrayLikeForMoney;
    // The hub's list must lose the token before the destroy call, or it would keep a pointer to a
    // removed object.
    list.erase(std::remove(list.begin(), list.end(), gameObject()), list.end());
    if (gameObject()->tag() == "LikeMoney") scene.missions.progressMissionID(7);
    rt.scene().destroy(gameObject());
}

void ClickAndGetMoney::getMoney() {
    GameScene& scene = GameScene::get();
    // The sum is capped instead of wrapping round when the gold is near its limit.
    scene.db.gold = addSaturating(scene.db.gold, moneyGet);
    scene.ui.updateUIGold();
    showGoldGetUI();
}

void ClickAndGetMoney::showGoldGetUI() {
    GameScene& scene = GameScene::get();
    UIManager* ui = &scene.ui;
    // Without a prefab or a main UI there is no label, but the gold has already been paid.
    if (!ui->goldGetPrefab || !ui->MainUI) return;
    auto& rt = eng::Runtime::get();
    textUI = rt.resources().instantiate(*ui->goldGetPrefab, ui->MainUI);
    textUI->setActive(true);
    textUI->setLocalScale({2, 2, 2});
    if (eng::GameObject* t = textUI->find("txt_value"))
        if (auto* text = t->getComponent<eng::Text>()) text->text = scene.db.formatNumber(moneyGet);
    textUI->setPosition(gameObject()->position() + kLabelOffset);
    // The token is gone by then: the label carries its own flight.
    eng::GameObject* label = textUI;
    // The call is tied to the label and captures only the label and the UI, never this object.
    rt.tweens().delayedCall(label, kLabelPause, [label, ui] {
        popGoldLabel(label);
        flyGoldLabel(label, ui);
    });
}

// This and removeGoldGetUI run the same two label steps by hand, on the label last made by
// showGoldGetUI.
void ClickAndGetMoney::updateGoldGetUI() { popGoldLabel(textUI); }

void ClickAndGetMoney::removeGoldGetUI() { flyGoldLabel(textUI, &GameScene::get().ui); }

void ClickAndGetMoney::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    eng::read(d, "moneyGet", moneyGet);
    loader.ref(d, "tapEffect", tapEffect);
}

void ClickAndGetMoney::visitRefs(eng::RefVisitor& v) {
    v(tapEffect);
    v(textUI);
}

}  // namespace game
