// The options popup of the real main scene: stored switches applied at start,
// the popup's buttons flipping and storing them, the effects object that
// shows only once the options have been opened, sounds off silencing every
// effect, and the account shown under the switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../MainSceneGame.h"
#include "app/DataDir.h"
#include "app/GameApp.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/online/AccountFile.h"
#include "game/ui/UIManager.h"
#include "platform/Analytics.h"

namespace {

namespace fs = std::filesystem;

// Each test runs a whole GameApp on a fresh data directory with a simulated clock, silent audio
// and haptics that only count. stored() has to come before start(), because the switches are read
// from the store while the game starts; start() then builds the game and sets ui, which child(),
// press() and showsOn() depend on. The switches are mutes, so 0 means on and 1 means off, and one
// key holds them in the order music, sounds, vibration, effects. The tests press the scene's own
// buttons and compare the UIManager values, the stored text, the look of the button and the object
// it affects.
class OptionsPopup : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    // Borrowed from the scene that game owns: after game.reset() it must not be used until start()
    // has set it again.
    game::UIManager* ui = nullptr;

    void SetUp() override { dir = testgame::freshDataDir("options"); }
    void TearDown() override {
        // The game goes before its directory, so that files it still holds or writes while closing
        // have a place to be.
        game.reset();
        fs::remove_all(dir);
    }
    // Writes store keys as an earlier run left them.
    void stored(const std::string& key, const std::string& value) {
        auto prefs = eng::PrefStore::open(app::storeFile(dir));
        prefs->setString(key, value);
        // flush() puts the value into the file that the game opens later. A failed ASSERT leaves
        // only this helper, so the test body still runs on, already marked as failed.
        ASSERT_TRUE(prefs->flush());
    }
    void start(const std::string& serverUrl = {}) {
        app::GameConfig cfg;
        cfg.dataDir = dir;
        cfg.assetsDir = LP_ASSETS_DIR;
        cfg.seed = 7;
        cfg.online.serverUrl = serverUrl;
        game = std::make_unique<app::GameApp>(cfg, eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00")),
                                              [](eng::Runtime& rt) {
                                                  rt.audio().setBackend(std::make_unique<eng::SilentAudioBackend>());
                                                  // The vibration test casts the runtime's haptics
                                                  // back to NullHaptics to read its pulse counter, so
                                                  // this type and that cast must change together.
                                                  rt.setHaptics(std::make_unique<eng::NullHaptics>());
                                              });
        ASSERT_TRUE(game->start()) << game->lastError();
        frames(10);
        ui = &game::GameScene::get().ui;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(1.0f / 60.0f);
    }
    eng::GameObject* child(const char* path) { return ui->UIPopupOption->find(path); }
    void press(const char* path) {
        eng::GameObject* o = child(path);
        // Checks the child and its Button together, so a renamed object fails with its path
        // instead of a null access on the next line.
        ASSERT_TRUE(o && o->getComponent<eng::Button>()) << path;
        o->getComponent<eng::Button>()->press();
        frames(1);
    }
    std::string storedOptions() { return game->runtime().prefs().getString("LintParDataOption"); }
    // Besides returning the state, this checks that the three signs of it agree: StateOn and
    // StateOff are opposite, and the sprite is toggleTabActive for on and toggleTabNormal for off.
    bool showsOn(const char* button) {
        eng::GameObject* b = child(button);
        const bool on = b->find("StateOn")->activeSelf();
        EXPECT_NE(on, b->find("StateOff")->activeSelf()) << button << ": one state at a time";
        EXPECT_EQ(b->getComponent<eng::Image>()->sprite, on ? ui->toggleTabActive : ui->toggleTabNormal) << button;
        return on;
    }
    eng::GameObject* vfx() { return game::GameScene::get().hub.GOVfx; }
};

TEST_F(OptionsPopup, ThreeStoredOnesTurnMusicSoundsAndVibrationOffAndTheEffectsComeWithThePopup) {
    // Only three values are stored here. The missing fourth one reads as 0, which leaves the
    // effects switched on.
    stored("LintParDataOption", "1; 1; 1");
    start();
    EXPECT_EQ(ui->musicMute, 1);
    EXPECT_EQ(ui->soundMute, 1);
    EXPECT_EQ(ui->vibrateMute, 1);
    EXPECT_EQ(ui->vfxMute, 0);
    EXPECT_TRUE(ui->mainCamera->getComponent<eng::AudioSource>()->mute);
    ASSERT_NE(vfx(), nullptr);
    EXPECT_FALSE(vfx()->activeSelf()) << "applied with the popup closed: the effects stay off";

    ui->btnOptions->getComponent<eng::Button>()->press();
    frames(1);
    ASSERT_TRUE(ui->UIPopupOption->activeSelf());
    EXPECT_TRUE(vfx()->activeSelf()) << "the switch is on and the popup shows it";
    EXPECT_FALSE(showsOn("btn_music"));
    EXPECT_FALSE(showsOn("btn_sound"));
    EXPECT_FALSE(showsOn("btn_vibrate"));
    EXPECT_TRUE(showsOn("btn_vfx"));
    // The stored text has grown from three values to four, with the effects' 0 at the end.
    EXPECT_EQ(storedOptions(), "1; 1; 1; 0");

    // Applying the stored options again with the popup closed hides the effects, switch on or not.
    ui->UIPopupOption->setActive(false);
    game::GameScene::get().db.loadDataOption();
    EXPECT_EQ(ui->vfxMute, 0);
    EXPECT_FALSE(vfx()->activeSelf());
}

