#pragma once
// The real main scene against a real lintar-server (or a small stand-in where
// a server must misbehave: slow, down): the game started headless on a fresh
// data folder with a server address, frames run in real time until what the
// test waits for has happened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../server/ServerProcess.h"
#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/WebRequest.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"

namespace onlinetest {

namespace fs = std::filesystem;

// What a test starts a game with.
struct GameStart {
    std::string serverUrl;
    std::string version = "1.4";
    std::string localTime = "2026-03-05T10:00:00";
    int utcOffsetMinutes = 0;
    int timeoutMs = 4000;
};

class OnlineGameTest : public ::testing::Test {
protected:
    fs::path root, dataDir, contentDir;
    std::unique_ptr<lptest::ServerProcess> server;
    std::unique_ptr<app::GameApp> game;

    void SetUp() override {
        root = fs::temp_directory_path() / ("lp-online-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        dataDir = root / "data";
        contentDir = root / "content";
        fs::create_directories(contentDir);
    }
    void TearDown() override {
        game.reset();
        server.reset();
        fs::remove_all(root);
    }

    void writeContent(const std::string& name, const std::string& text) {
        std::ofstream(contentDir / name, std::ios::binary) << text;
    }
    // A content file the server refuses to serve (too large): it answers 500.
    void makeContentTooLarge(const std::string& name) {
        std::ofstream(contentDir / name).close();
        fs::resize_file(contentDir / name, 2u << 20);
    }

    // The real server on the test's content folder; its hour is a quiet one unless extra sets the clock.
    void startServer(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--content", contentDir.string()};
        if (std::find(extra.begin(), extra.end(), "--clock-offset") == extra.end())
            args = lptest::withQuietServerHour(args);
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<lptest::ServerProcess>(args, root / "server");
        ASSERT_TRUE(server->running()) << server->errors();
    }

    // Starts the game; its first frame runs the start-up (and the checks) when `frames` runs.
    void startGame(const GameStart& s, const std::function<void(eng::Runtime&)>& beforeFirstFrame = {}) {
        game.reset();
        app::GameConfig cfg;
        cfg.dataDir = dataDir;
        cfg.assetsDir = LP_ASSETS_DIR;
        cfg.seed = 7;
        cfg.online.serverUrl = s.serverUrl;
        cfg.online.appVersion = s.version;
        cfg.online.timeoutMs = s.timeoutMs;
        game = std::make_unique<app::GameApp>(
            cfg, eng::Clock::simulated(*eng::Clock::parseIso(s.localTime), s.utcOffsetMinutes), [](eng::Runtime& rt) {
                rt.audio().setBackend(std::make_unique<eng::SilentAudioBackend>());
                rt.setHaptics(std::make_unique<eng::NullHaptics>());
            });
        ASSERT_TRUE(game->start()) << game->lastError();
        if (beforeFirstFrame) beforeFirstFrame(game->runtime());
        frames(2);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(1.0f / 60);
    }
    // Frames until done() holds, false after limitMs of real time. They take no game time, so
    // the passengers' rides (and their pay) wait while the test waits for the server.
    bool runUntil(const std::function<bool()>& done, int limitMs = 6000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < until) {
            game->runtime().frame(0);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Until no request of the game has waited for its answer for a few frames in a row
    // (an answer may start the next request, or post its outcome to the next frame).
    bool settle(int limitMs = 6000) {
        int quiet = 0;
        return runUntil(
            [this, &quiet] {
                quiet = game->runtime().web().pending() == 0 ? quiet + 1 : 0;
                return quiet >= 5;
            },
            limitMs);
    }

    eng::GameObject* find(const std::string& path) {
        eng::GameObject* o = game->runtime().scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool active(const std::string& path) {
        eng::GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        eng::GameObject* o = find(path);
        auto* t = o ? o->getComponentInChildren<eng::Text>(true) : nullptr;
        return t ? t->text : std::string();
    }
    void press(const std::string& path) {
        eng::GameObject* o = find(path);
        auto* b = o ? o->getComponent<eng::Button>() : nullptr;
        ASSERT_NE(b, nullptr) << path;
        b->press();
        frames(1);
    }
    void type(const std::string& path, const std::string& value) {
        eng::GameObject* o = find(path);
        auto* f = o ? o->getComponent<eng::InputField>() : nullptr;
        ASSERT_NE(f, nullptr) << path;
        f->setText(value);
    }
    std::string fieldText(const std::string& path) {
        eng::GameObject* o = find(path);
        auto* f = o ? o->getComponent<eng::InputField>() : nullptr;
        return f ? f->text() : std::string("(no field)");
    }
    static constexpr const char* kBox = "PopupUI/UIPopupKupon";
    static constexpr const char* kMessage = "PopupUI/UIPopupYes";
    // Types the code into the coupon box, presses its OK button and waits for the answer:
    // the message shown (closed again), or "" when none came.
    std::string redeem(const std::string& code) {
        if (!active(kBox)) {
            press("MainUI/btnOnline");
            press("PopupUI/UIPopupOnline/btn_kupon");
        }
        type(std::string(kBox) + "/BGContentInput", code);
        // Pressed without a frame: the waiting popup shows before any answer can come.
        find(std::string(kBox) + "/btn_ok")->getComponent<eng::Button>()->press();
        EXPECT_TRUE(active("PopupUI/UIPopupLoading"));
        if (!runUntil([this] { return active(kMessage); })) return "";
        settle();
        const std::string shown = text(std::string(kMessage) + "/txt_content");
        press(std::string(kMessage) + "/btn_ok");
        EXPECT_FALSE(active("PopupUI/UIPopupLoading"));
        EXPECT_FALSE(active(kBox));
        return shown;
    }
    std::int64_t gold() { return game::GameScene::get().db.gold; }
    eng::PrefStore& prefs() { return game->runtime().prefs(); }
    std::string stored(const std::string& key) {
        return prefs().hasKey(key) ? prefs().getString(key) : std::string("(absent)");
    }
};

}  // namespace onlinetest
