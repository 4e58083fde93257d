// The game's sounds in the real main scene: every clip it names loads, the
// option switches silence what they should and nothing else, and the music
// follows the stage and the mini-games.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "game/audio/BackgroundMusic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MiniGameManager.h"
#include "game/stage/CharacterScript.h"
#include "game/stage/SupirScript.h"
#include "game/ui/UIManager.h"

#include "../../engine/LogCapture.h"
#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;

// Each root's subtree appends to the same vector, so the result covers the whole scene.
template <class T>
std::vector<T*> allOf(eng::Scene& scene) {
    std::vector<T*> out;
    for (eng::GameObject* root : scene.roots()) root->getComponentsInChildren<T>(out, true);
    return out;
}

// Starts the real game anew for each test. The accessors look their objects up on every call and
// keep nothing, and they rely on the scene having an object named "MainCamera".
class SoundTest : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;

    void SetUp() override {
        dir = testgame::freshDataDir("sound");
        game = testgame::mainSceneGame(dir);
        ASSERT_TRUE(game->start()) << game->lastError();
        // About 0.17 s of game time, after which the tests expect the stage music to be playing
        // already.
        frames(10);
    }
    void TearDown() override {
        // The game goes before its data folder, so it is not left running on files that have been
        // deleted.
        game.reset();
        fs::remove_all(dir);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(1.0f / 60.0f);
    }
    eng::Runtime& rt() { return game->runtime(); }
    game::GameScene& scene() { return game::GameScene::get(); }
    // The cast to a reference throws if the backend is of another type; mainSceneGame() installs
    // the silent one.
    eng::SilentAudioBackend& silent() { return dynamic_cast<eng::SilentAudioBackend&>(rt().audio().backend()); }
    eng::AudioSource* cameraMusic() { return rt().scene().find("MainCamera")->getComponent<eng::AudioSource>(); }
    game::BackgroundMusic* music() { return rt().scene().find("MainCamera")->getComponent<game::BackgroundMusic>(); }
};

TEST_F(SoundTest, EveryClipTheGameNamesExistsAndLoads) {
    // Kept apart because they load differently: effects through clip(), tracks through
    // streamClip(). The length limits differ too.
    std::set<std::string> effects, tracks;
    for (const std::string& n : scene().sounds.clipNames()) effects.insert(n);
    for (auto* c : allOf<game::CharacterScript>(rt().scene())) {
        effects.insert(c->myTapSoundPattern.begin(), c->myTapSoundPattern.end());
        effects.insert(c->myShakeSoundPattern.begin(), c->myShakeSoundPattern.end());
    }
    for (auto* d : allOf<game::SupirScript>(rt().scene())) {
        EXPECT_FALSE(d->arraySoundSopir.empty()) << "the driver shouts with a sound";
        effects.insert(d->arraySoundSopir.begin(), d->arraySoundSopir.end());
    }
    // The source's streamed flag decides which set its clip belongs to.
    for (auto* s : allOf<eng::AudioSource>(rt().scene()))
        if (!s->clipName.empty()) (s->streamed ? tracks : effects).insert(s->clipName);
    ASSERT_NE(music(), nullptr);
    tracks.insert(music()->stageTracks.begin(), music()->stageTracks.end());
    tracks.insert(music()->miniGameTracks.begin(), music()->miniGameTracks.end());
    EXPECT_EQ(music()->stageTracks.size(), scene().hub.mainStageArray.size()) << "a track for every stage";
    EXPECT_EQ(music()->miniGameTracks.size(), 2u);

    // A sound pattern may hold empty names; they name no clip and are not looked up.
    effects.erase("");
    // Guards the loop below, which would pass without checking anything if the collection came
    // back empty.
    EXPECT_GE(effects.size(), 40u);
    for (const std::string& name : effects) {
        eng::AudioClip* clip = rt().audio().clip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length, 0.02f) << name;
        EXPECT_LT(clip->length, 3.0f) << name << ": effects are short";
    }
    for (const std::string& name : tracks) {
        auto clip = rt().audio().streamClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length, 8.0f) << name << ": a loop long enough not to tire";
    }
}

TEST_F(SoundTest, SoundsOffSilenceEffectsAndThePerformerButNotTheMusic) {
    game::SoundEffectsHelper& sounds = scene().sounds;
    game::UIManager& ui = scene().ui;
    int before = rt().audio().oneShotsPlayed;
    sounds.MakeSound(sounds.coinSound);
    sounds.makeButtonSound();
    EXPECT_EQ(rt().audio().oneShotsPlayed, before + 2);

    ui.toggleSound();
    ASSERT_EQ(ui.soundMute, 1.0f);
    // Read again after the switch, so a sound played by the toggle itself cannot upset the
    // comparison.
    before = rt().audio().oneShotsPlayed;
    for (const std::string& name : sounds.clipNames()) sounds.MakeSound(name);
    sounds.makeButtonSound();
    EXPECT_EQ(rt().audio().oneShotsPlayed, before) << "no effect or button sound with sounds off";
    // Every performer is muted, the one on stage and the ones a switch brings on.
    for (eng::GameObject* performer : scene().hub.mainCharArray) {
        auto* voice = performer->getComponentInChildren<eng::AudioSource>(true);
        ASSERT_NE(voice, nullptr) << performer->name();
        EXPECT_TRUE(voice->mute) << performer->name();
    }
    EXPECT_FALSE(cameraMusic()->mute) << "the sound switch leaves the music alone";
    // The same call switches back, and the performers must be heard again without any frame in
    // between.
    ui.toggleSound();
    for (eng::GameObject* performer : scene().hub.mainCharArray)
        EXPECT_FALSE(performer->getComponentInChildren<eng::AudioSource>(true)->mute);
}

