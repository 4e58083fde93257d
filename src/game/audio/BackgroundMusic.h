#pragma once
// The game's own background music on the main camera's streamed audio source:
// the track of the stage in use, or of the mini-game being played. While the
// source is disabled (the player's own music plays) it changes nothing.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {
class AudioSource;
}

namespace game {

class BackgroundMusic : public eng::ComponentT<BackgroundMusic> {
public:
    static constexpr const char* kTypeName = "BackgroundMusic";

    std::vector<std::string> stageTracks;     // by stage number
    std::vector<std::string> miniGameTracks;  // by mini-game number, from 1

    // The track that belongs to the game's state now ("" for none).
    std::string wantedTrack() const;
    // The track last started on the source.
    const std::string& playingTrack() const { return playing_; }

    void start() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    eng::AudioSource* source_ = nullptr;
    std::string playing_;
    bool wasEnabled_ = false;
};

}  // namespace game
