#pragma once
// A small main scene for the interface shell: the controller and player state
// (kept on an inactive object, so their own start-up stays out of the way),
// the HUD pieces the shell looks up, and the popups under one parent.
#include "../GameTestBase.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UIManager.h"

namespace uitest {

namespace fs = std::filesystem;

class UiFixture : public gametest::GameTestBase {
protected:
    game::UIManager* ui = nullptr;
    eng::GameObject* popupRoot = nullptr;

    void SetUp() override {
        startGame("lp-ui-", 7);
        rt->time().fixedDeltaTime = 1000.0f;

        eng::Scene& s = rt->scene();
        ms->boxArisan = s.createObject("BoxArisanHolder");
        ms->boxArisan->setActive(false);

        eng::GameObject* uiObj = s.createObject("UI");
        uiObj->setActive(false);
        ui = uiObj->addComponent<game::UIManager>();
        ui->MainUI = s.createObject("MainUI");
        eng::GameObject* duit = s.createObject("ui_Duit", ui->MainUI);
        s.createObject("img_icon", duit);
        s.createObject("BG", duit);
        ui->textDuit = text("txt_duit", ui->MainUI);
        ui->textStars = text("txt_stars", ui->MainUI);
        popupRoot = s.createObject("PopupUI");
        ui->PopupUI = popupRoot;
        ui->UIPopupYesForce = popup("UIPopupYesForce", "Text");
        ui->UIPopupYes = popup("UIPopupYes", "Label");
        ui->UIPopupYesNo = popup("UIPopupYesNo", "Text");
        ui->UIPopupQuit = popup("UIPopupQuit", "Text");
        uiObj->setActive(true);  // creation: finds the gold icon
        pieces.ui = ui;
        bindScene();
    }

    // An inactive popup with "txt_content" and a "btn_ok" whose label is `label`.
    eng::GameObject* popup(const char* name, const char* label) {
        eng::GameObject* p = rt->scene().createObject(name, popupRoot);
        text("txt_content", p);
        eng::GameObject* ok = rt->scene().createObject("btn_ok", p);
        ok->addComponent<eng::RectTransform>();
        ok->addComponent<eng::Button>();
        text(label, ok);
        p->setActive(false);
        return p;
    }
    static std::string textOf(eng::GameObject* base, const char* path) {
        eng::GameObject* o = base->find(path);
        auto* t = o ? o->getComponent<eng::Text>() : nullptr;
        return t ? t->text : "<missing>";
    }
    static void press(eng::GameObject* popupObj) { popupObj->find("btn_ok")->getComponent<eng::Button>()->press(); }

    void seconds(float s, float dt = 0.25f) {
        for (float t = 0; t < s - 1e-4f; t += dt) rt->frame(dt);
    }
};

}  // namespace uitest
