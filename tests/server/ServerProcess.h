#pragma once
// The real lintar-server binary as a child process on an ephemeral loopback
// port, for the tests of the server and of the game's online features:
//   lptest::ServerProcess server({"--content", dir});
//   ASSERT_TRUE(server.running()) << server.errors();
//   httplib::Client c(server.host(), server.port());
// Its folder (storage, port file, logs) is a fresh temporary one unless given;
// it is stopped with SIGTERM when the object goes.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../app/ChildProcess.h"

namespace lptest {

class ServerProcess {
public:
    // Starts the server with extra arguments. Without "--db" among them it gets a SQLite
    // file of its folder; dir empty: a fresh temporary folder, removed at the end.
    explicit ServerProcess(std::vector<std::string> extraArgs = {}, std::filesystem::path dir = {}) {
        namespace fs = std::filesystem;
        static std::atomic<int> counter{0};
        ownsDir_ = dir.empty();
        dir_ = ownsDir_ ? fs::temp_directory_path() /
                              ("lp-server-" + std::to_string(getpid()) + "-" + std::to_string(counter++))
                        : dir;
        if (ownsDir_) fs::remove_all(dir_);
        fs::create_directories(dir_);
        start(std::move(extraArgs));
    }
    ~ServerProcess() {
        stop();
        if (ownsDir_) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts it again (after stop) with these arguments, in the same folder.
    bool start(std::vector<std::string> extraArgs) {
        stop();
        const auto portFile = dir_ / "port";
        std::filesystem::remove(portFile);
        std::vector<std::string> args = {LP_SERVER_BINARY, "--port", "0", "--port-file", portFile.string()};
        bool hasDb = false;
        for (const auto& a : extraArgs) hasDb = hasDb || a == "--db";
        if (!hasDb) {
            args.push_back("--db");
            args.push_back("sqlite:" + (dir_ / "server.sqlite").string());
        }
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        pid_ = spawn(args, dir_ / "stdout.log", dir_ / "stderr.log", dir_);
        port_ = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(portFile);
            int p = 0;
            if (in >> p && p > 0) {
                port_ = p;
                return true;
            }
            if (auto code = waitFor(pid_, std::chrono::milliseconds(5))) {
                exitCode_ = *code;
                pid_ = -1;
                return false;
            }
        }
        return false;
    }

    // Sends SIGTERM and waits (SIGKILL after 10 s); the exit code, -1 when it was not running.
    int stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        auto code = waitFor(pid_, std::chrono::seconds(10));
        if (!code) {
            ::kill(pid_, SIGKILL);
            code = waitFor(pid_);
        }
        pid_ = -1;
        port_ = 0;
        exitCode_ = *code;
        return *code;
    }

    // True while the child runs and has written its port.
    bool running() const { return pid_ > 0 && port_ > 0 && ::kill(pid_, 0) == 0; }
    pid_t pid() const { return pid_; }
    int port() const { return port_; }
    std::string host() const { return "127.0.0.1"; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& dir() const { return dir_; }
    int exitCode() const { return exitCode_; }
    // What it wrote to standard output (the access log) and to standard error.
    std::string output() const { return read(dir_ / "stdout.log"); }
    std::string errors() const { return read(dir_ / "stderr.log"); }

private:
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::filesystem::path dir_;
    bool ownsDir_ = true;
    pid_t pid_ = -1;
    int port_ = 0;
    int exitCode_ = -1;
};

// The --clock-offset that puts the server's clock (UTC+7) at half past `hour` today.
// The game's evening event follows the server's hour, so a test that does not test
// the event pins the hour away from it rather than depending on when it runs.
inline long clockOffsetForServerHour(int hour) {
    const long now = static_cast<long>(std::time(nullptr)) + 7 * 3600;
    return (now - now % 86400) + hour * 3600 + 1800 - now;
}

// Server arguments of a test whose server hour does not matter: mid-morning in UTC+7.
inline std::vector<std::string> withQuietServerHour(std::vector<std::string> args) {
    constexpr int kQuietHour = 10;  // far from the evening event in every device zone the tests use
    args.push_back("--clock-offset");
    args.push_back(std::to_string(clockOffsetForServerHour(kQuietHour)));
    return args;
}

}  // namespace lptest
