// The player's own songs on the real main scene: entries and their numbers,
// the list repeating, deleting while a song plays, the folder reload, the
// hint of the first song of a run, a file that is no song, and the music
// switch that leaves the player's songs alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "game/localisation/LEManager.h"
#include "game/media/ContentPlaylistScript.h"
#include "game/media/ExternalMusicManager.h"
#include "game/media/testFileBrowser.h"
#include "game/ui/UIManager.h"

#include "../MainSceneGame.h"
#include "MediaDoubles.h"

namespace {

namespace fs = std::filesystem;
using game::ContentPlaylistScript;
using game::ExternalMusicManager;
using game::LEManager;

// Plays the player's own songs in a fully started game, through the panel's buttons or straight on
// the music manager, and checks the list entries, the clip on the music stream and the notices.
// start() has to run first in a test: it boots the game, fills the shared pointers and leaves the
// panel open. A song is first written to disk by song(), then enters the list through LoadFile, a
// reload or the picker, and play() presses its entry. Entry 0 is the game's own music, so the
// player's song with index i sits at entry i + 1. Time moves only with the driver's frames, except
// with the real mixer.
constexpr const char* kPanel = "MainUI/panelUIPlaylistMusic";

class PlaylistScene : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<mediatest::UserFoldersIn> folders;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::HeadlessDriver> driver;
    ExternalMusicManager* music = nullptr;
    game::UIManager* ui = nullptr;
    eng::AudioSource* gameMusic = nullptr;

    // mixer: the real SDL_mixer back end (a dummy device playing in real time), else the silent one.
    void start(bool mixer = false) {
        dir = testgame::freshDataDir("playlist");
        // Has to be in place before the game starts, because the game makes its music folder
        // inside these user folders, as the checks further down show.
        folders = std::make_unique<mediatest::UserFoldersIn>(dir);
        if (mixer) {
            app::GameConfig cfg;
            cfg.dataDir = dir / "data";
            cfg.assetsDir = LP_ASSETS_DIR;
            cfg.seed = 7;
            game = std::make_unique<app::GameApp>(
                cfg, eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00")),
                [](eng::Runtime& rt) { rt.audio().setBackend(eng::sdl::makeAudioBackend()); });
        } else {
            game = testgame::mainSceneGame(dir / "data");
        }
        ASSERT_TRUE(game->start()) << game->lastError();
        driver = std::make_unique<app::HeadlessDriver>(*game, 60);
        driver->frames(2);
        eng::Scene& scene = game->runtime().scene();
        music = scene.find("Managers")->getComponent<ExternalMusicManager>();
        ui = scene.find("UI")->getComponent<game::UIManager>();
        ASSERT_NE(music, nullptr);
        ASSERT_TRUE(fs::is_directory(folders->music / "LintarParuvelMusic"));  // made when missing
        EXPECT_EQ(music->absolutePath, (folders->music / "LintarParuvelMusic").string());
        // The game's own music: the main camera's source (one is made when the scene has none).
        eng::GameObject* cam = eng::Camera::main()->gameObject();
        gameMusic = cam->getComponent<eng::AudioSource>();
        // A source added here comes after the game's start, so the manager has to be handed it.
        // One that was already on the camera must be known to the manager by itself; the assertion
        // below covers both ways.
        if (!gameMusic) {
            gameMusic = cam->addComponent<eng::AudioSource>();
            music->mainSound = gameMusic;
        }
        ASSERT_EQ(music->mainSound, gameMusic);
        ui->showPopupUIPlaylistMusic();
        driver->frames(1);
    }
    void TearDown() override {
        // The driver was built on the game, so it goes first. The directory holds the game's data
        // and the user folders, so it is deleted last.
        driver.reset();
        game.reset();
        folders.reset();
        fs::remove_all(dir);
    }
    // Only writes the file; the list learns of it through LoadFile, ReloadSounds or the picker.
    // The name may lead into a subfolder, as "Album/lagu satu #1.wav" does, and that test makes
    // the folder beforehand. The length matters wherever a test waits for a song to end.
    fs::path song(const std::string& name, float seconds = 0.5f) {
        fs::path p = folders->music / "LintarParuvelMusic" / name;
        mediatest::writeWav(p, seconds);
        return p;
    }
    // Collects the visible entries in child order, leaving out inactive children and those
    // destroyed but still attached. play() and remove() call it afresh each time, so they do not
    // use pointers from before the list changed.
    std::vector<ContentPlaylistScript*> entries() {
        std::vector<ContentPlaylistScript*> out;
        for (auto& ch : game->runtime().scene().find(std::string(kPanel) + "/List/panelPlaylist")->children())
            if (!ch->isDestroyed() && ch->activeSelf())
                if (auto* c = ch->getComponent<ContentPlaylistScript>()) out.push_back(c);
        return out;
    }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        // An entry without a title object gives "?", so a broken entry shows up as a wrong title
        // in the comparison and not as a crash.
        for (ContentPlaylistScript* e : entries())
            out.push_back(e->txtJudul ? e->txtJudul->getComponent<eng::Text>()->text : "?");
        return out;
    }
    void play(std::size_t entry) {
        // Presses the button component itself, without a pointer event. An entry number past the
        // end makes at() throw, which fails the test.
        entries().at(entry)->btnPlay->getComponent<eng::Button>()->press();
        driver->frames(1);
    }
    void remove(std::size_t entry) {
        entries().at(entry)->btnDelete->getComponent<eng::Button>()->press();
        driver->frames(1);
    }
    // Null while nothing is on the stream, so the tests assert on it before they read the path.
    const eng::AudioClip* streaming() { return game->runtime().audio().music().current(); }
    // A hidden notice reads as empty, so comparing with an expected text also checks that the
    // notice is on screen.
    std::string notice() { return driver->activeAt("MainUI/UINotif") ? driver->textAt("MainUI/UINotif") : ""; }
};

