// The first launch on an empty data folder and the launches after it: loading scene,
// language choice, opening story, main scene, as a player goes through them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Graphic.h"
#include "game/art/GameArt.h"
#include "game/persistence/StoreKeys.h"
#include "game/scenes/PopupLanguageAwal.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;

using Scenes = std::vector<std::string>;

// The same GameApp serves every launch of a test: relaunch() quits it and starts it again, while
// the driver and the scene list are made anew.
class FirstLaunchTest : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    // Built on *game, so it has to go before the game quits or is destroyed; relaunch() and
    // TearDown() both keep that order.
    std::unique_ptr<app::HeadlessDriver> driver;
    Scenes seen;  // the scenes this launch has run, in order

    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's data; the removal clears what an interrupted run left.
        dir = fs::temp_directory_path() / ("lp-firstlaunch-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        app::GameConfig cfg;
        cfg.dataDir = dir;
        cfg.assetsDir = LP_ASSETS_DIR;
        cfg.scene = "Scenes/scn_loading";  // where a player's start begins
        cfg.seed = 3;
        // Clock and seed are both fixed, so a run does not depend on the day it is made, and the
        // backends set here need no sound or haptics device.
        game = std::make_unique<app::GameApp>(cfg, eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00")),
                                              [](eng::Runtime& rt) {
                                                  rt.audio().setBackend(std::make_unique<eng::SilentAudioBackend>());
                                                  rt.setHaptics(std::make_unique<eng::NullHaptics>());
                                              });
        // A failed start is a fatal failure inside launch(), and GoogleTest then skips the test
        // body, so no test goes on with a null driver.
        launch();
    }
    void TearDown() override {
        driver.reset();
        game.reset();
        fs::remove_all(dir);
    }
    void launch() {
        ASSERT_TRUE(game->start()) << game->lastError();
        driver = std::make_unique<app::HeadlessDriver>(*game, 60);
        seen = {rt().sceneName()};
    }
    // The player quits (the store is written) and starts the game again.
    void relaunch() {
        driver.reset();
        game->quit();
        launch();
    }
    eng::Runtime& rt() { return game->runtime(); }
    // Stepping one frame at a time catches a scene that lasts a single frame. A name is added when
    // it differs from the last one, so a scene visited twice with another between is listed twice,
    // while reloading the same scene leaves no trace.
    void frame() {
        driver->frames(1);
        if (seen.back() != rt().sceneName()) seen.push_back(rt().sceneName());
    }
    // Frames until the scene runs (ten seconds at most).
    void runUntil(const std::string& scene) {
        // A scene that already runs costs no frame. The loop goes through frame(), so the scenes
        // passed on the way end up in seen.
        for (int i = 0; i < 600 && rt().sceneName() != scene; ++i) frame();
        ASSERT_EQ(rt().sceneName(), scene);
    }
    // The text of a key in a language, as the texts file of these scenes holds it.
    static std::string textOf(const std::string& key, int language) {
        std::ifstream in(fs::path(LP_ASSETS_DIR) / "Localization/Assets/OpeningTexts.json");
        // Each key holds an array indexed by the stored language number, 0 for Indonesian and 1
        // for English. at() throws on a missing key or index, so a gap in the texts fails the test
        // instead of comparing empty strings.
        return nlohmann::json::parse(in).at(key).at(language).get<std::string>();
    }
    std::string storyTitle(int panel) {
        return driver->textAt("StoryUI/Panel" + std::to_string(panel) + "/Header/txt_title");
    }
};

