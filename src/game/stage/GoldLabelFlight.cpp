#include "game/stage/GoldLabelFlight.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The pop of the number: how long one way takes.
constexpr float kPopSeconds = 0.1f;
// The counter's own x is where its text starts: the label lands a little left of it.
constexpr float kLandingLeft = 0.08f;
// The label stays this long after landing, so the refreshed counter shows first.
constexpr float kLandedSeconds = 0.1f;

}  // namespace

void popGoldLabel(eng::GameObject* label) {
    eng::GameObject* txt = label ? label->find("txt_value") : nullptr;
    if (!txt) return;
    auto& tw = eng::Runtime::get().tweens();
    tw.cancelObject(txt);
    txt->setLocalScale({0.5f, 0.5f, 0.5f});
    tw.scale(txt, eng::Vec3::one(), kPopSeconds).pingPong(1);
}

void flyGoldLabel(eng::GameObject* label, UIManager* ui) {
    if (!label) return;
    eng::Vec3 target = label->position();
    if (ui && ui->textDuit) target = ui->textDuit->gameObject()->position();
    target.x -= kLandingLeft;
    auto& tw = eng::Runtime::get().tweens();
    tw.scale(label, {kLabelFlightScale, kLabelFlightScale, kLabelFlightScale}, kLabelFlightSeconds)
        .ease(eng::Ease::OutSine);
    tw.move(label, target, kLabelFlightSeconds).ease(eng::Ease::OutSine).onComplete([label, ui] {
        if (ui) ui->updateUIGold();
        eng::Runtime::get().scene().destroy(label, kLandedSeconds);
    });
}

}  // namespace game