TEST_F(PlaylistScene, ThreeSongsAreEntriesTwoToFourAndAFourthLetsTheListGrow) {
    start();
    auto* fitter =
        game->runtime().scene().find(std::string(kPanel) + "/List/panelPlaylist")->getComponent<eng::VerticalLayout>();
    EXPECT_FALSE(fitter->fitContent);
    // Three songs and the game's own entry make four rows, which still leaves fitContent off.
    for (const char* n : {"a.wav", "b.wav", "c.wav"}) music->LoadFile(song(n).string());
    driver->frames(1);
    EXPECT_EQ(titles(), (std::vector<std::string>{"1. Musik Lintar Paruvel", "2. a.wav", "3. b.wav", "4. c.wav"}));
    EXPECT_EQ(notice(), LEManager::text("labelSuccesLoadMusic"));
    EXPECT_FALSE(driver->activeAt(std::string(kPanel) + "/Instructions"));
    EXPECT_FALSE(fitter->fitContent);
    // The fifth row switches fitContent on. No frame runs before the checks, so both the switch
    // and the new title must come from LoadFile itself.
    music->LoadFile(song("d.wav").string());
    EXPECT_TRUE(fitter->fitContent);
    EXPECT_EQ(titles().back(), "5. d.wav");
}

TEST_F(PlaylistScene, TheEndOfTheLastSongStartsTheFirstAndTheDefaultEntryBringsTheGamesMusicBack) {
    start();
    for (const char* n : {"a.wav", "b.wav", "c.wav"}) music->LoadFile(song(n, 0.3f).string());
    play(3);  // entry 3 of the player's songs
    EXPECT_EQ(music->currentIndex, 2);
    EXPECT_FALSE(gameMusic->enabled());
    ASSERT_NE(streaming(), nullptr);
    EXPECT_EQ(fs::path(streaming()->path).filename(), "c.wav");
    EXPECT_EQ(notice(), LEManager::text("labelCurrentlyPlaying") + " c.wav");
    EXPECT_FALSE(entries()[3]->btnPlay->getComponent<eng::Button>()->interactable);  // shown as playing
    // c.wav lasts 0.3 s, so it ends within the wait and index 2 + 1 wraps to 0 in a list of three.
    // a.wav then has roughly 0.1 s left when the checks run; a wait beyond about 0.6 s would
    // already reach b.wav.
    driver->waitSeconds(0.5);
    EXPECT_EQ(music->currentIndex, 0);
    ASSERT_NE(streaming(), nullptr);
    EXPECT_EQ(fs::path(streaming()->path).filename(), "a.wav");
    EXPECT_FALSE(gameMusic->enabled());

    play(0);  // the game's own entry
    EXPECT_TRUE(gameMusic->enabled());
    EXPECT_FALSE(music->startPlayingExternalBGM);
    EXPECT_EQ(music->currentIndex, -1);
    // A button that cannot be pressed marks the playing entry. Collecting the state of each entry
    // shows that the mark has left the player's songs and that exactly one entry carries it.
    std::vector<bool> playingLook;
    for (ContentPlaylistScript* e : entries())
        playingLook.push_back(!e->btnPlay->getComponent<eng::Button>()->interactable);
    EXPECT_EQ(playingLook, (std::vector<bool>{true, false, false, false}));
}

