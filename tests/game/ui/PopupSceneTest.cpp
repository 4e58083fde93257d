// The popups of the real main scene: wired to the shell with the children the
// code looks up, translated labels with texts in both languages, and every
// text of an open popup fitting its box, measured with the game's own font at
// a wide and at a tall window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/sdl/TextCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiQuery.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/localisation/LocalizeComponents.h"
#include "game/ui/UIManager.h"

#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;
using game::LEManager;

// The fixture starts the real main scene at a chosen window size and takes the UIManager from the
// scene object "UI"; start() has to run before ui is used. Some tests check the wiring, the
// language buttons and the label keys directly. PopupTextFit goes through openings() in both
// languages, opens one popup at a time, lets it settle and hands it to textProblems(), which asks
// a TextCache for each drawn text and returns those that are too big or too small. The language is
// shared state behind LEManager::text(), so a text must be looked up after the language is set.
class PopupScene : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    game::UIManager* ui = nullptr;

    void start(int width, int height) {
        // A game from an earlier call is destroyed before the directory of the same name is set up
        // anew.
        game.reset();
        dir = testgame::freshDataDir("popupscene");
        game = testgame::mainSceneGame(dir, 7, width, height);
        ASSERT_TRUE(game->start()) << game->lastError();
        frames(30);
        eng::GameObject* uiObj = game->runtime().scene().find("UI");
        // A missing "UI" object gives a null ui, which the ASSERT reports before a test can use
        // it.
        ui = uiObj ? uiObj->getComponent<game::UIManager>() : nullptr;
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(1.0f / 60.0f);
    }
    // Gives null for a missing base, child or Text alike, so a test can report the path instead of
    // crashing on it.
    static eng::Text* textOf(eng::GameObject* base, const char* path) {
        eng::GameObject* o = base ? base->find(path) : nullptr;
        return o ? o->getComponent<eng::Text>() : nullptr;
    }
};

