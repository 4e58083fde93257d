#pragma once
// The real game for benchmarks: the main scene in a data folder of its own,
// silent audio, no vibration, a simulated clock. With a full audience every
// route item of the bus is bought first (the save prepared, then a fresh start).
#include <filesystem>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>
#include <unistd.h>

#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/Haptics.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "game/persistence/StoreKeys.h"

namespace bench {

class BenchGame {
public:
    explicit BenchGame(const std::string& name) {
        spdlog::set_level(spdlog::level::warn);
        dir_ = std::filesystem::temp_directory_path() / ("lp-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        cfg_.dataDir = dir_;
        cfg_.assetsDir = LP_ASSETS_DIR;
        cfg_.seed = 7;
        cfg_.width = 1280;
        cfg_.height = 720;
        game_ = std::make_unique<app::GameApp>(
            cfg_, eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00")), [](eng::Runtime& rt) {
                rt.audio().setBackend(std::make_unique<eng::SilentAudioBackend>());
                rt.setHaptics(std::make_unique<eng::NullHaptics>());
            });
    }
    ~BenchGame() {
        if (started_) game_->quit();
        game_.reset();
        std::filesystem::remove_all(dir_);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // False with error() when the game cannot start.
    bool start(bool fullAudience) {
        started_ = game_->start();
        if (started_ && fullAudience) {
            eng::Runtime& rt = game_->runtime();
            auto routes = rt.resources().loadAllTemplates("Prefabs/03UpgradeRoute");
            for (std::size_t i = 0; i < routes.size(); ++i)
                rt.prefs().setString(game::keys::upgradeItem(3, static_cast<int>(i), 0, 0), "100; 1; 1");
            rt.prefs().flush();
            game_->kill();
            started_ = game_->start();
        }
        return started_;
    }
    const std::string& error() const { return game_->lastError(); }
    eng::Runtime& runtime() { return game_->runtime(); }
    const app::GameConfig& config() const { return cfg_; }

private:
    std::filesystem::path dir_;
    app::GameConfig cfg_;
    std::unique_ptr<app::GameApp> game_;
    bool started_ = false;
};

}  // namespace bench