// The real mixer, so that the stream is decoded while it plays: under ASan this
// shows that a song taken off the list is never freed under the player.
TEST_F(PlaylistScene, DeletingThePlayingSongLetsItPlayToItsEndThenTheNextIndexPlays) {
    start(true);
    for (const char* n : {"a.wav", "b.wav", "c.wav"}) music->LoadFile(song(n, 0.25f).string());
    // Entry 2 is index 1 of the player's songs. The next line deletes that same entry while its
    // stream is open: the title goes at once, the sound stays.
    play(2);  // b
    remove(2);
    EXPECT_EQ(titles(), (std::vector<std::string>{"1. Musik Lintar Paruvel", "2. a.wav", "3. c.wav"}));
    ASSERT_NE(streaming(), nullptr);
    EXPECT_EQ(fs::path(streaming()->path).filename(), "b.wav");
    EXPECT_TRUE(music->source->isPlaying());
    // Real time: the dummy device plays at its own pace.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // An empty stream counts as still waiting, so a gap between the two songs does not end the
    // loop too early.
    auto playingB = [&] { return !streaming() || fs::path(streaming()->path).filename() == "b.wav"; };
    while (playingB() && std::chrono::steady_clock::now() < until) {
        // The sleep gives the dummy device real time to play, and the frame lets the game notice
        // that the song ended. The limit of five seconds keeps a stream that never moves on from
        // hanging the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        driver->frames(1);
    }
    ASSERT_NE(streaming(), nullptr);
    // Index 1 went on to index 2, which wraps to the first of the two left.
    EXPECT_EQ(fs::path(streaming()->path).filename(), "a.wav");
    EXPECT_EQ(music->currentIndex, 0);
}

TEST_F(PlaylistScene, DeletingEverySongAndLettingTheLastEndBringsBackTheGamesMusic) {
    start();
    music->LoadFile(song("a.wav", 0.3f).string());
    // Entry 1 is the only song. After its removal the list holds just the game's own entry while
    // the song still sounds.
    play(1);
    remove(1);
    EXPECT_EQ(titles().size(), 1u);
    EXPECT_TRUE(music->source->isPlaying());
    driver->waitSeconds(0.5);  // the song ends with nothing left to play: no division by an empty list
    // The end of the last song must leave the same state as pressing the game's own entry: its
    // source enabled, the external flag off and the index at -1.
    EXPECT_TRUE(gameMusic->enabled());
    EXPECT_FALSE(music->startPlayingExternalBGM);
    EXPECT_EQ(music->currentIndex, -1);
    ASSERT_NE(streaming(), nullptr);
    EXPECT_EQ(streaming()->name, "music_bus") << "the game's own music plays again";
}

TEST_F(PlaylistScene, TheFolderReloadSkipsCapitalExtensionsAndFilesThatAreNoSongs) {
    start();
    const fs::path folder = folders->music / "LintarParuvelMusic";
    // The files are put straight into the folder without LoadFile, so only the reload can find
    // them. Of the four, lagu.mp3 and tiga.wav are taken.
    mediatest::writeSilentMp3(folder / "lagu.mp3");
    mediatest::writeSilentMp3(folder / "LAGU2.MP3");
    song("tiga.wav");
    std::ofstream(folder / "catatan.txt") << "not a song";
    music->ReloadSounds();
    driver->frames(1);
    ASSERT_EQ(music->soundFiles.size(), 2u);
    EXPECT_EQ(titles(), (std::vector<std::string>{"1. Musik Lintar Paruvel", "2. lagu.mp3", "3. tiga.wav"}));
    // The extension is compared with its case, which is why LAGU2.MP3 is missing from the list
    // above.
    EXPECT_TRUE(music->IsValidFileType("x.mp3"));
    EXPECT_FALSE(music->IsValidFileType("x.MP3"));
}

