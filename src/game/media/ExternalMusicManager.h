#pragma once
// The player's own songs: a playlist in memory (nothing of it is stored) with
// a fixed first entry for the game's own music and one entry per loaded file.
// A song plays on its own source, so the music switch of the options (which
// mutes the game's music) leaves it playing; at its end the next one starts,
// after the last the first. A song is shared by the list and the stream that
// plays it: taking it off the list never cuts it short.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace eng

namespace game {

enum class SeekDirection { Forward = 0, Backward = 1 };

class ExternalMusicManager : public eng::ComponentT<ExternalMusicManager> {
public:
    static constexpr const char* kTypeName = "ExternalMusicManager";

    struct Song {
        std::shared_ptr<const eng::AudioClip> clip;
        std::string name;  // the file's name, extension included
    };

    eng::GameObject* panelPlaylist = nullptr;           // the entries' container (its layout fits them past 3)
    eng::GameObject* contentPlaylistPrefabs = nullptr;  // one entry
    eng::AudioSource* source = nullptr;                 // plays the player's songs
    float sourceVolume = 0.35f;
    std::vector<Song> clips;
    int currentIndex = -1;
    std::vector<std::filesystem::path> soundFiles;  // the last folder reload's files
    std::vector<std::string> validExtensions{".ogg", ".wav", ".mp3", ".flac"};
    std::string absolutePath = "./music";
    eng::AudioSource* mainSound = nullptr;  // the game's own music (the main camera's source)
    bool startPlayingExternalBGM = false;

    // Loads one file into the list; a file that does not play is reported and not added.
    void LoadFile(const std::string& path);
    // The list again from the music folder.
    void ReloadSounds();
    // Plays the song at currentIndex unless one plays; a song playing makes way for the next.
    void PlayCurrent();
    // Moves currentIndex one song on or back, around the ends; an empty list gives the game's music back.
    void Seek(SeekDirection d);
    // Stops the player's song and forgets the place in the list.
    void disableExternalMusic();
    // Takes song _id off the list; a song playing plays on to its end.
    void removeFromPlaylist(int _id);
    // The entries again from the songs (numbered from 2 after the game's own).
    void updatePlaylist();
    // Every entry shows whether it plays.
    void refreshAllButtons();
    // The extension, dot included, is one of validExtensions exactly (case counts).
    bool IsValidFileType(const std::string& fileName) const;

    void awake() override;   // makes the music folder, finds the game's music
    void start() override;   // the song source, at its volume
    void update() override;  // a song that ended gives way to the next
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void ensureSource();
    void findGameMusic();
    void hideLoading();
};

}  // namespace game
