#pragma once
// A small stage for the audience: the controller and player state on an
// active object whose own start-up never runs (time is advanced through the
// tweens and the destruction point only), a HUD with the gold label template,
// one stage with a row of seats, and audience templates built in code.
#include <string>
#include <vector>

#include "../GameTestBase.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/BusScript.h"
#include "game/stage/PenontonScript.h"
#include "game/stage/SeatScript.h"
#include "game/ui/UIManager.h"

namespace stagetest {

namespace fs = std::filesystem;

class StageFixture : public gametest::GameTestBase {
protected:
    game::UIManager* ui = nullptr;
    eng::GameObject* holder = nullptr;  // inactive: templates live here
    eng::GameObject* stage = nullptr;
    std::vector<eng::GameObject*> seats;

    void SetUp() override {
        startGame("lp-stage-", 11);
        fs::create_directories(dir / "assets");
        rt->resources().setAssetsDir(dir / "assets");
        eng::Scene& s = rt->scene();
        gm->setActive(true);  // their awake runs; their start never does here

        eng::GameObject* uiObj = s.createObject("UI");
        uiObj->setActive(false);
        ui = uiObj->addComponent<game::UIManager>();
        ui->MainUI = s.createObject("MainUI");
        ui->textDuit = text("txt_duit", ui->MainUI);
        ui->textDuit->gameObject()->setPosition({-6, 4, 0});
        holder = s.createObject("Templates");
        holder->setActive(false);
        ui->goldGetPrefab = goldLabel(holder);
        uiObj->setActive(true);
        pieces.ui = ui;
        bindScene();

        stage = makeStage("Bus", {-2.0f, 2.0f, -1.0f, 1.0f});
        ms->mainStageArray = {stage};
        ms->mainBus = stage;
        ms->arraySeat = seats;
        db->stageID = 0;
        db->penumpangMax = 1;
        db->arrayGOPenonton = {audienceTemplate("Penonton0", 0, 10), audienceTemplate("Penonton1", 1, 20),
                               audienceTemplate("Penonton2", 2, 30)};
    }

    eng::GameObject* goldLabel(eng::GameObject* parent) {
        eng::GameObject* label = rt->scene().createObject("GoldGet", parent);
        label->addComponent<eng::RectTransform>();
        text("txt_value", label);
        rt->scene().createObject("img_icon", label)->addComponent<eng::RectTransform>();
        return label;
    }
    // A stage with its seat row ("ContainerPosPenonton") at the given x positions.
    eng::GameObject* makeStage(const char* name, std::vector<float> xs) {
        eng::GameObject* st = rt->scene().createObject(name);
        st->addComponent<game::BusScript>();
        eng::GameObject* row = rt->scene().createObject("ContainerPosPenonton", st);
        seats.clear();
        for (std::size_t i = 0; i < xs.size(); ++i) {
            eng::GameObject* seat = rt->scene().createObject("Seat" + std::to_string(i), row);
            seat->setLocalPosition({xs[i], 0.5f, -1.0f - static_cast<float>(i)});
            seat->addComponent<game::SeatScript>();
            seats.push_back(seat);
        }
        return st;
    }
    // A passenger: a figure with an animator of three looping states and a
    // body renderer; `variants` body textures when asked.
    eng::GameObject* audienceTemplate(const std::string& name, int type, int fare, int variants = 0) {
        eng::GameObject* t = rt->scene().createObject(name, holder);
        auto* p = t->addComponent<game::PenontonScript>();
        p->myID = type;
        p->goldValueDefault = fare;
        eng::GameObject* fig = rt->scene().createObject("Figure", t);
        auto* a = fig->addComponent<eng::Animator>();
        eng::Animator::Layer layer;
        for (const char* st : {"Idle", "DanceA", "DanceB"}) {
            eng::Animator::State state;
            state.name = st;
            state.clip = st;
            layer.states.push_back(state);
        }
        a->addLayer(layer);
        a->addParameter("Dancing", eng::AnimParamType::Bool);
        a->addParameter("Idle", eng::AnimParamType::Bool);
        p->myBody = fig->addComponent<eng::MeshRenderer>();
        for (int i = 0; i < variants; ++i) p->bodyTexturesArray.push_back("body" + std::to_string(i));
        return t;
    }
    game::UpgradeGOManager* routeItem(int level) {
        eng::GameObject* o = rt->scene().createObject("Route", holder);
        auto* u = o->addComponent<game::UpgradeGOManager>();
        u->level = level;
        return u;
    }
    game::PenontonScript* member(std::size_t i) const {
        return ms->arrayPenonton.at(i)->getComponent<game::PenontonScript>();
    }
    static std::string labelText(eng::GameObject* label) {
        eng::GameObject* t = label ? label->find("txt_value") : nullptr;
        auto* tx = t ? t->getComponent<eng::Text>() : nullptr;
        return tx ? tx->text : "<missing>";
    }
    // Game time through the tweens, delayed calls and destruction only.
    void advance(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            rt->time().deltaTime = dt;
            rt->time().time += dt;
            rt->tweens().step(dt);
            rt->scene().flushDestroyed(dt);
        }
    }
};

}  // namespace stagetest
