/*
 * Keeps a list of the player's songs and plays them one after another in place of the game's
 * music. LoadFile() and ReloadSounds() fill clips, and updatePlaylist() then rebuilds the visible
 * entries, whose myID is the index into clips. PlayCurrent() starts the song at currentIndex;
 * update() watches for its end, steps on with Seek() and calls PlayCurrent() again.
 * startPlayingExternalBGM tells a song that ended from a list that was stopped or not yet started.
 * mainSound is disabled before a song starts and enabled again when a song fails to start or the
 * list runs empty.
 */
#include "game/media/ExternalMusicManager.h"

#include <algorithm>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScrollView.h"
#include "game/core/GameScene.h"
#include "game/localisation/LEManager.h"
#include "game/media/ContentPlaylistScript.h"
#include "game/media/MusicFolder.h"
#include "game/ui/UIManager.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// How long the notices of the playlist stay up.
constexpr float kNoticeSeconds = 5.0f;
// A folder reload takes the loading popup down this long after it started.
constexpr float kReloadPopupSeconds = 0.5f;
// Past this many songs the list grows beyond its visible area and scrolls.
constexpr std::size_t kVisibleSongs = 3;

// The entries are gathered into a separate list first, so that a caller may destroy them while
// going through it. Those already destroyed but still among the children are left out.
std::vector<ContentPlaylistScript*> entriesUnder(eng::GameObject* panel) {
    std::vector<ContentPlaylistScript*> out;
    if (!panel) return out;
    for (auto& ch : panel->children())
        if (!ch->isDestroyed())
            if (auto* c = ch->getComponent<ContentPlaylistScript>()) out.push_back(c);
    return out;
}

}  // namespace

void ExternalMusicManager::awake() {
    const fs::path folder = media::musicFolder();
    media::makeMusicFolder(folder);
    // Replaces any folder set before, so a later reload reads the folder made here.
    absolutePath = folder.string();
    findGameMusic();
}

// Both awake() and start() call this: a camera or source missing the first time gets a second try.
void ExternalMusicManager::findGameMusic() {
    if (mainSound) return;
    if (eng::Camera* cam = eng::Camera::main())
        if (auto* s = cam->gameObject()->getComponent<eng::AudioSource>()) mainSound = s;
}

// PlayCurrent() calls this too, so a changed sourceVolume counts at the latest from the next start
// of a song.
void ExternalMusicManager::ensureSource() {
    if (!source) source = gameObject()->addComponent<eng::AudioSource>();
    source->streamed = true;
    // A looping song would not come to an end, and update() would not move on to the next.
    source->loop = false;
    source->playOnAwake = false;
    source->volume = sourceVolume;
}

void ExternalMusicManager::start() {
    ensureSource();
    findGameMusic();
}

void ExternalMusicManager::update() {
    // The song ended: the next one, and after the last the first again. While
    // other music holds the one stream (a mini-game's), the list waits for it.
    if (startPlayingExternalBGM && source && !source->isPlaying() && !eng::Runtime::get().audio().music().isPlaying()) {
        // With an empty list Seek() gives the game's music back and PlayCurrent() finds nothing to
        // do.
        Seek(SeekDirection::Forward);
        PlayCurrent();
    }
}

// This also runs from a delayed call, so it copes with the scene or the popup being absent by
// then.
void ExternalMusicManager::hideLoading() {
    if (GameScene* scene = GameScene::current(); scene && scene->ui.UIPopupLoading)
        scene->ui.UIPopupLoading->setActive(false);
}

void ExternalMusicManager::LoadFile(const std::string& path) {
    std::string error;
    std::shared_ptr<const eng::AudioClip> clip = eng::Runtime::get().audio().openStream(path, &error);
    GameScene& scene = GameScene::get();
    // The loading popup goes whether the file opened or not.
    hideLoading();
    if (!clip) {
        spdlog::warn("Playlist: \"{}\" does not play: {}", path, error);
        scene.ui.showNotifGeneric(LEManager::text("labelFailLoadMusic") + " " + fs::path(path).filename().string(),
                                  kNoticeSeconds);
        return;
    }
    clips.push_back({std::move(clip), fs::path(path).filename().string()});
    updatePlaylist();
    scene.ui.showNotifGeneric(LEManager::text("labelSuccesLoadMusic"), kNoticeSeconds);
}

bool ExternalMusicManager::IsValidFileType(const std::string& fileName) const {
    // The extension starts at the last dot: "a.b.mp3" gives ".mp3", while "a.MP3" gives ".MP3" and
    // is refused.
    const std::string ext = fs::path(fileName).extension().string();
    return std::find(validExtensions.begin(), validExtensions.end(), ext) != validExtensions.end();
}

