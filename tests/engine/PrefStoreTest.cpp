/*
 * Drives the preference store through real files: values are set in memory, written by flush and
 * read back by opening the file again. Stores are closed by leaving a scope or by reset, and
 * closing doesn't flush, so what a second open finds is just what was flushed. The later tests put
 * the file in trouble and check which way the store goes: move a damaged file aside, read a sound
 * one it can't write, restore a backup, or carry on in memory. They share a rule that a failed
 * flush keeps its changes pending, and that the old bytes are kept.
 */
#include "engine/PrefStore.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <unistd.h>

#include <barrier>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "engine/Clock.h"
#include "engine/StoreBackup.h"
#include "TmpfsMount.h"
#include "LogCapture.h"

namespace fs = std::filesystem;

namespace {

using lptest::LogCapture;

// Gives each test an empty folder of its own and the path of a store in it that doesn't exist yet.
// The static helpers work on any path, because some tests place their store on another disk or in
// a subfolder.
class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running side by side out of each other's files.
        // Process ids are reused, so SetUp still clears whatever an earlier run left under the
        // same name.
        dir_ = fs::temp_directory_path() / ("lp-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override {
        // The read-only test takes write permission from "ro", and without it the files inside
        // couldn't be deleted. In the other tests that folder doesn't exist, so the error is
        // collected and ignored.
        std::error_code ec;
        fs::permissions(dir_ / "ro", fs::perms::owner_all, ec);
        fs::remove_all(dir_);
    }

