#pragma once
// A small main scene for the interface shell: the controller and player state
// (kept on an inactive object, so their own start-up stays out of the way),
// the HUD pieces the shell looks up, and the popups under one parent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/ui/UIManager.h"

namespace uitest {

namespace fs = std::filesystem;

class UiFixture : public ::testing::Test {
protected:
    fs::path dir;
    eng::Clock clock = eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00"));
    std::unique_ptr<eng::PrefStore> prefs;
    std::unique_ptr<eng::Runtime> rt;
    game::MainScript* ms = nullptr;
    game::DatabaseScript* db = nullptr;
    game::UIManager* ui = nullptr;
    eng::GameObject* popupRoot = nullptr;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lp-ui-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        prefs = eng::PrefStore::open(dir / "prefs.db");
        rt = std::make_unique<eng::Runtime>(clock, prefs.get(), 7);
        rt->time().fixedDeltaTime = 1000.0f;

        eng::Scene& s = rt->scene();
        eng::GameObject* gm = s.createObject("GameManager");
        gm->setActive(false);
        ms = gm->addComponent<game::MainScript>();
        db = gm->addComponent<game::DatabaseScript>();
        ms->Database = db;
        db->mainScript = ms;
        game::MainScript::instance = ms;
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
        uiObj->setActive(true);  // creation: finds the gold icon, binds to the controller
    }

    void TearDown() override {
        rt.reset();
        game::MainScript::instance = nullptr;
        prefs.reset();
        fs::remove_all(dir);
    }

    eng::Text* text(const char* name, eng::GameObject* parent) {
        eng::GameObject* o = rt->scene().createObject(name, parent);
        o->addComponent<eng::RectTransform>();
        return o->addComponent<eng::Text>();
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
