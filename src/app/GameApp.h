#pragma once
// One run of the game, shared by the window and the headless driver: the clock
// and the preference store that outlive a restart, and the Runtime with its
// scene. start() is what a launch does, quit() what the application does when
// it ends, kill() what a crash does. The data folder's lock is taken by the
// first start and kept until the GameApp goes, so restarts in-process keep it.
// The store is backed up at every start and every kBackupEverySeconds of play.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/DataDir.h"
#include "engine/Clock.h"
#include "game/online/OnlineSettings.h"

namespace eng {
class Runtime;
class PrefStore;
}  // namespace eng

namespace app {

struct Options;

struct GameConfig {
    std::filesystem::path dataDir;  // holds the store and the log
    std::filesystem::path assetsDir;
    std::string scene = "Scenes/MainScene";
    std::uint32_t seed = 1;
    int width = 1280, height = 720;       // screen size the interface lays out for
    game::online::OnlineSettings online;  // the game's web server (its data folder is dataDir)
};

// The game's settings from the command line (the seed drawn when none was given).
GameConfig gameConfig(const Options& o, const std::filesystem::path& dataDir);

class GameApp {
public:
    // Gives a new Runtime its audio back end and vibrator (the window's real
    // ones, or the silent ones of a headless run).
    using BackendSetup = std::function<void(eng::Runtime&)>;

    GameApp(GameConfig config, eng::Clock clock, BackendSetup backends = {});
    ~GameApp();  // quits like the application when still running
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Game time between two backups of the store.
    static constexpr double kBackupEverySeconds = 10 * 60;

    // Takes the data folder's lock, opens the store, backs it up, makes the
    // Runtime and loads the scene. False (logged, lastError says why) when
    // another process has the folder or the scene cannot be loaded; nothing is
    // left running.
    bool start();
    // The application quits: onApplicationQuit everywhere, every object
    // destroyed, the store flushed and closed.
    void quit();
    // Stops at once: no quit handling, the store's unflushed changes are lost.
    void kill();

    bool running() const { return runtime_ != nullptr; }
    eng::Runtime& runtime() { return *runtime_; }
    eng::Clock& clock() { return clock_; }
    const GameConfig& config() const { return config_; }
    std::filesystem::path storePath() const { return storeFile(config_.dataDir); }
    std::filesystem::path backupDir() const { return backupFolder(config_.dataDir); }
    int launches() const { return launches_; }
    const std::string& lastError() const { return lastError_; }

private:
    // A consistent copy of the store into backupDir(), then the rotation.
    void makeBackup();

    GameConfig config_;
    eng::Clock clock_;
    BackendSetup backends_;
    std::unique_ptr<eng::PrefStore> prefs_;
    std::unique_ptr<eng::Runtime> runtime_;
    int launches_ = 0;
    std::string lastError_;
    DataDirLock lock_;
    double lastBackupAt_ = 0;     // game time of this launch at the last backup
    bool backupFailing_ = false;  // logged once until a backup works again
};

}  // namespace app