TEST_F(OptionsPopup, ButtonsFlipTheirSwitchAndVibrationTwiceStoresZeroInTheThirdPlace) {
    start();
    ui->showPopupOption();
    frames(1);
    EXPECT_TRUE(showsOn("btn_vibrate"));
    press("btn_vibrate");
    EXPECT_EQ(ui->vibrateMute, 1);
    EXPECT_EQ(storedOptions(), "0; 0; 1; 0");
    EXPECT_FALSE(showsOn("btn_vibrate"));
    auto& haptics = static_cast<eng::NullHaptics&>(game->runtime().haptics());
    // The count is compared with this earlier reading, so pulses from before the switch went off
    // do not matter.
    const int pulses = haptics.pulses;
    game::GameScene::get().sounds.vibrate(50);
    EXPECT_EQ(haptics.pulses, pulses) << "no vibration while it is off";
    press("btn_vibrate");
    EXPECT_EQ(ui->vibrateMute, 0);
    EXPECT_EQ(storedOptions(), "0; 0; 0; 0");
    EXPECT_TRUE(showsOn("btn_vibrate"));

    // Each text has its single 1 at the place of the pressed button. That holds only because the
    // loop presses every button twice: had music stayed off, btn_sound would store "1; 1; 0; 0"
    // instead of "0; 1; 0; 0". The value pointers refer to the live fields, so they show the
    // change after each press.
    const struct {
        const char* button;
        const float* value;
        const char* stored;
    } cases[] = {
        {"btn_music", &ui->musicMute, "1; 0; 0; 0"},
        {"btn_sound", &ui->soundMute, "0; 1; 0; 0"},
        {"btn_vfx", &ui->vfxMute, "0; 0; 0; 1"},
    };
    for (const auto& c : cases) {
        press(c.button);
        EXPECT_EQ(*c.value, 1) << c.button;
        EXPECT_EQ(storedOptions(), c.stored) << c.button;
        EXPECT_FALSE(showsOn(c.button));
        press(c.button);
        EXPECT_EQ(*c.value, 0) << c.button;
    }
    // The loop left the effects on, so this third press is the one that turns them off.
    press("btn_vfx");
    EXPECT_FALSE(vfx()->activeSelf()) << "effects off hides them with the popup open";
}

TEST_F(OptionsPopup, SoundsOffFromThePopupSilencesEveryEffect) {
    start();
    ui->showPopupOption();
    frames(1);
    press("btn_sound");
    game::SoundEffectsHelper& sounds = game::GameScene::get().sounds;
    // Read after btn_sound was pressed, so a click sound of that press itself cannot disturb the
    // comparison.
    const int before = game->runtime().audio().oneShotsPlayed;
    for (const std::string& name : sounds.clipNames()) sounds.MakeSound(name);
    press("btn_vfx");  // a button of the popup: its click sound too
    EXPECT_EQ(game->runtime().audio().oneShotsPlayed, before);
    // The main character has an AudioSource of its own, which is checked by its mute flag rather
    // than by the count of one-shots.
    EXPECT_TRUE(game::GameScene::get().hub.mainChar->getComponentInChildren<eng::AudioSource>(true)->mute);
}

TEST_F(OptionsPopup, TheAccountsNameAndTheCloudLoadOnlyWhenSignedIn) {
    start();
    // The placeholder below is compared in English, so the language is fixed before the popup
    // opens.
    game::GameScene::get().texts.setLanguage(game::LEManager::kEnglish);
    ui->showPopupOption();
    frames(1);
    EXPECT_EQ(child("GoogleContent/txt_username")->getComponent<eng::Text>()->text, "Not Logged In");
    EXPECT_FALSE(child("GoogleContent/btn_loadCloud")->activeSelf());
    EXPECT_TRUE(child("GoogleContent/btn_saveCloud")->activeSelf());
    // The first game must be gone before the account file is written, since the second one starts
    // on the same directory and has to find the file there.
    game.reset();

    // An account kept from an earlier run on this server: signed in from the start.
    const std::string server = "http://127.0.0.1:9";
    std::string error;
    // The server string is the same one that start() gets below, so the account belongs to the
    // server of this run. The third field is the name the popup shows.
    ASSERT_TRUE(game::online::writeAccount(game::online::accountFile(dir),
                                           {server, "acc-1", "Siti Penyanyi", std::string(64, 'a')}, error))
        << error;
    start(server);
    ui->showPopupOption();
    frames(1);
    EXPECT_EQ(child("GoogleContent/txt_username")->getComponent<eng::Text>()->text, "Siti Penyanyi");
    EXPECT_TRUE(child("GoogleContent/btn_loadCloud")->activeSelf());
}

TEST_F(OptionsPopup, EntriesOpenTheLanguageTheStatisticsAndTheCreditsWithTheBuildsVersion) {
    start();
    ui->showPopupOption();
    frames(1);
    press("btn_language");
    EXPECT_TRUE(ui->UIPopupLanguage->activeSelf());
    press("btn_stats");
    EXPECT_TRUE(ui->UIPopupStats->activeSelf());
    // Drops whatever the start and the earlier presses logged, so that exactly one event can be
    // expected from the credits button.
    platform::clearLoggedAnalyticsEvents();
    press("btn_credits");
    ASSERT_TRUE(ui->UIPopupCredits->activeSelf());
    EXPECT_EQ(ui->UIPopupCredits->find("txt_ver")->getComponent<eng::Text>()->text, std::string("ver.") + LP_VERSION);
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(platform::loggedAnalyticsEvents().size(), 1u);
    EXPECT_EQ(platform::loggedAnalyticsEvents()[0].name, "click_credits");
}

}  // namespace
