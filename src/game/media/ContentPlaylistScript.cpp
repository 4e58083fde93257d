/*
 * Drives one row of the playlist and passes its button presses on to ExternalMusicManager. A song
 * row is given myID and its manager first, then init() writes the title and wires the play button;
 * the fixed row is wired in bindChildren() and brings back the game's own music. A row stores no
 * playing state: the manager changes currentIndex and has the rows redraw through
 * refreshMyButton(), which compares it with myID.
 */
#include "game/media/ContentPlaylistScript.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/GameScene.h"
#include "game/media/ExternalMusicManager.h"
#include "game/media/MediaUi.h"

namespace game {

namespace {

eng::Button* buttonOf(eng::GameObject* o) { return o ? o->getComponent<eng::Button>() : nullptr; }

void setSprite(eng::GameObject* o, const std::string& sprite) {
    if (auto* img = o ? o->getComponent<eng::Image>() : nullptr; img && !sprite.empty()) img->sprite = sprite;
}

// The playlist of the scene: the entry's own reference, else the one beside the sound effects.
ExternalMusicManager* managerOf(ContentPlaylistScript& e) {
    // Once found, the manager is kept in the entry. Without a current scene the result is null,
    // and callers must cope with that.
    if (!e.externalMusicManager)
        if (GameScene* s = GameScene::current())
            e.externalMusicManager = s->sounds.gameObject()->getComponent<ExternalMusicManager>();
    return e.externalMusicManager;
}

}  // namespace

void ContentPlaylistScript::awake() { bindChildren(); }

// The entry may be set up before it first wakes (its panel hidden): the children are found once, on first need.
void ContentPlaylistScript::bindChildren() {
    if (bound_) return;
    bound_ = true;
    txtJudul = gameObject()->find("txt_judul");
    btnPlay = gameObject()->find("Button");
    btnDelete = gameObject()->find("ButtonDelete");
    // isDefaultOST is read here just once, so it must be set before the first call.
    if (isDefaultOST) {
        if (btnDelete) btnDelete->setActive(false);
        if (eng::Button* b = buttonOf(btnPlay)) {
            b->removeAllListeners();
            b->addListener([this] { playDefaultBGM(); });
        }
    } else if (eng::Button* d = buttonOf(btnDelete)) {
        d->removeAllListeners();
        d->addListener([this] { deleteFromPlaylist(); });
    }
}

void ContentPlaylistScript::init() {
    bindChildren();
    ExternalMusicManager* m = managerOf(*this);
    const std::string name =
        m && myID >= 0 && myID < static_cast<int>(m->clips.size()) ? m->clips[static_cast<std::size_t>(myID)].name : "";
    // The fixed entry counts as 1, so song 0 shows "2. " and its name; an index outside the list
    // leaves the name empty.
    media::setTextAt(gameObject(), "txt_judul", std::to_string(myID + 2) + ". " + name);
    if (eng::Button* b = buttonOf(btnPlay)) {
        b->removeAllListeners();
        b->addListener([this] { playMyClip(); });
    }
}

void ContentPlaylistScript::playMyClip() {
    ExternalMusicManager* m = managerOf(*this);
    if (!m) return;
    if (m->mainSound) m->mainSound->setEnabled(false);
    m->currentIndex = myID;
    // PlayCurrent() moves on to the next song when one is playing: without this stop, choosing
    // song 2 of five would start song 3.
    if (m->source && m->source->isPlaying()) {
        m->source->stop();
        m->source->setStreamClip(nullptr);
    }
    m->PlayCurrent();
}

void ContentPlaylistScript::deleteFromPlaylist() {
    if (ExternalMusicManager* m = managerOf(*this)) m->removeFromPlaylist(myID);
}

void ContentPlaylistScript::playDefaultBGM() {
    ExternalMusicManager* m = managerOf(*this);
    if (!m) return;
    // The song gives up the stream before the game's music takes it again.
    m->disableExternalMusic();
    if (m->mainSound) m->mainSound->setEnabled(true);
    // disableExternalMusic() redraws the entries as not playing, this one too, so its playing look
    // must come after.
    showPlaying(true);
}

void ContentPlaylistScript::refreshMyButton() {
    const ExternalMusicManager* m = managerOf(*this);
    // With no song chosen currentIndex is -1, which matches no song entry. The fixed entry gets
    // the idle look here in any case.
    showPlaying(!isDefaultOST && m && myID == m->currentIndex);
}

void ContentPlaylistScript::showPlaying(bool playing) {
    bindChildren();
    setSprite(btnPlay, playing ? btnPlayingSprite : btnNotPlayingSprite);
    // The entry that plays cannot be pressed again.
    if (eng::Button* b = buttonOf(btnPlay)) b->interactable = !playing;
    setSprite(gameObject(), playing ? imgPlayingSprite : imgNotPlayingSprite);
    if (auto* bg = gameObject()->getComponent<eng::Image>()) bg->color = playing ? imgPlayingColor : imgNotPlayingColor;
}

// myID is not read from the data: the manager numbers the entries when it builds them.
void ContentPlaylistScript::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "isDefaultOST", isDefaultOST);
    eng::read(d, "btnPlayingSprite", btnPlayingSprite);
    eng::read(d, "btnNotPlayingSprite", btnNotPlayingSprite);
    eng::read(d, "imgPlayingSprite", imgPlayingSprite);
    eng::read(d, "imgNotPlayingSprite", imgNotPlayingSprite);
    eng::read(d, "imgPlayingColor", imgPlayingColor);
    eng::read(d, "imgNotPlayingColor", imgNotPlayingColor);
}

void ContentPlaylistScript::visitRefs(eng::RefVisitor& v) {
    v(externalMusicManager);
    v(txtJudul);
    v(btnPlay);
    v(btnDelete);
}

}  // namespace game