TEST_F(PopupScene, EveryPopupIsWiredWithTheChildrenTheCodeLooksUp) {
    start(1280, 720);
    // The paths are relative to the popup, and a slash goes one level down: "btn_ok/Text" is the
    // label inside btn_ok.
    struct Case {
        const char* name;
        eng::GameObject* field;
        std::vector<const char*> texts;    // children with a Text
        std::vector<const char*> buttons;  // children with a Button
    };
    // The rows copy the popup pointers out of ui, so the table can only be built after start().
    const Case cases[] = {
        {"UIPopupYes", ui->UIPopupYes, {"txt_content", "btn_ok/Text"}, {"btn_ok", "btn_close"}},
        {"UIPopupYesNo", ui->UIPopupYesNo, {"txt_content", "btn_ok/Text"}, {"btn_ok", "btn_no"}},
        {"UIPopupYesForce", ui->UIPopupYesForce, {"txt_content", "btn_ok/Text"}, {"btn_ok"}},
        {"UIPopupYesBig", ui->UIPopupYesBig, {"BGContent/txt_content", "btn_ok/Text"}, {"btn_ok"}},
        {"UIPopupYesBtnLong", ui->UIPopupYesBtnLong, {"txt_content", "btn_ok/Text"}, {"btn_ok"}},
        {"UIPopupLoading", ui->UIPopupLoading, {"txt_content"}, {}},
        {"UIPopupPermission", ui->UIPopupPermission, {"txt_content"}, {"btn_ok"}},
        {"UIPopupDuitKurang", ui->UIPopupDuitKurang, {"txt_content"}, {"btn_ok"}},
        {"UIPopupLoadGame", ui->UIPopupLoadGame, {"txt_content"}, {"btn_ok"}},
        {"UIPopupQuit", ui->UIPopupQuit, {"txt_content"}, {"btn_ok", "btn_no"}},
        {"UIPopupInput", ui->UIPopupInput, {}, {"btn_ok"}},
        {"UIPopupLanguage", ui->UIPopupLanguage, {}, {"btn_indonesia", "btn_english", "btn_close"}},
        {"UIPopupArisan", ui->UIPopupArisan, {"PanelContent/txt_content", "PanelContent/txt_countdown"}, {"btn_iklan"}},
        {"UIPopupTutorialArisan", ui->UIPopupTutorialArisan, {"txt_content"}, {"btn_ok"}},
        {"UIPopupHasilKendang", ui->UIPopupHasilKendang, {"txt_content"}, {"btn_ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null popup ends the test here, since the next lines dereference it. The child checks
        // are EXPECTs, so one run lists all the children that are missing.
        ASSERT_NE(c.field, nullptr);
        EXPECT_EQ(c.field->parent(), ui->PopupUI);
        EXPECT_FALSE(c.field->activeSelf()) << "closed at start";
        for (const char* t : c.texts) EXPECT_NE(textOf(c.field, t), nullptr) << t;
        for (const char* b : c.buttons) {
            eng::GameObject* o = c.field->find(b);
            EXPECT_TRUE(o && o->getComponent<eng::Button>()) << b;
        }
    }
    // The name popup has an InputField here instead of a text, which is why its row in the table
    // lists no texts.
    eng::GameObject* field = ui->UIPopupInput->find("BGContentInput");
    EXPECT_TRUE(field && field->getComponent<eng::InputField>());
    // UINotif is a Text component, so its game object is the thing that is shown and hidden.
    ASSERT_NE(ui->UINotif, nullptr);
    EXPECT_FALSE(ui->UINotif->gameObject()->activeSelf());

    // The language buttons pass the language's identifier to the shell.
    for (auto [button, id] : {std::pair{"btn_indonesia", "indonesia"}, std::pair{"btn_english", "english"}}) {
        auto* b = ui->UIPopupLanguage->find(button)->getComponent<eng::Button>();
        // Guards the two reads of element 0. The call is compared as the scene stores it, a method
        // name with a JSON argument, without pressing the button.
        ASSERT_FALSE(b->persistentCalls.empty());
        EXPECT_EQ(b->persistentCalls[0].method, "UIManager.changeLanguage");
        EXPECT_EQ(b->persistentCalls[0].arg, eng::Json(id));
    }
}

TEST_F(PopupScene, LanguageButtonsSwitchTheLabelsAndCloseTheChoice) {
    start(1280, 720);
    eng::Text* tab = textOf(ui->MainUI, "btn_tabUpgrade/Label");
    eng::Text* title = textOf(ui->UIPopupQuit, "Header/txt_title");
    ASSERT_TRUE(tab && title);
    // Kept before any choice is made. The last check compares the tab with this text after
    // choosing Indonesian, so it relies on the game starting in that language.
    const std::string tabIndonesian = tab->text, titleIndonesian = title->text;
    // Goes the way a player does, through the popup and its button, and gives the popup two frames
    // to be closed again.
    auto choose = [&](const char* button) {
        ui->showPopupLanguage();
        frames(2);
        ui->UIPopupLanguage->find(button)->getComponent<eng::Button>()->press();
        frames(2);
        EXPECT_FALSE(ui->UIPopupLanguage->activeSelf());
    };
    choose("btn_english");
    EXPECT_EQ(LEManager::currentLanguage(), LEManager::kEnglish);
    EXPECT_NE(tab->text, tabIndonesian) << "a label on screen follows at once";
    // The title is compared only after this call, because the label of a closed popup need not
    // have changed yet.
    ui->showPopupQuit();
    EXPECT_NE(title->text, titleIndonesian) << "a closed popup's title follows when it opens";
    ui->hidePopupQuit();
    choose("btn_indonesia");
    EXPECT_EQ(LEManager::currentLanguage(), LEManager::kIndonesian);
    EXPECT_EQ(tab->text, tabIndonesian);
}

TEST_F(PopupScene, EveryLabelHasItsTextInBothLanguages) {
    start(1280, 720);
    std::vector<std::string> missing;
    int labels = 0;
    // A std::function, because the lambda has to call itself for the children. It descends without
    // asking whether an object is active, so the labels of closed popups are visited as well.
    std::function<void(eng::GameObject*)> visit = [&](eng::GameObject* o) {
        if (auto* l = o->getComponent<game::LocalizeText>()) {
            ++labels;
            if (!o->getComponent<eng::Text>()) missing.push_back(o->path() + ": no Text beside it");
            for (int lang : {LEManager::kIndonesian, LEManager::kEnglish}) {
                // LEManager::text() answers in the current language, so the language is switched
                // for every lookup. A key that lacks one language is reported with that language's
                // number.
                game::GameScene::get().texts.setLanguage(lang);
                if (LEManager::text(l->key).empty()) missing.push_back(l->key + " in language " + std::to_string(lang));
            }
        }
        for (auto& ch : o->children()) visit(ch.get());
    };
    for (const char* root : {"MainUI", "PopupUI"}) visit(game->runtime().scene().find(root));
    // Without this lower limit a walk that found no labels would pass, since the list of missing
    // texts would be empty too.
    EXPECT_GT(labels, 40);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// Each popup opened with the longest message it gets in the game.
struct Opening {
    const char* name;
    std::function<eng::GameObject*(game::UIManager&)> open;
};

// For popups whose message is set directly on the Text. If the path is not found, the popup still
// opens, with the text it already had; an object that is found must have a Text.
void showIn(eng::GameObject* popup, const char* path, const std::string& text) {
    popup->setActive(true);
    if (eng::GameObject* o = popup->find(path)) o->getComponent<eng::Text>()->text = text;
}

const std::vector<Opening>& openings() {
    // Built once, on the first call. The lambdas look their texts up when they run, so the same
    // list serves both languages.
    static const std::vector<Opening> list = {
        {"message",
         [](game::UIManager& u) {
             // Chosen anew at each opening, as the longest of the three may differ between the
             // languages. The length is compared in bytes, and the first one wins a tie.
             std::string longest;
             for (const char* k : {"popupCheatClock", "popupAccessDenied", "popupFailInternetConnection"})
                 if (LEManager::text(k).size() > longest.size()) longest = LEManager::text(k);
             u.showPopupGeneric(longest, "Manteb!");
             return u.UIPopupYes;
         }},
        {"clock set back",
         [](game::UIManager& u) {
             showIn(u.UIPopupYesForce, "txt_content", LEManager::text("popupCheatMundurinWaktu"));
             return u.UIPopupYesForce;
         }},
        {"drummer offer",
         [](game::UIManager& u) {
             u.showPopupTutorialKendang();
             return u.UIPopupYesNo;
         }},
        {"shortfall",
         [](game::UIManager& u) {
             // A fifteen-digit amount, to give the formatted number a long text. The same value is
             // used for the other popups that show gold.
             u.showPopupDuitKurang(987654321098765LL, true);
             return u.UIPopupDuitKurang;
         }},
        {"welcome back",
         [](game::UIManager& u) {
             // Set before the popup opens, because showPopupLoadGame() builds its message from
             // this value.
             game::GameScene::get().hub.goldWhileClosed = 987654321098765LL;
             u.showPopupLoadGame();
             return u.UIPopupLoadGame;
         }},
        {"news",
         [](game::UIManager& u) {
             // Two announcements with an empty line between them, so the box has to hold both at
             // once.
             showIn(u.UIPopupYesBig, "BGContent/txt_content",
                    LEManager::text("popupSpecialKucing") + "\n\n" + LEManager::text("popupNewChar"));
             return u.UIPopupYesBig;
         }},
        {"new version",
         [](game::UIManager& u) {
             showIn(u.UIPopupYesBtnLong, "txt_content",
                    LEManager::text("popupNewUpdate") + " " + LEManager::text("popupFailInternetConnection"));
             return u.UIPopupYesBtnLong;
         }},
        {"loading",
         [](game::UIManager& u) {
             showIn(u.UIPopupLoading, "txt_content", LEManager::text("textLoadingConfirmCoupon"));
             return u.UIPopupLoading;
         }},
        {"quit",
         [](game::UIManager& u) {
             u.showPopupQuit();
             return u.UIPopupQuit;
         }},
        {"name",
         [](game::UIManager& u) {
             u.showPopupInput();
             return u.UIPopupInput;
         }},
        {"language",
         [](game::UIManager& u) {
             u.showPopupLanguage();
             return u.UIPopupLanguage;
         }},
        {"permission",
         [](game::UIManager& u) {
             // Only switched on: the text measured is the one the scene and its labels supply.
             u.UIPopupPermission->setActive(true);
             return u.UIPopupPermission;
         }},
        {"arisan tutorial",
         [](game::UIManager& u) {
             u.UIPopupTutorialArisan->setActive(true);
             return u.UIPopupTutorialArisan;
         }},
        {"drummer's haul",
         [](game::UIManager& u) {
             // The haul is in place before the call that opens the popup showing it.
             game::GameScene::get().hub.hasilKendangan = 987654321098765LL;
             u.showPopupHasilKendang(true);
             return u.UIPopupHasilKendang;
         }},
        {"balloon",
         [](game::UIManager& u) {
             u.showBalloonText(eng::Runtime::get().scene().find("Cast/PakSupir"),
                               "Wah, bisa masuk ajang pencarian bakat nih. Suaranya mantap banget!");
             return u.UIBalloonText;
         }},
        {"options",
         [](game::UIManager& u) {
             u.showPopupOption();
             return u.UIPopupOption;
         }},
        {"statistics",
         [](game::UIManager& u) {
             game::GameScene& scene = game::GameScene::get();
             scene.db.gold = 987654321098765LL;
             // The largest 32-bit signed integer, ten digits long.
             scene.db.stars = 2147483647;
             scene.db.characterBonusMultiplier = 123456.7f;
             scene.hub.feverMode = true;
             // With the timer at its maximum the fever outlasts the frames that run before
             // measuring, and with the drummer active as well the factors are not just ones.
             scene.hub.feverTimer = scene.hub.feverTimerMax;
             scene.hub.timerActiveTukangKendang = 60;
             u.showPopupStats();
             return u.UIPopupStats;
         }},
        {"credits",
         [](game::UIManager& u) {
             u.showPopupCredits();
             return u.UIPopupCredits;
         }},
        {"notice",
         [](game::UIManager& u) {
             // The two escaped bytes are a no-break space in UTF-8, so a wrapped line cannot part
             // the number from its unit. The escape ends before the T, which is not a hex digit.
             // The notice is shown for 5 seconds, well beyond the half second of frames before it
             // is measured.
             u.showNotifGeneric(LEManager::text("popupThanksShare") + "987.6\xC2\xA0T",
                                5);  // an amount as formatNumber writes it
             return u.UINotif->gameObject();
         }},
    };
    return list;
}

// The root counts as being under itself, so a text that sits directly on the measured object is
// included, as with the notice.
bool under(const eng::GameObject* o, const eng::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// What the renderer would make of each drawn text of `root`: over its box, or
// shrunk below a readable size.
std::vector<std::string> textProblems(eng::Runtime& rt, eng::GameObject* root, eng::sdl::TextCache& cache,
                                      int& measured) {
    std::vector<std::string> out;
    // Starts from zero, so the caller learns how many texts this one call really measured.
    measured = 0;
    std::vector<eng::Graphic*> drawn;
    eng::ui::graphicsInDrawOrder(rt.scene(), drawn);
    for (eng::Graphic* g : drawn) {
        auto* t = dynamic_cast<eng::Text*>(g);
        // The draw list covers the whole scene; texts of the HUD or of another popup are left out
        // here.
        if (!t || t->text.empty() || !under(t->gameObject(), root)) continue;
        eng::Vec2 q[4];  // lower-left, upper-left, upper-right, lower-right
        if (!eng::ui::screenQuad(*t, q)) continue;
        // The sides are taken as distances between corners rather than differences in x and y, so
        // the box keeps its true size even when it is turned.
        const float w = std::hypot(q[2].x - q[1].x, q[2].y - q[1].y);
        const float h = std::hypot(q[0].x - q[1].x, q[0].y - q[1].y);
        // Turns the font size from scene units into pixels with the scale of the box. A size of 40
        // in a box 100 units high that covers 50 pixels becomes 40 * 50 / 100 = 20.
        const int wanted = static_cast<int>(std::lround(t->fontSize * h / t->gameObject()->rect()->rect().h));
        eng::sdl::TextRequest r;
        // The request only points at the component's string, so the component must outlive its
        // use.
        r.text = &t->text;
        r.pixelSize = wanted;
        r.bold = t->bold;
        // An outline is requested only if it is visible. Its colour is fixed, as only the
        // measurements matter here.
        if (t->outlineColor.a > 0) r.outline = {0, 0, 0, 255};
        r.boxWidth = static_cast<int>(std::lround(w));
        r.boxHeight = static_cast<int>(std::lround(h));
        r.wrap = t->wrap;
        r.shrinkToFit = t->shrinkToFit;
        const eng::sdl::TextTexture* tt = cache.get(r);
        // A text without a texture is neither a problem nor counted, so the caller has to check
        // that something was measured.
        if (!tt) continue;
        ++measured;
        // A readable size: at least 16 pixels, and no less than half of what the scene asks.
        const int readable = std::max(16, wanted / 2);
        const int slack = 4;  // the outline may reach a pixel or two past a full line
        // Any one of the three is enough. A text asked at 40 px must keep at least 20, one asked
        // at 24 must keep 16, and one drawn at 14 is reported even if 14 was asked.
        if (tt->width > r.boxWidth + slack || tt->height > r.boxHeight + slack || tt->pixelSize < readable)
            out.push_back(t->gameObject()->path() + " \"" + t->text.substr(0, 40) + "\": " + std::to_string(tt->width) +
                          "x" + std::to_string(tt->height) + " at " + std::to_string(tt->pixelSize) + " px in " +
                          std::to_string(r.boxWidth) + "x" + std::to_string(r.boxHeight) + " (asked " +
                          std::to_string(wanted) + " px)");
    }
    return out;
}

// The parameter is the window size in pixels, width first.
class PopupTextFit : public PopupScene, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PopupTextFit, EveryTextOfEveryPopupFitsItsBoxInBothLanguages) {
    auto [width, height] = GetParam();
    start(width, height);
    eng::sdl::TextCache cache(nullptr, false);
    // Checked at the start, because textProblems() skips a text for which the cache gives nothing.
    ASSERT_TRUE(cache.fontsLoaded());
    for (int lang : {LEManager::kIndonesian, LEManager::kEnglish}) {
        // Must come before the openings, since they copy texts of the current language into the
        // popups.
        game::GameScene::get().texts.setLanguage(lang);
        for (const Opening& o : openings()) {
            SCOPED_TRACE(std::string(o.name) + (lang == LEManager::kEnglish ? " (English)" : " (Indonesian)"));
            eng::GameObject* popup = o.open(*ui);
            ASSERT_NE(popup, nullptr);
            frames(30);  // the bounce is over and the layout settled
            // Opening must really have put the popup on screen: the flag of the popup alone would
            // not show that one of its parents is off.
            ASSERT_TRUE(popup->activeInHierarchy());
            int measured = 0;
            auto problems = textProblems(game->runtime(), popup, cache, measured);
            // An empty list of problems means something only if at least one text was measured.
            EXPECT_GE(measured, 1);
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
            // Hidden at once, without an effect, so that it does not lie under the next popup.
            popup->setActive(false);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Window, PopupTextFit,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the size is joined with an x, as in 1280x720.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