void ExternalMusicManager::ReloadSounds() {
    // The song playing keeps its own hold on its clip.
    clips.clear();
    soundFiles.clear();
    std::error_code ec;
    for (fs::directory_iterator it(absolutePath, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // This error code is separate from the walk's: an entry that cannot be examined is passed
        // over and the walk goes on.
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        if (IsValidFileType(it->path().filename().string())) soundFiles.push_back(it->path());
    }
    if (ec) spdlog::warn("Playlist: the music folder {} cannot be read: {}", absolutePath, ec.message());
    // A directory walk has no specified order; sorting gives the same files the same numbers at
    // each reload.
    std::sort(soundFiles.begin(), soundFiles.end());
    // Clears the old entries even when the folder holds no songs. Each file that loads then
    // rebuilds the list again, so five good files mean six rebuilds.
    updatePlaylist();
    for (const fs::path& f : soundFiles) LoadFile(f.string());
    // LoadFile() hides the popup too, but it is not called when the folder has no songs.
    eng::Runtime::get().tweens().delayedCall(gameObject(), kReloadPopupSeconds, [this] { hideLoading(); });
}

void ExternalMusicManager::updatePlaylist() {
    auto& rt = eng::Runtime::get();
    for (ContentPlaylistScript* e : entriesUnder(panelPlaylist)) {
        if (e->isDefaultOST) continue;
        e->gameObject()->setActive(false);
        rt.scene().destroy(e->gameObject());
    }
    if (!panelPlaylist || !contentPlaylistPrefabs) {
        if (!clips.empty()) spdlog::warn("Playlist: no list or entry template in the scene");
        return;
    }
    for (std::size_t i = 0; i < clips.size(); ++i) {
        eng::GameObject* e = rt.resources().instantiate(*contentPlaylistPrefabs, panelPlaylist);
        e->setLocalPosition({});
        e->setLocalEuler({});
        e->setLocalScale(eng::Vec3::one());
        e->setActive(true);
        if (auto* c = e->getComponent<ContentPlaylistScript>()) {
            // The index and the manager are set before init(), which needs both for the title.
            // After song 1 is removed, the former song 2 comes back with myID 1 and shows number
            // 3.
            c->myID = static_cast<int>(i);
            c->externalMusicManager = this;
            c->init();
        }
    }
    if (!clips.empty()) {
        if (eng::GameObject* panel = GameScene::get().ui.panelUIPlaylistMusic)
            if (eng::GameObject* hint = panel->find("Instructions")) hint->setActive(false);
        // The fourth song is the first to turn this on.
        if (clips.size() > kVisibleSongs)
            if (auto* fitter = panelPlaylist->getComponent<eng::VerticalLayout>()) fitter->fitContent = true;
    }
    refreshAllButtons();
}

void ExternalMusicManager::refreshAllButtons() {
    for (ContentPlaylistScript* e : entriesUnder(panelPlaylist)) e->refreshMyButton();
}

void ExternalMusicManager::PlayCurrent() {
    ensureSource();
    while (!clips.empty()) {
        // An index of -1, as disableExternalMusic() leaves it, ends here: nothing starts, and the
        // cleared flag keeps update() from stepping on.
        if (currentIndex < 0 || currentIndex >= static_cast<int>(clips.size()) || !clips[currentIndex].clip) {
            startPlayingExternalBGM = false;
            refreshAllButtons();
            return;
        }
        if (!source->isPlaying()) {
            const Song& song = clips[currentIndex];
            // The game's music gives up the stream before the song takes it.
            if (mainSound) mainSound->setEnabled(false);
            source->setStreamClip(song.clip);
            source->play();
            if (!source->isPlaying()) {
                // The file went away or broke since it was added: the game's music again.
                spdlog::warn("Playlist: \"{}\" cannot play now", song.name);
                startPlayingExternalBGM = false;
                if (mainSound) mainSound->setEnabled(true);
                GameScene::get().ui.showNotifGeneric(LEManager::text("labelFailLoadMusic") + " " + song.name,
                                                     kNoticeSeconds);
                refreshAllButtons();
                return;
            }
            startPlayingExternalBGM = true;
            GameScene::get().ui.showNotifGeneric(LEManager::text("labelCurrentlyPlaying") + " " + song.name,
                                                 kNoticeSeconds);
            refreshAllButtons();
            return;
        }
        // A song was playing: it is stopped and the index moved on, and the next pass of the loop
        // starts its successor.
        source->stop();
        source->setStreamClip(nullptr);
        Seek(SeekDirection::Forward);
    }
}

void ExternalMusicManager::Seek(SeekDirection d) {
    if (clips.empty()) {
        // Every song was taken off the list: the game's music again, and nothing to count on.
        if (mainSound) mainSound->setEnabled(true);
        disableExternalMusic();
        return;
    }
    const int n = static_cast<int>(clips.size());
    // With three songs, forward goes from 2 to 0 and backward from 0 to 2; forward from -1 gives
    // 0.
    if (d == SeekDirection::Forward) currentIndex = (currentIndex + 1) % n;
    else currentIndex = currentIndex - 1 < 0 ? n - 1 : currentIndex - 1;
}

void ExternalMusicManager::disableExternalMusic() {
    // Cleared so that update() does not take the stopped source for a song that ended and start
    // another.
    startPlayingExternalBGM = false;
    if (source) source->stop();
    currentIndex = -1;
    refreshAllButtons();
}

void ExternalMusicManager::removeFromPlaylist(int _id) {
    if (_id < 0 || _id >= static_cast<int>(clips.size())) return;
    // Only the list's hold goes: a song playing plays on to its end.
    clips.erase(clips.begin() + _id);
    updatePlaylist();
}

// mainSound is not read here; findGameMusic() looks it up.
void ExternalMusicManager::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "panelPlaylist", panelPlaylist);
    loader.ref(d, "contentPlaylistPrefabs", contentPlaylistPrefabs);
    loader.ref(d, "source", source);
    eng::read(d, "sourceVolume", sourceVolume);
    eng::read(d, "absolutePath", absolutePath);
}

void ExternalMusicManager::visitRefs(eng::RefVisitor& v) {
    v(panelPlaylist);
    v(contentPlaylistPrefabs);
    v(source);
    v(mainSound);
}

}  // namespace game
