// Saved games in the storage on both engines: commits of one saved game from
// many threads at once keep the longest-played document and unique versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "Storage.h"
#include "StorageTestSupport.h"
#include "Tokens.h"

namespace {

class SaveStorage : public ::testing::TestWithParam<lptest::Engine> {};

TEST_P(SaveStorage, ConcurrentCommitsKeepTheLongestPlayedAndUniqueVersions) {
    lptest::TempDirTest temp;
    std::string url;
    LP_FRESH_STORAGE_OR_RETURN(url, GetParam(), temp.dir());
    auto storage = lsrv::openStorage(url, 8);
    const std::string id = lsrv::newAccountId();
    ASSERT_TRUE(storage->createAccount(id, "Budi", lsrv::sha256Hex(id), 1));
    constexpr int kThreads = 8, kEach = 6;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Played times interleave across threads; the largest is thread 0's last.
                lsrv::SaveCommit c{"main", std::nullopt, (kEach - i) * 1000 + t, "", "QUFB"};
                if (t == 0 && i == kEach - 1) c.playedTimeMs = 1'000'000;
                try {
                    storage->commitSave(id, c, 2);
                } catch (const lsrv::StorageError&) {
                    ++failures;
                }
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    const auto current = storage->save(id, "main");
    ASSERT_TRUE(current);
    EXPECT_EQ(current->playedTimeMs, 1'000'000);
    const auto versions = storage->saveVersions(id);
    // The last ten are kept, and the current one even when it is older.
    const int last = kThreads * kEach;
    EXPECT_EQ(std::count_if(versions.begin(), versions.end(), [&](const auto& v) { return v.version > last - 10; }),
              10);
    for (const auto& v : versions) EXPECT_TRUE(v.current || v.version > last - 10) << v.version;
    EXPECT_EQ(std::count_if(versions.begin(), versions.end(), [](const auto& v) { return v.current; }), 1);
    EXPECT_EQ(versions.back().version, kThreads * kEach) << "every commit took a version of its own";
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SaveStorage, ::testing::Values(lptest::Engine::Sqlite), lptest::engineName);
INSTANTIATE_TEST_SUITE_P(Postgres, SaveStorage, ::testing::Values(lptest::Engine::Postgres), lptest::engineName);

}  // namespace
