#pragma once
// One entry of the playlist: its number and title, a play button and a
// delete button (none on the fixed entry of the game's own music).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
}

namespace game {

class ExternalMusicManager;

class ContentPlaylistScript : public eng::ComponentT<ContentPlaylistScript> {
public:
    static constexpr const char* kTypeName = "ContentPlaylistScript";

    bool isDefaultOST = false;
    int myID = 0;  // index into the playlist's songs
    std::string btnPlayingSprite, btnNotPlayingSprite;
    std::string imgPlayingSprite, imgNotPlayingSprite;
    eng::Color imgPlayingColor{1, 1, 1, 1}, imgNotPlayingColor{1, 1, 1, 1};  // the background's tint
    ExternalMusicManager* externalMusicManager = nullptr;
    eng::GameObject* txtJudul = nullptr;
    eng::GameObject* btnPlay = nullptr;
    eng::GameObject* btnDelete = nullptr;

    // Number and title from the song; the play button plays it.
    void init();
    // Plays this entry's song in place of the game's music.
    void playMyClip();
    // Takes this entry's song off the list.
    void deleteFromPlaylist();
    // The fixed entry: back to the game's own music.
    void playDefaultBGM();
    // The look of playing or not.
    void refreshMyButton();
    // The playing look on or off, whatever the list says.
    void showPlaying(bool playing);

    void awake() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void bindChildren();
    bool bound_ = false;
};

}  // namespace game