TEST_F(SoundTest, MusicOffMutesOnlyTheGamesOwnMusic) {
    EXPECT_TRUE(cameraMusic()->isPlaying());
    EXPECT_GT(silent().streamVolume, 0.0f);
    scene().ui.toggleMusic();
    // Gives the mute time to reach the backend, whose stream volume is checked next.
    frames(2);
    EXPECT_TRUE(cameraMusic()->mute);
    EXPECT_EQ(silent().streamVolume, 0.0f);
    int before = rt().audio().oneShotsPlayed;
    scene().sounds.makeButtonSound();
    EXPECT_EQ(rt().audio().oneShotsPlayed, before + 1) << "effects keep playing with music off";

    // The player's own song on its own streamed source is not muted by the switch.
    auto* player = rt().scene().createObject("PlayerMusic")->addComponent<eng::AudioSource>();
    player->streamed = true;
    player->volume = 0.35f;
    player->setStreamClip(rt().audio().streamClip("music_taman"));
    // The backend reports a single stream volume, so the game's source steps aside first. The 0.35
    // read below is then the player's own volume, although the music switch is still off.
    cameraMusic()->setEnabled(false);
    player->play();
    frames(2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(silent().streamVolume, 0.35f);
    EXPECT_EQ(music()->playingTrack(), "music_bus") << "the disabled game music is left as it was";

    // The player's list gives the stream back: the game's track comes again, still muted.
    player->stop();
    cameraMusic()->setEnabled(true);
    frames(2);
    EXPECT_TRUE(cameraMusic()->isPlaying());
    EXPECT_EQ(rt().audio().music().current()->name, "music_bus");
    // Nobody has touched the music switch since it was turned off, so the returning track must
    // come back at volume 0.
    EXPECT_EQ(silent().streamVolume, 0.0f);
}

TEST_F(SoundTest, TheMusicFollowsTheStageAndTheMiniGames) {
    auto* m = music();
    EXPECT_EQ(m->playingTrack(), "music_bus");
    EXPECT_EQ(rt().audio().music().current()->name, "music_bus");
    const char* byStage[] = {"music_bus", "music_warung", "music_taman", "music_konser"};
    // Counts down because stage 0's "music_bus" is already playing: starting at 3 makes every step
    // a real change of track. It also ends on stage 0, whose track is expected again after the
    // mini-games.
    for (int stage = 3; stage >= 0; --stage) {
        // Only the field is set; the music has to notice the new stage by itself within one frame.
        scene().db.stageID = stage;
        frames(1);
        EXPECT_EQ(rt().audio().music().current()->name, byStage[stage]) << stage;
    }
    game::MiniGameManager& mg = scene().miniGames;
    mg.isMiniGameMode = true;
    mg.MiniGameID = 2;
    frames(1);
    EXPECT_EQ(rt().audio().music().current()->name, "music_minigame2");
    // Changes the mini-game without leaving the mode, so the track must follow the ID and not just
    // the flag.
    mg.MiniGameID = 1;
    frames(1);
    EXPECT_EQ(rt().audio().music().current()->name, "music_minigame1");
    mg.isMiniGameMode = false;
    mg.MiniGameID = 0;
    frames(1);
    // The stage was never changed during the mini-games, so its own track returns.
    EXPECT_EQ(rt().audio().music().current()->name, "music_bus");
    // A loop goes on for ever.
    for (int i = 0; i < 60 * 40; i += 60) rt().frame(1.0f);
    // The loop above ran 40 frames of one second each (2400 / 60).
    EXPECT_TRUE(cameraMusic()->isPlaying());
}

TEST_F(SoundTest, VibrationFollowsItsSwitch) {
    // The cast gives null for any other haptics type, hence the check before the pulses are read.
    auto* haptics = dynamic_cast<eng::NullHaptics*>(&rt().haptics());
    ASSERT_NE(haptics, nullptr);
    int before = haptics->pulses;
    scene().sounds.vibrate(2000);
    EXPECT_EQ(haptics->pulses, before + 1);
    scene().ui.toggleVibrate();
    scene().sounds.vibrate(2000);
    // Still one above the start: the first call added a pulse, the second, with the switch off,
    // added none.
    EXPECT_EQ(haptics->pulses, before + 1);
}

TEST_F(SoundTest, ASecondHelperIsReportedOnce) {
    // Capturing starts before the extra helper exists, so its message cannot be missed.
    lptest::LogCapture log;
    eng::GameObject* extra = rt().scene().createObject("MoreSounds");
    // The main scene already has a helper of its own, so this one is the second.
    extra->addComponent<game::SoundEffectsHelper>();
    frames(1);
    std::string text = log.text();
    auto first = text.find("Multiple instances of SoundEffectsHelper!");
    EXPECT_NE(first, std::string::npos) << text;
    // Searching from one past the first match finds only a repeat. If there was no match at all,
    // the check above has already failed.
    EXPECT_EQ(text.find("Multiple instances", first + 1), std::string::npos) << text;
}

}  // namespace
