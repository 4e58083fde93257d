#pragma once
// The real main scene, started headless on a fresh data folder with silent
// audio and no vibration: for tests that look at the game as a player would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/Haptics.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"

namespace testgame {

// A data folder of its own for the running test: test processes run in parallel.
inline std::filesystem::path freshDataDir(const std::string& prefix) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lp-" + prefix + "-" + std::to_string(getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    return dir;
}

// The game on the main scene, not started yet; a width of 0 keeps the default screen.
inline std::unique_ptr<app::GameApp> mainSceneGame(const std::filesystem::path& dataDir, std::uint32_t seed = 7,
                                                   int width = 0, int height = 0) {
    app::GameConfig cfg;
    cfg.dataDir = dataDir;
    cfg.assetsDir = LP_ASSETS_DIR;
    cfg.seed = seed;
    if (width > 0) {
        cfg.width = width;
        cfg.height = height;
    }
    return std::make_unique<app::GameApp>(cfg, eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00")),
                                          [](eng::Runtime& rt) {
                                              rt.audio().setBackend(std::make_unique<eng::SilentAudioBackend>());
                                              rt.setHaptics(std::make_unique<eng::NullHaptics>());
                                          });
}

}  // namespace testgame
