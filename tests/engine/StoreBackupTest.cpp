// Backups of the store: a consistent copy of what the store committed, and the
// rotation that keeps the last five and the newest of each day for a week.
#include "engine/StoreBackup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/Clock.h"
#include "engine/PrefStore.h"

namespace {

namespace fs = std::filesystem;

class StoreBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lp-backups-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_ = dir_ / "preferences.sqlite";
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::int64_t at(const char* iso) { return *eng::Clock::parseIso(iso); }

    fs::path dir_, store_;
};

// The store is open and its last commits are still only in its write-ahead log:
// a file copy would miss them, the backup holds them.
TEST_F(StoreBackupTest, ACopyHoldsEverythingTheOpenStoreCommitted) {
    auto s = eng::PrefStore::open(store_);
    s->setString("LintParDataGold", "100");
    ASSERT_TRUE(s->flush());
    s->setString("LintParDataGold", "4242");
    ASSERT_TRUE(s->flush());

    const eng::StoreBackups backups(dir_ / "backups");
    std::string error;
    auto made = backups.make(store_, at("2026-03-05T10:00:00.700"), error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(made->file.filename(), "backup-000001-20260305-100000.sqlite");
    EXPECT_EQ(made->when(), "2026-03-05 10:00:00");
    std::string problem;
    EXPECT_TRUE(eng::StoreBackups::check(made->file, problem)) << problem;
    EXPECT_EQ(eng::StoreBackups::readText(made->file, "LintParDataGold"), "4242");
    // A plain file: nothing beside it, and nothing half-written left in the folder.
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir_ / "backups")) names.insert(e.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{made->file.filename().string()});
}

TEST_F(StoreBackupTest, RotationKeepsTheLastFiveAndTheNewestOfEachDayForAWeek) {
    {
        auto s = eng::PrefStore::open(store_);
        s->setString("LintParDataGold", "1");
        ASSERT_TRUE(s->flush());
    }
    const eng::StoreBackups backups(dir_ / "backups");
    std::string error;
    // Ten days, three copies a day (09:00, 12:00, 18:00): 1 … 10 March.
    for (int day = 1; day <= 10; ++day)
        for (int hour : {9, 12, 18}) {
            const std::string iso = "2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T" +
                                    (hour < 10 ? "0" : "") + std::to_string(hour) + ":00:00";
            ASSERT_TRUE(backups.make(store_, at(iso.c_str()), error)) << error;
        }
    std::vector<std::string> kept;
    for (const auto& e : backups.list()) kept.push_back(e.when());
    const std::vector<std::string> expected = {
        "2026-03-10 18:00:00", "2026-03-10 12:00:00", "2026-03-10 09:00:00",  // the last five
        "2026-03-09 18:00:00", "2026-03-09 12:00:00", "2026-03-08 18:00:00",
        "2026-03-07 18:00:00", "2026-03-06 18:00:00",  // one a day for a week
        "2026-03-05 18:00:00", "2026-03-04 18:00:00",
    };
    EXPECT_EQ(kept, expected);
    // The numbers go on: a clock set back does not make an old copy the newest.
    auto made = backups.make(store_, at("2026-01-01T08:00:00"), error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(backups.list().front().file, made->file);
    EXPECT_EQ(made->sequence, 31u);
}

TEST_F(StoreBackupTest, OnlyWholeHealthyStoresPassTheCheck) {
    const eng::StoreBackups backups(dir_ / "backups");
    fs::create_directories(backups.folder());
    const fs::path junk = backups.folder() / "backup-000001-20260305-100000.sqlite";
    std::ofstream(junk, std::ios::binary) << "not a database";
    std::string problem;
    EXPECT_FALSE(eng::StoreBackups::check(junk, problem));
    EXPECT_FALSE(problem.empty());
    // Names that are not backups are not listed, and never removed.
    std::ofstream(backups.folder() / "notes.txt") << "mine";
    EXPECT_EQ(backups.list().size(), 1u);
    backups.prune(at("2026-03-05T10:00:00"));
    EXPECT_TRUE(fs::exists(backups.folder() / "notes.txt"));
}

}  // namespace
