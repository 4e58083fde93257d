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
#include "game/ui/UIManager.h"

namespace game {

namespace {

void popLabel(eng::GameObject* label) {
    eng::GameObject* txt = label ? label->find("txt_value") : nullptr;
    if (!txt) return;
    auto& tw = eng::Runtime::get().tweens();
    tw.cancelObject(txt);
    txt->setLocalScale({0.5f, 0.5f, 0.5f});
    tw.scale(txt, eng::Vec3::one(), 0.1f).pingPong(1);
}

void flyLabel(eng::GameObject* label, UIManager* ui) {
    if (!label) return;
    eng::Vec3 target = label->position();
    if (ui && ui->textDuit) target = ui->textDuit->gameObject()->position();
    target.x -= 0.08f;
    auto& tw = eng::Runtime::get().tweens();
    tw.scale(label, {0.2f, 0.2f, 0.2f}, 1.0f).ease(eng::Ease::OutSine);
    tw.move(label, target, 1.0f).ease(eng::Ease::OutSine).onComplete([label, ui] {
        if (ui) ui->updateUIGold();
        eng::Runtime::get().scene().destroy(label, 0.1f);
    });
}

}  // namespace

void ClickAndGetMoney::awake() {
    const float average = static_cast<float>(GameScene::get().db.getGoldRata2Penumpang());
    const float m = std::clamp(10.0f * eng::Runtime::get().random().value(), 5.0f, 10.0f);
    moneyGet = static_cast<std::int64_t>(eng::num::roundHalfEven(static_cast<double>(m * average)));
}

void ClickAndGetMoney::clicked() {
    if (paid_) return;
    paid_ = true;
    getMoney();
    if (auto* col = gameObject()->getComponent<eng::BoxCollider>()) col->setEnabled(false);
    auto& rt = eng::Runtime::get();
    if (tapEffect) {
        eng::GameObject* fx = rt.resources().instantiate(*tapEffect, gameObject()->parent());
        fx->setActive(true);
        fx->setPosition(gameObject()->position());
        rt.scene().destroy(fx, 1.0f);
    }
    GameScene& scene = GameScene::get();
    scene.sounds.MakeSound(scene.sounds.coinSound);
    auto& list = scene.hub.arrayLikeForMoney;
    list.erase(std::remove(list.begin(), list.end(), gameObject()), list.end());
    if (gameObject()->tag() == "LikeMoney") scene.missions.progressMissionID(7);
    rt.scene().destroy(gameObject());
}

void ClickAndGetMoney::getMoney() {
    GameScene& scene = GameScene::get();
    scene.db.gold = addSaturating(scene.db.gold, moneyGet);
    scene.ui.updateUIGold();
    showGoldGetUI();
}

void ClickAndGetMoney::showGoldGetUI() {
    GameScene& scene = GameScene::get();
    UIManager* ui = &scene.ui;
    if (!ui->goldGetPrefab || !ui->MainUI) return;
    auto& rt = eng::Runtime::get();
    textUI = rt.resources().instantiate(*ui->goldGetPrefab, ui->MainUI);
    textUI->setActive(true);
    textUI->setLocalScale({2, 2, 2});
    if (eng::GameObject* t = textUI->find("txt_value"))
        if (auto* text = t->getComponent<eng::Text>()) text->text = scene.db.formatNumber(moneyGet);
    textUI->setPosition(gameObject()->position() + eng::Vec3{0.5f, 1.0f, 0});
    rt.tweens().init(10000);
    // The token is gone by then: the label carries its own flight.
    eng::GameObject* label = textUI;
    rt.tweens().delayedCall(label, 0.05f, [label, ui] {
        popLabel(label);
        flyLabel(label, ui);
    });
}

void ClickAndGetMoney::updateGoldGetUI() { popLabel(textUI); }

void ClickAndGetMoney::removeGoldGetUI() { flyLabel(textUI, &GameScene::get().ui); }

void ClickAndGetMoney::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    eng::read(d, "moneyGet", moneyGet);
    loader.ref(d, "tapEffect", tapEffect);
}

void ClickAndGetMoney::visitRefs(eng::RefVisitor& v) {
    v(tapEffect);
    v(textUI);
}

}  // namespace game