TEST_F(FirstLaunchTest, TheLanguageIsAskedBeforeTheStoryAndChoosingEnglishStoresOneAndTellsItInEnglish) {
    runUntil("scn_language");
    // The opening forwards at once when no language is stored.
    EXPECT_EQ(seen, (Scenes{"scn_loading", "scn_opening", "scn_language"}));
    EXPECT_FALSE(rt().prefs().hasKey(keys::kLanguage));

    driver->press("LanguageUI/PanelLanguage/btn_english");
    runUntil("scn_opening");
    // The default of -1 is neither language number, so a missing key cannot pass for a choice.
    EXPECT_EQ(rt().prefs().getInt(keys::kLanguage, -1), 1);
    frame();
    EXPECT_EQ(driver->query("opening.panel"), "0");
    EXPECT_EQ(storyTitle(0), textOf("openingTitle0", 1));
    // Without this, a title left in Indonesian would pass the check above if both languages had
    // the same text.
    EXPECT_NE(textOf("openingTitle0", 1), textOf("openingTitle0", 0));
    driver->press("StoryUI/btn_next");
    EXPECT_EQ(driver->query("opening.panel"), "1");
    EXPECT_EQ(storyTitle(1), textOf("openingTitle1", 1));
}

TEST_F(FirstLaunchTest, QuittingDuringTheStoryPlaysItAgainNextLaunchInTheRememberedLanguage) {
    runUntil("scn_language");
    driver->press("LanguageUI/PanelLanguage/btn_indonesia");
    runUntil("scn_opening");
    frame();
    driver->press("StoryUI/btn_next");
    driver->press("StoryUI/btn_next");

    relaunch();
    runUntil("scn_opening");
    // A further second in the story shows that the scene does not move on by itself.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(seen, (Scenes{"scn_loading", "scn_opening"})) << "no second language choice, no game yet";
    EXPECT_EQ(rt().prefs().getInt(keys::kLanguage, -1), 0);
    EXPECT_FALSE(rt().prefs().hasKey(keys::kOpening));
    EXPECT_EQ(driver->query("opening.panel"), "0") << "the story starts over";
    EXPECT_EQ(storyTitle(0), textOf("openingTitle0", 0));
}

TEST_F(FirstLaunchTest, ALanguageButtonWithAnUnknownIdentifierStoresNothingAndTheOpeningSendsBackToTheChoice) {
    runUntil("scn_language");
    auto* panel = rt().scene().find("LanguageUI/PanelLanguage")->getComponent<game::PopupLanguageAwal>();
    ASSERT_NE(panel, nullptr);
    panel->changeLanguage("klingon");
    // One frame goes to the opening and the next back to the choice. frame() notes at most one
    // scene per call, so two calls are needed for both changes to show in the list.
    frame();
    frame();
    EXPECT_EQ(seen, (Scenes{"scn_loading", "scn_opening", "scn_language", "scn_opening", "scn_language"}));
    EXPECT_FALSE(rt().prefs().hasKey(keys::kLanguage));
    EXPECT_TRUE(rt().scene().find("LanguageUI/PanelLanguage")->activeInHierarchy()) << "the choice is offered again";
}

TEST_F(FirstLaunchTest, OnceFinishedTheGameStartsWithTheTutorialAndEveryLaterLaunchGoesStraightToIt) {
    runUntil("scn_language");
    driver->press("LanguageUI/PanelLanguage/btn_english");
    runUntil("scn_opening");
    frame();
    // The panels run from 0 to 4, so four presses lead from the first to the last.
    for (int i = 0; i < 4; ++i) driver->press("StoryUI/btn_next");
    EXPECT_EQ(driver->query("opening.panel"), "4");
    EXPECT_TRUE(driver->activeAt("StoryUI/btn_next/TextLast"));
    driver->press("StoryUI/btn_next");  // the last panel's control enters the game
    runUntil("MainScene");
    frame();
    EXPECT_EQ(rt().prefs().getString(keys::kOpening), "2") << "the game has started the tutorial";
    EXPECT_TRUE(driver->activeAt("Tutorial"));

    relaunch();
    // The loading bar follows the main scene's background load.
    auto* fill = rt().scene().find("LoadingUI/LoadingBar/Fill")->getComponent<eng::Image>();
    std::vector<float> bar;
    while (rt().sceneName() == "scn_loading" && bar.size() < 600) {
        frame();
        // The image belongs to the loading scene, so it is read only after checking that the frame
        // did not replace that scene.
        if (rt().sceneName() == "scn_loading") bar.push_back(fill->fillAmount);
    }
    EXPECT_EQ(seen, (Scenes{"scn_loading", "MainScene"}));
    // The first sample has no predecessor to rise from, so three counted rises need at least four
    // samples.
    ASSERT_GE(bar.size(), 4u);
    int between = 0;
    for (std::size_t i = 1; i < bar.size(); ++i) {
        EXPECT_GE(bar[i], bar[i - 1]);
        // Adds 1 for a sample that rose and lies between 0.05 and 0.95. Samples of 0, 0.3, 0.3,
        // 0.6 and 1 would count 2: the repeat and the final 1 add nothing.
        between += bar[i] > 0.05f && bar[i] < 0.95f && bar[i] > bar[i - 1];
    }
    EXPECT_GE(between, 3) << "the bar moves through the middle as the load goes";
    frame();
    EXPECT_EQ(rt().prefs().getString(keys::kOpening), "2");
    EXPECT_FALSE(driver->activeAt("Tutorial")) << "the tutorial runs once";
}

