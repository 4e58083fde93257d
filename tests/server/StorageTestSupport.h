#pragma once
// A fresh storage URL per test on either engine: a SQLite file in a temporary
// folder or a new database of the test run's PostgreSQL cluster.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "PgCluster.h"

namespace lptest {

enum class Engine { Sqlite, Postgres };

inline std::string engineName(const ::testing::TestParamInfo<Engine>& p) {
    return p.param == Engine::Sqlite ? "sqlite" : "postgresql";
}

// Makes a storage URL for the engine; empty with why set when it cannot. skip is set when
// PostgreSQL is not installed at all (anything else is a failure of the test).
inline std::string freshStorageUrl(Engine engine, const std::filesystem::path& dir, std::string& why,
                                   bool* skip = nullptr) {
    if (engine == Engine::Sqlite) {
        static std::atomic<int> n{0};
        std::filesystem::create_directories(dir);
        return "sqlite:" + (dir / ("storage-" + std::to_string(n++) + ".sqlite")).string();
    }
    auto& pg = PgCluster::instance();
    if (!pg.available()) {
        why = pg.why();
        if (skip) *skip = !pg.installed();
        return {};
    }
    const std::string url = pg.newDatabase();
    if (url.empty()) why = "CREATE DATABASE failed on the test cluster";
    return url;
}

// A fresh storage URL in a test, or the test skips (no PostgreSQL installed) or fails.
#define LP_FRESH_STORAGE_OR_RETURN(url, engine, dir)                \
    do {                                                            \
        std::string lpWhy;                                          \
        bool lpSkip = false;                                        \
        url = lptest::freshStorageUrl(engine, dir, lpWhy, &lpSkip); \
        if (url.empty()) {                                          \
            if (lpSkip) GTEST_SKIP() << lpWhy;                      \
            FAIL() << lpWhy;                                        \
        }                                                           \
    } while (0)

// A temporary folder named after the running test, removed after a passing test.
class TempDirTest {
public:
    TempDirTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (auto& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("lp-srv-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempDirTest() {
        if (!::testing::Test::HasFailure()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace lptest