TEST_F(PlaylistScene, TheHintComesOncePerRunThenThePickerOpensAtOnce) {
    start();
    auto* picker = eng::Camera::main()->gameObject()->getComponent<game::testFileBrowser>();
    const std::string add = std::string(kPanel) + "/btnAddMusic";
    driver->press("MainUI/btnExternalMusic");  // the panel was open: the button closes it, then opens it
    EXPECT_FALSE(driver->activeAt(kPanel));
    driver->press("MainUI/btnExternalMusic");
    ASSERT_TRUE(driver->activeAt(kPanel));
    driver->press(add);
    ASSERT_TRUE(driver->activeAt("PopupUI/UIPopupYesNo"));
    EXPECT_EQ(driver->textAt("PopupUI/UIPopupYesNo/txt_content"), LEManager::text("popupChooseMp3"));
    // The picker stays off until the hint is confirmed; the press on btn_ok is what opens it.
    EXPECT_FALSE(picker->enabled());
    driver->press("PopupUI/UIPopupYesNo/btn_ok");
    EXPECT_TRUE(picker->enabled());
    EXPECT_TRUE(driver->activeAt("FileBrowserUI/Screen"));
    driver->back();  // the back key closes the picker and nothing else
    EXPECT_FALSE(picker->enabled());
    EXPECT_EQ(picker->output, "cancel hit");
    EXPECT_TRUE(driver->activeAt(kPanel));
    // Second press in the same run: no popup comes between the button and the picker, even though
    // the first picking was cancelled.
    driver->press(add);
    EXPECT_FALSE(driver->activeAt("PopupUI/UIPopupYesNo"));
    EXPECT_TRUE(picker->enabled());
    driver->press("FileBrowserUI/Screen/Window/btn_cancel");
    EXPECT_FALSE(picker->enabled());

    // From here on the checks go by path through the driver and no longer use picker, which was
    // fetched before the restart. One press on the music button is enough now, since the panel
    // does not start out open.
    driver->restart();  // a new run: the hint again
    driver->frames(1);
    driver->press("MainUI/btnExternalMusic");
    driver->press(add);
    EXPECT_TRUE(driver->activeAt("PopupUI/UIPopupYesNo"));
}

TEST_F(PlaylistScene, ATextFileNamedMp3GivesTheNoticeAndNothingElse) {
    start();
    const fs::path folder = folders->music / "LintarParuvelMusic";
    // The name passes the picker's filter, but 1024 letters hold no MP3 frame, so the failure can
    // only come when the file is loaded.
    std::ofstream(folder / "x.mp3") << std::string(1024, 'x');
    ui->btnExternalMusic->find("icon_new")->setActive(false);  // the hint was seen
    driver->press(std::string(kPanel) + "/btnAddMusic");
    auto* picker = eng::Camera::main()->gameObject()->getComponent<game::testFileBrowser>();
    ASSERT_TRUE(picker->enabled());
    EXPECT_EQ(picker->folder(), folder);
    const auto names = picker->shownNames();
    const auto it = std::find(names.begin(), names.end(), "x.mp3");
    ASSERT_NE(it, names.end());
    // The position in shownNames() is also the number pressEntry() takes. The press closes the
    // picker and sets the output path at once, while the loading popup covers the load that
    // follows.
    picker->pressEntry(static_cast<std::size_t>(it - names.begin()));
    driver->frames(1);
    EXPECT_FALSE(picker->enabled());
    EXPECT_EQ(picker->output, (folder / "x.mp3").string());
    EXPECT_TRUE(driver->activeAt("PopupUI/UIPopupLoading"));
    EXPECT_EQ(driver->textAt("PopupUI/UIPopupLoading/txt_content"), "memuat data...");
    // Gives the load time to fail. Afterwards the popup is gone, no clip was added, and the
    // instructions still stand in for the empty list.
    driver->waitSeconds(0.2);
    EXPECT_FALSE(driver->activeAt("PopupUI/UIPopupLoading"));
    EXPECT_EQ(notice(), LEManager::text("labelFailLoadMusic") + " x.mp3");
    EXPECT_TRUE(music->clips.empty());
    EXPECT_EQ(titles().size(), 1u);
    EXPECT_TRUE(driver->activeAt(std::string(kPanel) + "/Instructions"));
}

