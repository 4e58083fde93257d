#pragma once
// The main scene's components, found by type once the scene has loaded and
// checked then: every game component reaches the others through this context
// (GameScene::get()), never through a static of theirs. A required piece that
// the scene lacks stops the load with one error naming it.
#include <string>

namespace eng {
class Scene;
}

namespace game {

class MainScript;
class DatabaseScript;
class UIManager;
class MiniGameManager;
class MissionManager;
class SoundEffectsHelper;
class LEManager;
class ShakeControler;
class AdsManager;

struct GameScene {
    MainScript& hub;             // the controller: scene objects, shared lists, event timers
    DatabaseScript& db;          // player state, economy, the store's routines
    UIManager& ui;               // the interface shell and the game clock
    MiniGameManager& miniGames;  // whether a mini-game runs, its cool-downs
    MissionManager& missions;    // mission progress
    SoundEffectsHelper& sounds;  // sound effects by name
    LEManager& texts;            // the scene's localisation (its language)
    ShakeControler& shake;       // the stroke input
    AdsManager& ads;             // rewarded adverts; a scene without one never has an advert ready

    // The pieces before they are checked; any may be null.
    struct Pieces {
        MainScript* hub = nullptr;
        DatabaseScript* db = nullptr;
        UIManager* ui = nullptr;
        MiniGameManager* miniGames = nullptr;
        MissionManager* missions = nullptr;
        SoundEffectsHelper* sounds = nullptr;
        LEManager* texts = nullptr;
        ShakeControler* shake = nullptr;
        AdsManager* ads = nullptr;  // optional
    };

    // The context of the running main scene; a std::logic_error outside one.
    static GameScene& get() {
        if (!current_) noScene();
        return *current_;
    }
    // The same, or null while no main scene runs (before its load, in its teardown).
    static GameScene* current() { return current_; }

    // The components of each type in the scene, inactive objects included (the first of a type).
    static Pieces find(const eng::Scene& scene);
    // What the pieces lack, as the load error tells it ("" when complete).
    static std::string missing(const Pieces& pieces);
    // Makes the context of these pieces current; a missing piece throws
    // std::runtime_error with the text of missing().
    static GameScene& open(const Pieces& pieces);
    // The scene's own pieces: find, then open.
    static GameScene& open(const eng::Scene& scene);
    // For the awake of a piece: the current context, else the one of the scene that wakes.
    static GameScene& openOnce(const eng::Scene& scene) { return current_ ? *current_ : open(scene); }
    // Ends the context whose hub this is (its scene goes away).
    static void close(const MainScript& hub);

private:
    static inline GameScene* current_ = nullptr;  // read on every hop: kept inline
    [[noreturn]] static void noScene();
};

}  // namespace game
