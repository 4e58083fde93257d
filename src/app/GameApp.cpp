/*
 * Runs one game at a time over a store and a Runtime that are made by start() and torn down by
 * quit() or kill(). The Runtime holds a plain pointer to the store, so the store is opened first
 * and closed last on every path. Configuration, clock and folder lock belong to the GameApp and
 * carry over from one launch to the next. Backups are made once at start and then from the store's
 * commit callback.
 */
#include "app/GameApp.h"

#include "app/CommandLine.h"

#include <chrono>
#include <exception>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/PrefStore.h"
#include "engine/Probe.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/SceneSwitch.h"
#include "engine/StoreBackup.h"
#include "game/GameRegistry.h"

namespace app {

// The data folder comes as its own argument because the one in Options may be empty. The seed is
// drawn once here, so restarts of the same GameApp reuse it.
GameConfig gameConfig(const Options& o, const std::filesystem::path& dataDir) {
    GameConfig cfg;
    cfg.dataDir = dataDir;
    cfg.assetsDir = o.assetsDir;
    cfg.scene = eng::sceneAsset(o.scene);
    cfg.seed = chooseSeed(o);
    cfg.width = o.width;
    cfg.height = o.height;
    cfg.online.serverUrl = o.serverUrl;
    cfg.online.openBrowser = !o.headless;
    return cfg;
}

GameApp::GameApp(GameConfig config, eng::Clock clock, BackendSetup backends)
    : config_(std::move(config)), clock_(clock), backends_(std::move(backends)) {
    eng::registerEngineComponents();
    game::registerGameComponents();
    auto& probes = eng::Probes::instance();
    // The probes capture this and outlive single launches, so they give fixed values while no
    // Runtime exists. The destructor must remove them before the object goes.
    probes.add("frame", this,
               [this] { return running() ? std::to_string(runtime_->time().frameCount) : std::string("0"); });
    probes.add("time", this,
               [this] { return running() ? fmt::format("{:.3f}", runtime_->time().time) : std::string("0.000"); });
    probes.add("scene", this, [this] { return running() ? runtime_->sceneName() : std::string(); });
    probes.add("clock", this, [this] { return eng::Clock::formatIso(clock_.nowLocalTicks()); });
}

GameApp::~GameApp() {
    if (running()) quit();
    eng::Probes::instance().removeOwner(this);
}

// Counts a launch even when it then fails. The lock is taken if not yet held, and it is kept after
// a scene failure, so a retry does not have to win it again.
bool GameApp::start() {
    if (running()) quit();
    ++launches_;
    lastError_.clear();
    if (!lock_.held()) {
        lock_ = DataDirLock::acquire(config_.dataDir, lastError_);
        if (!lock_.held()) {
            spdlog::error("{}", lastError_);
            return false;
        }
    }
    // Logs by itself what it had to set aside, restore or open read-only.
    prefs_ = eng::PrefStore::open(storePath(), backupDir());
    game::online::OnlineSettings online = config_.online;
    // Overrides whatever folder the configuration carried, so online data and the store share one
    // folder.
    online.dataDir = config_.dataDir;
    game::online::setOnlineSettings(std::move(online));
    runtime_ = std::make_unique<eng::Runtime>(clock_, prefs_.get(), config_.seed);
    runtime_->resources().setAssetsDir(config_.assetsDir);
    runtime_->setScreenSize(config_.width, config_.height);
    // Runs before the scene loads, so objects made by the loader find the back ends in place.
    if (backends_) backends_(*runtime_);
    try {
        eng::SceneLoader loader(runtime_->resources());
        loader.loadSceneFile(runtime_->scene(), config_.scene);
        runtime_->setSceneName(eng::sceneNameOf(config_.scene));
    } catch (const std::exception& e) {
        lastError_ = fmt::format("cannot load the scene \"{}\": {}", config_.scene, e.what());
        spdlog::error("{}", lastError_);
        // The Runtime goes before the store it points to.
        runtime_.reset();
        prefs_.reset();
        return false;
    }
    // A start that got this far is backed up (nothing has been written since the store opened).
    lastBackupAt_ = 0;
    if (prefs_->isPersistent() && !prefs_->isReadOnly()) {
        makeBackup();
        // The time is looked at just when the store commits, so play without commits makes no
        // backup. After one at 0 s, a commit at 590 s does nothing, one at 640 s makes a backup,
        // and the next is due from 1240 s. runtime_ is tested because a commit may come while no
        // Runtime exists.
        prefs_->setAfterCommit([this] {
            if (runtime_ && runtime_->time().time - lastBackupAt_ >= kBackupEverySeconds) {
                // Set before the attempt, so a failing backup also waits the full interval instead
                // of being retried at each commit.
                lastBackupAt_ = runtime_->time().time;
                makeBackup();
            }
        });
    }
    spdlog::info("Started \"{}\" (launch {}, seed {}, clock {}, data {})", config_.scene, launches_, config_.seed,
                 eng::Clock::formatIso(clock_.nowLocalTicks()), config_.dataDir.string());
    return true;
}

// A failure does not stop the game. It is warned about once, and backupFailing_ silences repeats
// until a backup succeeds. The backup is stamped with the game's clock, which --clock can shift;
// the steady clock just measures the duration.
void GameApp::makeBackup() {
    const auto began = std::chrono::steady_clock::now();
    std::string error;
    auto made = eng::StoreBackups(backupDir()).make(storePath(), clock_.nowLocalTicks(), error);
    if (!made) {
        if (!backupFailing_) spdlog::warn("No backup of the preference store: {}", error);
        backupFailing_ = true;
        return;
    }
    if (backupFailing_) spdlog::info("Backups of the preference store work again");
    backupFailing_ = false;
    spdlog::debug("Backup {} made in {:.2f} ms", made->file.string(),
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
}

// Flushes after the quit handling, so what that writes is saved as well. A failed flush is logged
// and the shutdown goes on.
void GameApp::quit() {
    if (!running()) return;
    runtime_->quit();
    if (prefs_ && !prefs_->flush()) spdlog::error("The preference store could not be written on quit");
    runtime_.reset();
    prefs_.reset();
    spdlog::info("Quit");
}

void GameApp::kill() {
    if (!running()) return;
    // Objects still go away (memory must be freed), but nothing they write is kept.
    runtime_.reset();
    // Comes after the Runtime is destroyed, so that writes made while its objects go away are
    // dropped too.
    if (prefs_) prefs_->abandon();
    prefs_.reset();
    spdlog::info("Killed: unflushed preferences dropped");
}

}  // namespace app