TEST_F(PlaylistScene, ThePickerMovesThroughFoldersAndBlocksTheRestOfTheInterface) {
    start();
    const fs::path folder = folders->music / "LintarParuvelMusic";
    fs::create_directories(folder / "Album");
    song("Album/lagu satu #1.wav");
    // Enough folders to overflow the window, so that the scrolling can be checked below.
    for (int i = 0; i < 20; ++i) fs::create_directories(folder / ("Folder " + std::to_string(i)));
    std::ofstream(folder / "readme.txt") << "x";
    ui->btnExternalMusic->find("icon_new")->setActive(false);
    ui->openExternalMusicBrowser();
    driver->frames(1);
    auto* picker = eng::Camera::main()->gameObject()->getComponent<game::testFileBrowser>();
    auto* hudRays = game->runtime().scene().find("MainUI")->getComponent<eng::GraphicRaycaster>();
    // With its raycaster off, the main interface gets no pointer hits while the picker is open. It
    // has to come back once a song is picked, which is checked at the end.
    EXPECT_FALSE(hudRays->enabled());
    // 1 + 1 + 20 makes 22, so readme.txt is not listed.
    EXPECT_EQ(picker->shownNames().size(), 22u);  // "..", "Album", then the twenty folders
    EXPECT_EQ(picker->shownNames()[1], "Album");
    auto* rows = game->runtime().scene().find("FileBrowserUI/Screen/Window/List")->getComponent<eng::ScrollView>();
    EXPECT_GT(rows->maxScroll().y, 0);  // more rows than the window shows: it scrolls
    picker->pressEntry(1);
    driver->frames(1);
    EXPECT_EQ(picker->folder(), folder / "Album");
    auto* list = game->runtime().scene().find("FileBrowserUI/Screen/Window/List")->getComponent<eng::ScrollView>();
    // Two rows fit into the window, so nothing is left of the scroll range the long folder had.
    EXPECT_EQ(list->maxScroll().y, 0);
    EXPECT_EQ(picker->shownNames(), (std::vector<std::string>{"..", "lagu satu #1.wav"}));
    EXPECT_EQ(driver->textAt("FileBrowserUI/Screen/Window/List/Content/FileBrowserEntry/txt_name"), "..");
    picker->pressEntry(1);  // a song with a space and a "#" in its name
    driver->waitSeconds(0.2);
    EXPECT_TRUE(hudRays->enabled());
    ASSERT_EQ(music->clips.size(), 1u);
    // The clip carries the bare file name, without the Album folder it came from.
    EXPECT_EQ(music->clips[0].name, "lagu satu #1.wav");
    EXPECT_TRUE(driver->activeAt(kPanel));
}

TEST_F(PlaylistScene, TheMusicSwitchLeavesThePlayersSongPlaying) {
    start();
    // Two seconds are far more than the few frames below, so the song cannot end by itself and
    // blur the result.
    music->LoadFile(song("a.wav", 2.0f).string());
    play(1);
    ui->musicMute = 1;
    ui->refreshSoundsOption();
    driver->frames(2);
    EXPECT_TRUE(music->source->isPlaying());
    EXPECT_FALSE(music->source->mute);
    // The volume is checked besides the mute flag, so the switch cannot silence the song by
    // turning it down either.
    EXPECT_FLOAT_EQ(music->source->effectiveVolume(), 0.35f);
}

TEST_F(PlaylistScene, OtherMusicOnTheStreamIsNotCutOffTheListWaitsForItToEnd) {
    start();
    music->LoadFile(song("a.wav", 2.0f).string());
    music->LoadFile(song("b.wav", 2.0f).string());
    play(1);
    auto* other = game->runtime().scene().createObject("MiniGameMusic")->addComponent<eng::AudioSource>();
    other->streamed = true;
    // The file lies in the player's folder but was never loaded into the list, so it has no index
    // there and cannot be taken for the next song.
    other->setStreamClip(game->runtime().audio().openStream(song("minigame.wav", 0.5f).string()));
    other->play();
    driver->frames(3);
    ASSERT_NE(streaming(), nullptr);
    EXPECT_EQ(fs::path(streaming()->path).filename(), "minigame.wav");
    // Three frames and 0.7 s make about 0.75 s, past the 0.5 s of the other music. The list goes
    // on from index 0 to index 1, so b.wav plays and a.wav is not resumed; at 2 s long it is still
    // playing at the check.
    driver->waitSeconds(0.7);  // that music ended by itself: the list goes on
    ASSERT_NE(streaming(), nullptr);
    EXPECT_EQ(fs::path(streaming()->path).filename(), "b.wav");
}

}  // namespace
