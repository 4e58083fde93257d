// Follows the stage and the mini-games with the game's own music.
#include "game/audio/BackgroundMusic.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/audio/Audio.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/events/MiniGameManager.h"

namespace game {

namespace {

const std::string& pick(const std::vector<std::string>& list, long index) {
    static const std::string none;
    if (list.empty()) return none;
    // Out of range (a stage or game without its own track): the first one.
    return index >= 0 && index < static_cast<long>(list.size()) ? list[static_cast<std::size_t>(index)] : list[0];
}

}  // namespace

void BackgroundMusic::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "stageTracks", stageTracks);
    eng::read(d, "miniGameTracks", miniGameTracks);
}

std::string BackgroundMusic::wantedTrack() const {
    GameScene* scene = GameScene::current();
    if (!scene) return pick(stageTracks, 0);
    if (scene->miniGames.isMiniGameMode) return pick(miniGameTracks, scene->miniGames.MiniGameID - 1);
    return pick(stageTracks, scene->db.stageID);
}

void BackgroundMusic::start() {
    source_ = gameObject()->getComponent<eng::AudioSource>();
    if (!source_) {
        source_ = gameObject()->addComponent<eng::AudioSource>();
        source_->streamed = true;
        source_->loop = true;
    }
}

void BackgroundMusic::update() {
    const bool enabled = source_ && source_->isActiveAndEnabled();
    const bool enabledAgain = enabled && !wasEnabled_;
    wasEnabled_ = enabled;
    if (!enabled) return;
    std::string wanted = wantedTrack();
    if (wanted.empty()) return;
    if (wanted == playing_) {
        // Enabled again after the player's music: the same track once more (a track that
        // cannot play is not asked for again every frame).
        if (enabledAgain && !source_->isPlaying() && source_->hasClip()) source_->play();
        return;
    }
    playing_ = wanted;
    auto clip = eng::Runtime::get().audio().streamClip(wanted);
    source_->setStreamClip(clip);
    if (clip) source_->play();
}

}  // namespace game