TEST_F(FirstLaunchTest, TheLoadingSceneDrawsTheGameArtOnAWorkerOnceAndWhole) {
    runUntil("scn_language");  // its scenes use the art
    // A second store, filled directly by registerAll(), supplies the pixels to compare with; an
    // image left half drawn by the loading scene would differ.
    eng::Resources fresh;
    game::GameArt::registerAll(fresh);
    for (const char* name : {"art/coin", "art/button", "art/ribbon", "art/panel", "art/star", "ui/circle"}) {
        SCOPED_TRACE(name);
        const eng::PixelImage* made = rt().resources().image(name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->pixels, fresh.image(name)->pixels);
        EXPECT_EQ(made->version, 1u) << "registered once: the scenes' own GameArt had nothing left to do";
    }
}

}  // namespace

TEST(LoadingSceneFailure, ANextSceneThatDoesNotLoadIsToldOnTheLoadingScreen) {
    const fs::path dir = fs::temp_directory_path() / ("lp-loadfail-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The test damages a scene file, so it works on a copy and leaves the shared assets alone.
    fs::copy(LP_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    // Opening the stream empties the copied file, and the temporary closes at the end of the
    // statement, so the broken text is written before the game starts.
    std::ofstream(dir / "assets/Scenes/scn_opening.json") << "{\"objects\": [";  // cut short
    app::GameConfig cfg;
    cfg.dataDir = dir / "data";
    cfg.assetsDir = dir / "assets";
    cfg.scene = "Scenes/scn_loading";
    app::GameApp game(cfg, eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00")), [](eng::Runtime& rt) {
        rt.audio().setBackend(std::make_unique<eng::SilentAudioBackend>());
        rt.setHaptics(std::make_unique<eng::NullHaptics>());
    });
    ASSERT_TRUE(game.start()) << game.lastError();
    app::HeadlessDriver driver(game, 60);
    driver.frames(120);

    EXPECT_EQ(game.runtime().sceneName(), "scn_loading") << "the screen the player has stays";
    eng::GameObject* error = game.runtime().scene().find("LoadingUI/txt_loadError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->activeSelf());
    const std::string message = driver.textAt("LoadingUI/txt_loadError");
    EXPECT_NE(message.find("Data permainan tidak bisa dimuat"), std::string::npos) << message;
    EXPECT_NE(message.find("scn_opening"), std::string::npos) << "the reason names the file: " << message;
    // The message takes the place of the loading text and the bar; find() still returns both while
    // they are hidden.
    EXPECT_FALSE(game.runtime().scene().find("LoadingUI/txt_loading")->activeSelf());
    EXPECT_FALSE(game.runtime().scene().find("LoadingUI/LoadingBar")->activeSelf());
    game.quit();
    fs::remove_all(dir);
}
