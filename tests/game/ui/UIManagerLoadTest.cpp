// The interface shell read from scene data: references by path (objects and
// components), plain values, and the gold icon found when it is created.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "game/GameRegistry.h"
#include "game/ui/UIManager.h"

namespace {

// Loads a small scene from JSON and checks that UIManager's fields are filled from it. References
// are written as paths from the scene's root, and the type of the field decides whether it
// receives the object itself or a component on it. The gold icon and its background have no key in
// the data; they are found by name under MainUI when the component is created. No frame is run, so
// the checks see the state right after loading.
TEST(UIManagerLoad, ReadsItsFieldsFromTheScene) {
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    // The scene names its components by type, such as "Text" and "UIManager", so both sets must be
    // registered before loadScene runs.
    eng::registerEngineComponents();
    game::registerGameComponents();
    eng::SceneLoader(rt.resources()).loadScene(rt.scene(), eng::Json::parse(R"({"objects": [
      {"name": "HUD", "children": [
        {"name": "MainUI", "children": [
          {"name": "ui_Duit", "children": [{"name": "img_icon"}, {"name": "BG"}]},
          {"name": "txt_duit", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "img_fever", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "PopupUI", "children": [{"name": "UIPopupQuit", "active": false}]}]},
      {"name": "UI", "components": [{"type": "UIManager",
        "MainUI": "HUD/MainUI", "textDuit": "HUD/MainUI/txt_duit", "UIFeverTimer": "HUD/MainUI/img_fever",
        "PopupUI": "HUD/PopupUI", "UIPopupQuit": "HUD/PopupUI/UIPopupQuit",
        "tabButtons": ["HUD/MainUI/ui_Duit"], "spriteIconCoin": "icon_coin", "toggleTabActive": "tab_on",
        "fbLink": ["https://example.org/a"], "countBeforeCheckInvalid": 2, "vibrateMute": 1,
        "bonusShareHarian": 5000000000}]}
    ]})"));
    auto* ui = rt.scene().find("UI")->getComponent<game::UIManager>();
    ASSERT_NE(ui, nullptr);
    eng::GameObject* mainUI = rt.scene().find("HUD/MainUI");
    EXPECT_EQ(ui->MainUI, mainUI);
    EXPECT_EQ(ui->textDuit, mainUI->find("txt_duit")->getComponent<eng::Text>());
    EXPECT_EQ(ui->UIFeverTimer, mainUI->find("img_fever")->getComponent<eng::Image>());
    EXPECT_EQ(ui->UIPopupQuit, rt.scene().find("HUD/PopupUI/UIPopupQuit"));
    EXPECT_EQ(ui->tabButtons, (std::vector<eng::GameObject*>{mainUI->find("ui_Duit")}));
    EXPECT_EQ(ui->iconGold, mainUI->find("ui_Duit/img_icon"));
    EXPECT_EQ(ui->iconGoldBG, mainUI->find("ui_Duit/BG"));
    EXPECT_EQ(ui->spriteIconCoin, "icon_coin");
    EXPECT_EQ(ui->toggleTabActive, "tab_on");
    EXPECT_EQ(ui->fbLink, (std::vector<std::string>{"https://example.org/a"}));
    EXPECT_EQ(ui->countBeforeCheckInvalid, 2);
    EXPECT_EQ(ui->vibrateMute, 1.0f);
    // Larger than 2147483647, the most a signed 32-bit integer holds, so this also checks that the
    // value stays 64-bit from the parser to the field.
    EXPECT_EQ(ui->bonusShareHarian, 5000000000LL);
    // The data has no key for this popup, so the pointer keeps its null default.
    EXPECT_EQ(ui->UIPopupYes, nullptr) << "an absent popup stays empty";
}

}  // namespace