    // Every file of a folder, by name.
    static std::set<std::string> namesIn(const fs::path& folder) {
        std::set<std::string> names;
        for (auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }
    // A store with progress in it, closed as the game leaves it.
    static void writeProgress(const fs::path& file) {
        // The flush is what puts the values on disk, and the store closes when the function
        // returns. A failed ASSERT only leaves this helper, not the test that called it.
        auto s = eng::PrefStore::open(file);
        s->setString("LintParDataGold", "123456");
        s->setInt("LintParDataStageID", 2);
        ASSERT_TRUE(s->flush());
    }

    // Files next to the store whose name starts with "prefs.db.corrupt-".
    std::vector<fs::path> movedAside() const {
        // SQLite may keep "-wal" and "-shm" files beside a database. They are left out so that one
        // store moved aside counts as one, whatever came along with it.
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0 &&
                e.path().filename().string().find("-wal") == std::string::npos &&
                e.path().filename().string().find("-shm") == std::string::npos)
                found.push_back(e.path());
        return found;
    }

    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the caller opens it. Any former content is replaced.
    static void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    static std::string readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Uses SQLite directly, so a test can build a database that the store itself would never
    // create.
    static void execRaw(const fs::path& p, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    fs::path dir_, file_;
};

TEST_F(PrefStoreTest, ValuesSurviveReopenWithTheirType) {
    // The length is given because the constructor would otherwise stop at the zero byte and keep
    // only "a".
    const std::string binary("a\0b", 3);
    {
        auto s = eng::PrefStore::open(file_);
        EXPECT_TRUE(s->lastOpenProblem().empty());
        EXPECT_TRUE(s->isPersistent());
        s->setInt("LintParDataCharID", 3);
        s->setInt("min", std::numeric_limits<std::int32_t>::min());
        s->setInt("max", std::numeric_limits<std::int32_t>::max());
        s->setString("LintParDataGold", "9223372036854775807");
        s->setString("empty", "");
        s->setString("utf8", "Penonton senang \xF0\x9F\x8E\xB6");
        s->setString("binary", binary);
        s->setString("retyped", "text first");
        s->setInt("retyped", 7);  // the last write decides the type
        EXPECT_TRUE(s->flush());
        EXPECT_EQ(s->dirtyCount(), 0u);
    }
    // The first store is closed by now, so these values come from the file and not from memory.
    auto s = eng::PrefStore::open(file_);
    EXPECT_EQ(s->getInt("LintParDataCharID"), 3);
    EXPECT_EQ(s->getInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s->getInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(s->getString("LintParDataGold"), "9223372036854775807");
    EXPECT_TRUE(s->hasKey("empty"));
    EXPECT_EQ(s->getString("empty", "absent"), "");
    EXPECT_EQ(s->getString("utf8"), "Penonton senang \xF0\x9F\x8E\xB6");
    EXPECT_EQ(s->getString("binary"), binary);
    EXPECT_EQ(s->getInt("retyped"), 7);
    // Keys are case-sensitive; absent keys and the other type read as the default.
    EXPECT_FALSE(s->hasKey("lintpardatacharid"));
    EXPECT_EQ(s->getInt("nothing"), 0);
    EXPECT_EQ(s->getInt("nothing", -5), -5);
    EXPECT_EQ(s->getString("nothing"), "");
    // The text is all digits, yet it isn't converted: a value is only returned by the getter of
    // its own type.
    EXPECT_EQ(s->getInt("LintParDataGold", -1), -1);
    EXPECT_EQ(s->getString("LintParDataCharID", "x"), "x");
}

TEST_F(PrefStoreTest, DeletionsArePersistedOnlyByFlush) {
    {
        auto s = eng::PrefStore::open(file_);
        s->setInt("a", 1);
        s->setInt("b", 2);
        s->setString("c", "3");
        ASSERT_TRUE(s->flush());
        s->deleteKey("b");
        EXPECT_FALSE(s->hasKey("b"));
        EXPECT_EQ(s->dirtyCount(), 1u);
    }  // dropped without flush: the deletion is lost
    {
        auto s = eng::PrefStore::open(file_);
        EXPECT_EQ(s->getInt("b"), 2);
        s->deleteKey("b");
        s->deleteKey("never-there");  // nothing to do
        // Only the deletion of "b" counts, since removing an absent key changes nothing.
        EXPECT_EQ(s->dirtyCount(), 1u);
        ASSERT_TRUE(s->flush());
    }
    {
        auto s = eng::PrefStore::open(file_);
        EXPECT_FALSE(s->hasKey("b"));
        EXPECT_TRUE(s->hasKey("a"));
        // The flush has to clear the old rows before it writes the new ones. The other way round,
        // "d" would go with them.
        s->deleteAll();
        s->setInt("d", 4);  // written after the delete-all, kept
        EXPECT_FALSE(s->hasKey("a"));
        ASSERT_TRUE(s->flush());
    }
    auto s = eng::PrefStore::open(file_);
    EXPECT_FALSE(s->hasKey("a"));
    EXPECT_FALSE(s->hasKey("c"));
    EXPECT_EQ(s->getInt("d"), 4);
}

TEST_F(PrefStoreTest, AbandonForgetsEverythingSinceTheLastFlush) {
    auto s = eng::PrefStore::open(file_);
    s->setString("LintParDataGold", "100");
    s->setInt("LintParDataStageID", 1);
    ASSERT_TRUE(s->flush());
    // One change of each kind is pending: a new value, a deletion and a new key. Abandoning has to
    // undo all three in memory, bringing the deleted key back, without touching the file.
    s->setString("LintParDataGold", "250");
    s->deleteKey("LintParDataStageID");
    s->setInt("new", 9);
    s->abandon();
    EXPECT_EQ(s->dirtyCount(), 0u);
    EXPECT_EQ(s->getString("LintParDataGold"), "100");
    EXPECT_EQ(s->getInt("LintParDataStageID"), 1);
    EXPECT_FALSE(s->hasKey("new"));
    // Closes the store, so the second half sees what is on disk and not the values abandon
    // restored in memory.
    s.reset();

    auto again = eng::PrefStore::open(file_);
    EXPECT_EQ(again->getString("LintParDataGold"), "100");
    EXPECT_EQ(again->getInt("LintParDataStageID"), 1);
    EXPECT_FALSE(again->hasKey("new"));
}

TEST_F(PrefStoreTest, OneTransactionPerFlushAndNoneWithoutChanges) {
    auto s = eng::PrefStore::open(file_);
    for (int i = 0; i < 50; ++i) s->setInt("k" + std::to_string(i), i);
    ASSERT_TRUE(s->flush());
    // Taken as a base because opening a new store may commit as well. Only the difference from
    // here on matters.
    const std::uint64_t afterFirst = s->commitCount();

    for (int i = 0; i < 50; ++i) s->setString("k" + std::to_string(i), "v" + std::to_string(i));
    for (int i = 0; i < 10; ++i) s->deleteKey("k" + std::to_string(i));
    // Keys count once however often they change: k0 to k9 were set and then deleted, which makes
    // 40 writes and 10 deletions, not 60 changes.
    EXPECT_EQ(s->dirtyCount(), 50u);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(s->commitCount(), afterFirst + 1);  // 40 upserts and 10 deletions, one commit

    EXPECT_TRUE(s->flush());     // nothing pending
    s->setString("k20", "v20");  // the value it already has
    // Setting an equal value leaves the key clean, so the next flush has nothing to commit.
    EXPECT_EQ(s->dirtyCount(), 0u);
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(s->commitCount(), afterFirst + 1);
}

TEST_F(PrefStoreTest, FailedFlushKeepsChangesForTheNext) {
    LogCapture log;
    auto s = eng::PrefStore::open(file_);
    s->setString("LintParDataGold", "500");
    // Drops the gold value set just before, which was never written. That leaves the delete-all
    // and the key set after it, the two changes counted below.
    s->deleteAll();
    s->setInt("LintParDataCharID", 2);

    // Another connection holds the write lock, as a stuck writer or a full disk would block us.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write, and
    // the flush would get through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(s->dirtyCount(), 2u);  // the key and the pending delete-all
    EXPECT_NE(log.text().find("error: Preference store"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("kept for the next flush"), std::string::npos) << log.text();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Nothing is set again in between, so this success shows that the failed flush lost neither
    // change.
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(s->dirtyCount(), 0u);
    s.reset();
    auto again = eng::PrefStore::open(file_);
    EXPECT_EQ(again->getInt("LintParDataCharID"), 2);
    EXPECT_FALSE(again->hasKey("LintParDataGold"));
}

TEST_F(PrefStoreTest, GarbageFileIsMovedAsideAndTheGameStartsEmpty) {
    const std::string garbage = "this is not a database at all, just bytes \x01\x02\x03 and more bytes";
    // The text lacks the header every SQLite file starts with, so SQLite itself refuses it as not
    // a database.
    writeBytes(file_, garbage);
    LogCapture log;
    auto s = eng::PrefStore::open(file_);

    EXPECT_TRUE(s->isPersistent());
    EXPECT_FALSE(s->hasKey("LintParDataGold"));
    // The file is renamed, not deleted, and both the problem text and the log must name its new
    // place so that a player can find it.
    auto moved = movedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(readBytes(moved[0]), garbage);  // kept, byte for byte
    EXPECT_NE(s->lastOpenProblem().find("not a database"), std::string::npos) << s->lastOpenProblem();
    EXPECT_NE(s->lastOpenProblem().find(moved[0].string()), std::string::npos) << s->lastOpenProblem();
    EXPECT_NE(log.text().find("warning: Preference store " + file_.string()), std::string::npos) << log.text();
    EXPECT_NE(log.text().find(moved[0].string()), std::string::npos) << log.text();

    // The fresh store is a working file.
    s->setInt("LintParLangID", 1);
    ASSERT_TRUE(s->flush());
    s.reset();
    auto again = eng::PrefStore::open(file_);
    // A clean second open shows that the replacement is a complete store and isn't moved aside in
    // its turn.
    EXPECT_TRUE(again->lastOpenProblem().empty());
    EXPECT_EQ(again->getInt("LintParLangID"), 1);
}

TEST_F(PrefStoreTest, DamagedOrForeignDatabasesAreMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* problem;
    };
    // The three files fail at different depths. The first is a sound database without the table,
    // the second has a table called prefs but other columns, so the name alone isn't enough, and
    // the third has the right schema but broken content.
    const Case cases[] = {
        {"other tables", [](const fs::path& p) { execRaw(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
         "wrong schema"},
        {"other columns", [](const fs::path& p) { execRaw(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"); },
         "wrong schema"},
        {"damaged pages",
         [](const fs::path& p) {
             {
                 // About 80,000 bytes of values make the file far longer than the three pages
                 // needed below. The inner scope closes the store before its file is read and
                 // overwritten.
                 auto s = eng::PrefStore::open(p);
                 for (int i = 0; i < 400; ++i) s->setString("key" + std::to_string(i), std::string(200, 'x'));
                 s->flush();
             }
             std::string bytes = readBytes(p);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites the second and third block of 4096 bytes and leaves the first as it was,
             // so the file still begins like a SQLite database and the damage lies further in.
             for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
             writeBytes(p, bytes);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder for each case. Otherwise files moved aside earlier would add up and
        // the count of one would fail.
        for (auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        c.make(file_);
        auto s = eng::PrefStore::open(file_);
        EXPECT_FALSE(s->lastOpenProblem().empty());
        EXPECT_NE(s->lastOpenProblem().find(c.problem), std::string::npos) << s->lastOpenProblem();
        EXPECT_EQ(movedAside().size(), 1u);
        // Nothing is salvaged from the damaged file: "key1" was written to it in the last case,
        // but the new store starts empty.
        EXPECT_FALSE(s->hasKey("key1"));
        s->setInt("fresh", 1);
        EXPECT_TRUE(s->flush());
    }
}

TEST_F(PrefStoreTest, AFolderInPlaceOfTheFileLeavesAMemoryOnlyStore) {
    // The subfolder makes the obstacle a folder with something in it, so the test can tell
    // afterwards that it was neither emptied nor moved.
    fs::create_directories(file_ / "inside");
    LogCapture log;
    auto s = eng::PrefStore::open(file_);
    EXPECT_FALSE(s->isPersistent());
    EXPECT_NE(s->lastOpenProblem().find("folder"), std::string::npos) << s->lastOpenProblem();
    EXPECT_NE(log.text().find("error: Preference store"), std::string::npos) << log.text();
    EXPECT_TRUE(fs::is_directory(file_ / "inside"));  // left alone
    EXPECT_TRUE(movedAside().empty());

    s->setInt("LintParLangID", 1);
    EXPECT_EQ(s->getInt("LintParLangID"), 1);  // the game plays on
    // With no file behind the store every flush fails, yet the value stays readable and pending.
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(s->dirtyCount(), 1u);
}

TEST_F(PrefStoreTest, MissingFoldersAreCreated) {
    // Neither "a" nor "b" exists, so opening has to create two levels of folders before the file.
    const fs::path nested = dir_ / "a" / "b" / "prefs.db";
    {
        auto s = eng::PrefStore::open(nested);
        EXPECT_TRUE(s->lastOpenProblem().empty()) << s->lastOpenProblem();
        s->setInt("x", 1);
        ASSERT_TRUE(s->flush());
    }
    EXPECT_EQ(eng::PrefStore::open(nested)->getInt("x"), 1);
}

// What the player must never lose: a file that is fine but cannot be written
// stays where it is, and its progress is played read-only.
TEST_F(PrefStoreTest, AReadOnlyFolderKeepsTheFileAndItsProgressIsRead) {
    const fs::path folder = dir_ / "ro";
    std::optional<lptest::TmpfsMount> disk;
    if (geteuid() == 0) {  // root writes through permissions: a tmpfs remounted read-only stands in
        disk.emplace(folder, 1 << 20);
        if (!disk->ok()) GTEST_SKIP() << disk->whyNot();
    }
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.db";
    writeProgress(file);
    // Content and file names are noted before writing is blocked. Comparing both at the end shows
    // that a read-only open neither alters the store nor leaves side files next to it.
    const std::string bytes = readBytes(file);
    const auto names = namesIn(folder);
    // Read and execute without write let the owner list the folder and open its files, but not
    // create, rename or delete any.
    if (disk) ASSERT_TRUE(disk->remount(true));
    else fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

    LogCapture log;
    auto s = eng::PrefStore::open(file);
    EXPECT_TRUE(s->isPersistent());
    EXPECT_TRUE(s->isReadOnly());
    EXPECT_EQ(s->getString("LintParDataGold"), "123456");
    EXPECT_EQ(s->getInt("LintParDataStageID"), 2);
    EXPECT_EQ(s->saveProblem(), eng::PrefStore::SaveProblem::ReadOnly) << s->lastOpenProblem();
    EXPECT_NE(s->lastOpenProblem().find("read-only"), std::string::npos) << s->lastOpenProblem();
    // A change is still accepted in memory. Only the flush reports that it can't be saved, and it
    // keeps the change pending.
    s->setString("LintParDataGold", "999");
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(s->dirtyCount(), 1u);
    s.reset();
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_EQ(namesIn(folder), names);
}

TEST_F(PrefStoreTest, AFullDiskKeepsTheFileAndItsProgressIsRead) {
    const fs::path folder = dir_ / "full";
    lptest::TmpfsMount disk(folder, 256 * 1024);
    if (!disk.ok()) GTEST_SKIP() << "no small disk to fill: " << disk.whyNot();
    const fs::path file = folder / "prefs.db";
    // The progress has to be written before fill() uses up the space, or there would be nothing to
    // read back.
    writeProgress(file);
    const std::string bytes = readBytes(file);
    const fs::path filler = disk.fill();

    {
        LogCapture log;
        auto s = eng::PrefStore::open(file);
        EXPECT_TRUE(s->isReadOnly()) << s->lastOpenProblem();
        EXPECT_EQ(s->getString("LintParDataGold"), "123456");
        // A full disk is told apart from a read-only one, though both leave the store readable and
        // unwritable.
        EXPECT_EQ(s->saveProblem(), eng::PrefStore::SaveProblem::DiskFull) << s->lastOpenProblem();
        s->setInt("LintParLangID", 1);
        EXPECT_FALSE(s->flush());
    }
    EXPECT_EQ(readBytes(file), bytes);
    for (const auto& name : namesIn(folder)) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;

    fs::remove(filler);  // space again: the same file opens for writing, nothing lost
    auto s = eng::PrefStore::open(file);
    EXPECT_TRUE(s->lastOpenProblem().empty()) << s->lastOpenProblem();
    EXPECT_EQ(s->getString("LintParDataGold"), "123456");
    s->setString("LintParDataGold", "123457");
    EXPECT_TRUE(s->flush());
}

// Two first starts at once: the second finds the table the first just made.
TEST_F(PrefStoreTest, TwoFirstStartsAtOnceShareOneNewStore) {
    // Whether the two opens collide depends on thread timing, so the race is run many times, each
    // on a new file name so that both threads find no store yet.
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path file = dir_ / ("first-" + std::to_string(round) + ".db");
        // Holds each thread until the other has arrived, so the two opens start as close together
        // as possible.
        std::barrier together(2);
        std::unique_ptr<eng::PrefStore> a, b;
        std::thread ta([&] {
            together.arrive_and_wait();
            a = eng::PrefStore::open(file);
        });
        std::thread tb([&] {
            together.arrive_and_wait();
            b = eng::PrefStore::open(file);
        });
        // The threads write a and b through references, so both must be joined before the pointers
        // are read.
        ta.join();
        tb.join();
        ASSERT_EQ(a->lastOpenProblem(), "");
        ASSERT_EQ(b->lastOpenProblem(), "");
        a->setInt("a", 1);
        ASSERT_TRUE(a->flush());
        // The second store was opened before "a" was written and doesn't know of it. Its flush
        // must therefore write just its own changes, since replacing the whole table would wipe
        // the first store's key.
        b->setInt("b", 2);
        ASSERT_TRUE(b->flush());
        a.reset();
        b.reset();
        auto again = eng::PrefStore::open(file);
        EXPECT_EQ(again->getInt("a"), 1);
        EXPECT_EQ(again->getInt("b"), 2);
    }
    // Losing the race must not be mistaken for damage, which would move the other store's new file
    // aside.
    for (const auto& name : namesIn(dir_)) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}

TEST_F(PrefStoreTest, ADamagedStoreIsRestoredFromTheNewestBackupThatPassesItsCheck) {
    const eng::StoreBackups backups(dir_ / "backups");
    // Starts at 10:00 and moves on 600 seconds before each backup, so 100, 200 and 300 are saved
    // at 10:10, 10:20 and 10:30.
    std::int64_t ticks = *eng::Clock::parseIso("2026-03-05T10:00:00");
    std::string error;
    for (const char* gold : {"100", "200", "300"}) {
        {
            auto s = eng::PrefStore::open(file_);
            s->setString("LintParDataGold", gold);
            ASSERT_TRUE(s->flush());
        }
        ticks += 600 * eng::Clock::kTicksPerSecond;
        ASSERT_TRUE(backups.make(file_, ticks, error)) << error;
    }
    auto list = backups.list();
    ASSERT_EQ(list.size(), 3u);
    std::string page = readBytes(list[0].file);  // the newest copy (300) is damaged too
    // XOR with a non-zero value changes each byte it touches. Byte 0 is among them, which is part
    // of the SQLite header, so this copy can't pass as a database.
    for (std::size_t i = 0; i < page.size(); i += 97) page[i] = static_cast<char>(page[i] ^ 0x5a);
    writeBytes(list[0].file, page);
    writeBytes(file_, "damaged beyond repair, not a database at all");
    // Side files left by the former store would otherwise lie next to the damaged file and could
    // be taken for part of it.
    for (const char* side : {"-wal", "-shm"}) fs::remove(file_.string() + side);

    LogCapture log;
    auto s = eng::PrefStore::open(file_, dir_ / "backups");
    EXPECT_EQ(s->getString("LintParDataGold"), "200");
    // The list runs from newest to oldest. Entry 0 is damaged, so the search has to go on to entry
    // 1, made at 10:20 with 200 in it.
    EXPECT_EQ(s->restoredFrom(), list[1].when());
    EXPECT_EQ(s->restoredFrom(), "2026-03-05 10:20:00");
    // Only the main file is moved aside. The unusable backup stays in its folder and is just named
    // in the log.
    EXPECT_EQ(movedAside().size(), 1u);
    EXPECT_EQ(s->movedAsideTo(), movedAside().at(0));
    EXPECT_NE(s->lastOpenProblem().find("restored from the backup of 2026-03-05 10:20:00"), std::string::npos)
        << s->lastOpenProblem();
    EXPECT_NE(log.text().find(list[0].file.filename().string() + " cannot be used"), std::string::npos) << log.text();
    s->setString("LintParDataGold", "250");
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(backups.list().size(), 3u);  // restoring uses a copy, the backups stay
}

}  // namespace
