// The headless driver on the real first scene: button presses that must be
// refused, what restart and kill keep, and shakes at any frame rate.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"

namespace {

namespace fs = std::filesystem;

// Counts quit handling across restarts.
struct QuitCounter : eng::ComponentT<QuitCounter> {
    static constexpr const char* kTypeName = "TestQuitCounter";
    static inline int quits = 0;
    void onApplicationQuit() override { ++quits; }
};

class HeadlessDriverTest : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("lp-driver-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        QuitCounter::quits = 0;
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }
    app::HeadlessDriver start(int fps = 60) {
        app::GameConfig cfg;
        cfg.dataDir = dir;
        cfg.assetsDir = LP_ASSETS_DIR;
        cfg.seed = 5;
        game = std::make_unique<app::GameApp>(cfg, eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00")),
                                              [](eng::Runtime& rt) {
                                                  rt.audio().setBackend(std::make_unique<eng::SilentAudioBackend>());
                                                  rt.setHaptics(std::make_unique<eng::NullHaptics>());
                                              });
        EXPECT_TRUE(game->start()) << game->lastError();
        return app::HeadlessDriver(*game, fps);
    }
    eng::Button* addButton(const char* name, int& clicks) {
        eng::GameObject* o = game->runtime().scene().createObject(name, game->runtime().scene().find("HUD"));
        auto* b = o->addComponent<eng::Button>();
        b->addListener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(HeadlessDriverTest, PressClicksOnlyButtonsAPlayerCouldClick) {
    auto d = start();
    int clicks = 0;
    eng::Button* hidden = addButton("btnHidden", clicks);
    hidden->gameObject()->setActive(false);
    eng::Button* locked = addButton("btnLocked", clicks);
    locked->interactable = false;
    eng::Button* off = addButton("btnOff", clicks);
    off->setEnabled(false);
    addButton("btnFine", clicks);
    d.frames(1);

    struct Case {
        const char* path;
        const char* says;
    } refused[] = {
        {"HUD/btnNowhere", "no object at \"HUD/btnNowhere\""},
        {"HUD/GoldBox", "\"HUD/GoldBox\" has no Button"},
        {"HUD/btnHidden", "\"HUD/btnHidden\" is not active"},
        {"HUD/btnLocked", "\"HUD/btnLocked\" is not interactable"},
        {"HUD/btnOff", "of \"HUD/btnOff\" is disabled"},
    };
    for (auto& c : refused) {
        try {
            d.press(c.path);
            ADD_FAILURE() << c.path << " was pressed";
        } catch (const app::DriverError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(clicks, 0);
    long long frame = game->runtime().time().frameCount;
    d.press("HUD/btnFine");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(game->runtime().time().frameCount, frame + 1);
}

TEST_F(HeadlessDriverTest, RestartQuitsAndKeepsTheStoreKillDoesNeither) {
    eng::ComponentRegistry::instance().add<QuitCounter>();
    auto d = start();
    auto addCounter = [&] { game->runtime().scene().createObject("Q")->addComponent<QuitCounter>(); };
    addCounter();
    d.tap(std::nullopt);
    d.tap(std::nullopt);
    EXPECT_EQ(d.query("taps"), "2");

    d.restart();
    EXPECT_EQ(QuitCounter::quits, 1);
    EXPECT_EQ(d.query("taps"), "2");
    EXPECT_EQ(d.query("frame"), "0");  // a new game
    EXPECT_EQ(d.query("text:HUD/TapBox/txtTaps"), "2 songs");

    addCounter();
    d.tap(std::nullopt);
    EXPECT_EQ(d.query("taps"), "3");
    d.kill();
    EXPECT_EQ(QuitCounter::quits, 1) << "a kill runs no quit handling";
    EXPECT_EQ(d.query("taps"), "2") << "the unflushed tap is lost";
}

TEST_F(HeadlessDriverTest, EachShakeIsOneRisingEdgeAtAnyFrameRate) {
    for (int fps : {24, 60, 144}) {
        SCOPED_TRACE(fps);
        game.reset();
        fs::remove_all(dir);
        auto d = start(fps);
        d.shake(4);
        EXPECT_EQ(d.query("shakes"), "4");
        d.waitSeconds(2);
        EXPECT_EQ(d.query("shakes"), "4") << "no shake while the device lies still";
        EXPECT_EQ(d.query("taps"), "0");
    }
}

TEST_F(HeadlessDriverTest, TapsOnTheInterfaceReachButtonsNotTheStage) {
    auto d = start();
    d.tap(eng::Vec2{640, 400});
    EXPECT_EQ(d.query("taps"), "1");
    d.tap(eng::Vec2{100, 58});  // the gold counter
    EXPECT_EQ(d.query("taps"), "1");
    d.tap(eng::Vec2{1280 - 24 - 75, 108 + 28});  // the middle of the Reset button
    EXPECT_EQ(d.query("taps"), "0");
    EXPECT_EQ(d.query("active:HUD/btnReset"), "true");
    EXPECT_THROW(d.query("active:HUD/nothing"), app::DriverError);
}

TEST_F(HeadlessDriverTest, ClockMovesWithGameTimeAndScriptShifts) {
    auto d = start(50);
    EXPECT_EQ(d.query("clock"), "2026-03-05T10:00:00");
    d.waitSeconds(2);
    EXPECT_EQ(d.query("clock"), "2026-03-05T10:00:02");
    d.moveClock(-3 * 3600);
    EXPECT_EQ(d.query("clock"), "2026-03-05T07:00:02");
    d.restart();
    EXPECT_EQ(d.query("clock"), "2026-03-05T07:00:02") << "the clock goes on across a restart";
}

}  // namespace
