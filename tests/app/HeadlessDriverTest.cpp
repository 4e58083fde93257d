// The headless driver on the real main scene: button presses that must be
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
#include "engine/PrefStore.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"

namespace {

namespace fs = std::filesystem;

// Counts quit handling across restarts.
struct QuitCounter : eng::ComponentT<QuitCounter> {
    static constexpr const char* kTypeName = "TestQuitCounter";
    // Static, because a restart replaces the scene and its components; SetUp puts it back to 0 for
    // each test.
    static inline int quits = 0;
    void onApplicationQuit() override { ++quits; }
};

// Gives each test a real GameApp on a folder of its own, named by process id and test name, so
// tests running at once never share a store. Call start() before anything that touches game, and
// drop the driver it returns once game is reset, as it works on that object.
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
        // The game goes first, so that it is not still using its store when the folder is deleted.
        game.reset();
        fs::remove_all(dir);
    }
    // Returns a value, so a failed start can only be an EXPECT: gtest's ASSERT macros need a void
    // function. Seed and clock are fixed, which lets tests compare exact times and counts.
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
    // The button hangs under MainUI, so its path is "MainUI/" plus the name. The listener keeps a
    // reference to clicks, which must outlive every press.
    eng::Button* addButton(const char* name, int& clicks) {
        eng::GameObject* o = game->runtime().scene().createObject(name, game->runtime().scene().find("MainUI"));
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
        {"MainUI/btnNowhere", "no object at \"MainUI/btnNowhere\""},
        {"MainUI/ui_Duit", "\"MainUI/ui_Duit\" has no Button"},
        {"MainUI/btnHidden", "\"MainUI/btnHidden\" is not active"},
        {"MainUI/btnLocked", "\"MainUI/btnLocked\" is not interactable"},
        {"MainUI/btnOff", "of \"MainUI/btnOff\" is disabled"},
    };
    // Each press must throw a DriverError whose text holds the expected words; returning normally
    // is recorded as a failure and the loop goes on to the next case.
    for (auto& c : refused) {
        try {
            d.press(c.path);
            ADD_FAILURE() << c.path << " was pressed";
        } catch (const app::DriverError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // All four added buttons share this counter, so 0 shows that no refused press reached a
    // listener before it threw.
    EXPECT_EQ(clicks, 0);
    long long frame = game->runtime().time().frameCount;
    d.press("MainUI/btnFine");
    EXPECT_EQ(clicks, 1);
    // A press that goes through takes exactly one frame.
    EXPECT_EQ(game->runtime().time().frameCount, frame + 1);
}

TEST_F(HeadlessDriverTest, RestartQuitsAndKeepsTheStoreKillDoesNeither) {
    eng::ComponentRegistry::instance().add<QuitCounter>();
    auto d = start();
    auto addCounter = [&] { game->runtime().scene().createObject("Q")->addComponent<QuitCounter>(); };
    addCounter();
    d.waitSeconds(6.5);  // the first passengers have paid
    std::string gold = d.query("gold");
    // With no gold earned, the comparisons after restart and kill would also hold for a store that
    // was lost.
    EXPECT_NE(gold, "0");

    d.restart();
    EXPECT_EQ(QuitCounter::quits, 1);
    EXPECT_EQ(d.query("frame"), "0");  // a new game
    d.frames(1);
    EXPECT_EQ(d.query("gold"), gold);
    EXPECT_EQ(d.query("text:MainUI/ui_Duit/txt_duit"), gold);

    // The first counter went away with the old scene. Without a new one, quits would stay at 1
    // even if kill() ran the quit handling.
    addCounter();
    game->runtime().prefs().setString("notYetWritten", "1");
    d.kill();
    EXPECT_EQ(QuitCounter::quits, 1) << "a kill runs no quit handling";
    EXPECT_FALSE(game->runtime().prefs().hasKey("notYetWritten")) << "what was not written is lost";
    d.frames(1);
    // This gold was already stored by the restart, so the kill cannot take it back.
    EXPECT_EQ(d.query("gold"), gold);
}

TEST_F(HeadlessDriverTest, EachShakeIsOneRisingEdgeAtAnyFrameRate) {
    for (int fps : {24, 60, 144}) {
        SCOPED_TRACE(fps);
        // Every rate begins with a new game on an empty folder, closed before its files are
        // removed, so counts do not carry over.
        game.reset();
        fs::remove_all(dir);
        auto d = start(fps);
        // The wait is in seconds, not frames: 1.5 s is 36 frames at 24 fps, 90 at 60 and 216 at
        // 144.
        d.waitSeconds(1.5);  // the resting phone's first readings count one shake, then the mean settles
        EXPECT_EQ(d.query("shakeCount"), "1");
        d.shake(4);
        // One from the start plus four shakes makes 5; an edge counted twice or missed at some
        // rate would change the sum.
        EXPECT_EQ(d.query("shakeCount"), "5");
        d.waitSeconds(2);
        EXPECT_EQ(d.query("shakeCount"), "5") << "no shake while the device lies still";
    }
}

TEST_F(HeadlessDriverTest, TapsOnTheInterfaceReachButtonsNotTheStage) {
    auto d = start();
    d.frames(1);
    // The count of 1 comes from the first reading, not from a tap, and is the base for the sums
    // below.
    EXPECT_EQ(d.query("shakeCount"), "1");
    d.tap(eng::Vec2{640, 300});  // the singer
    EXPECT_EQ(d.query("shakeCount"), "2");
    d.tap(eng::Vec2{110, 48});  // the gold counter
    EXPECT_EQ(d.query("shakeCount"), "2");
    d.back();  // the quit popup; its "Tidak" closes it again
    EXPECT_EQ(d.query("active:PopupUI/UIPopupQuit"), "true");
    d.waitSeconds(0.3);  // the bounce has settled
    // The tap goes by screen position, so the popup must have its final size. That it closes shows
    // the button was hit, and the count still at 2 shows the stage was not.
    d.tap(eng::Vec2{763, 472});
    EXPECT_EQ(d.query("active:PopupUI/UIPopupQuit"), "false");
    EXPECT_EQ(d.query("shakeCount"), "2");
    // An unknown path is an error, not "false", so a misspelt name in a script cannot pass as an
    // inactive object.
    EXPECT_THROW(d.query("active:MainUI/nothing"), app::DriverError);
}

TEST_F(HeadlessDriverTest, ClockMovesWithGameTimeAndScriptShifts) {
    auto d = start(50);
    EXPECT_EQ(d.query("clock"), "2026-03-05T10:00:00");
    d.waitSeconds(2);
    EXPECT_EQ(d.query("clock"), "2026-03-05T10:00:02");
    // The shift is in seconds: -10800 takes 10:00:02 back to 07:00:02.
    d.moveClock(-3 * 3600);
    EXPECT_EQ(d.query("clock"), "2026-03-05T07:00:02");
    d.restart();
    EXPECT_EQ(d.query("clock"), "2026-03-05T07:00:02") << "the clock goes on across a restart";
}

}  // namespace
