// The saved game against a hostile machine: a second copy on the same data
// folder, saves that fail (a locked file, a full disk), backups made while
// playing, a damaged store brought back from one, and the backup commands.
#include <gtest/gtest.h>

#include <signal.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../engine/TmpfsMount.h"
#include "ChildProcess.h"
#include "../engine/LogCapture.h"
#include "../game/MainSceneGame.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/Clock.h"
#include "engine/PrefStore.h"
#include "engine/StoreBackup.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The names with text: and active: are what the driver's query takes, in the same form as the
// names a script prints. The notices are compared whole, so a change of their wording in the game
// has to be made here too.
constexpr const char* kNotice = "text:MainUI/UINotif";
constexpr const char* kNoticeShown = "active:MainUI/UINotif";
constexpr const char* kCannotSave = "Progres tidak bisa disimpan sekarang.";
constexpr const char* kDiskFull = "Memori penuh: progres tidak bisa disimpan. Kosongkan sedikit ruang ya.";
constexpr const char* kSavedAgain = "Progres tersimpan lagi.";

using lptest::readFile;

// Counts matches that do not overlap, since each search resumes behind the last match. The text
// looked for must not be empty: an empty match moves the position by nothing and the loop would
// not end.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

using lptest::LogCapture;

// As long as no process has been waited for, the code is -1, which no check here takes for a
// result.
struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

class StoreFaults : public ::testing::Test {
protected:
    fs::path dir, data;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("lp-storefaults-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The data folder is only named here, not created, so a test can start without one or
        // mount a small disk in its place.
        data = dir / "data";
    }
    void TearDown() override {
        // The game goes first, because its store lies in the folder that is removed next.
        game.reset();
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Each call writes a script file of its own, so the arguments of an earlier call stay valid
    // while a later one is prepared. Seed and clock are fixed to make the runs repeatable; a test
    // that plays later in time passes another clock.
    std::vector<std::string> gameArgs(const std::string& script, const char* clock = "2026-03-05T10:00:00") {
        const fs::path file = dir / ("script-" + std::to_string(++scripts_) + ".lps");
        std::ofstream(file) << script;
        return {LP_GAME_BINARY, "--seed",     "3",           "--fps",    "10",         "--clock",
                clock,          "--data-dir", data.string(), "--script", file.string()};
    }
    // Starts the binary; its output goes to out-N.txt and err-N.txt.
    pid_t launch(const std::vector<std::string>& args, int n) {
        const fs::path out = dir / ("out-" + std::to_string(n) + ".txt"),
                       err = dir / ("err-" + std::to_string(n) + ".txt");
        return lptest::spawn(args, out, err);
    }
    // Call this only once the process has ended, as the files may be incomplete before. The number
    // must be the one given to launch, since the file names are built from it.
    RunResult finish(int exitCode, int n) {
        RunResult r;
        r.exitCode = exitCode;
        r.out = readFile(dir / ("out-" + std::to_string(n) + ".txt"));
        r.err = readFile(dir / ("err-" + std::to_string(n) + ".txt"));
        return r;
    }
    RunResult run(const std::vector<std::string>& args) {
        const int n = ++runs_;
        return finish(lptest::waitFor(launch(args, n)), n);
    }
    // As run(), but a game still running after the time is stopped (exit code 128+SIGKILL).
    RunResult runAtMost(const std::vector<std::string>& args, std::chrono::seconds limit) {
        const int n = ++runs_;
        const pid_t pid = launch(args, n);
        // waitFor with a limit comes back empty when the time is up. The process is then killed
        // and waited for a second time, which collects it and yields 128 + 9 = 137.
        if (auto code = lptest::waitFor(pid, limit)) return finish(*code, n);
        ::kill(pid, SIGKILL);
        return finish(lptest::waitFor(pid), n);
    }

    // The real game in this process, on the data folder.
    app::HeadlessDriver startInProcess() {
        game = testgame::mainSceneGame(data);
        // A fatal assertion needs a function without a return value, so a failed start is only
        // recorded here and the driver is returned all the same.
        EXPECT_TRUE(game->start()) << game->lastError();
        return app::HeadlessDriver(*game, 10);
    }

    std::unique_ptr<app::GameApp> game;
    // Both counters are raised before use, so numbered runs begin at 1 and 0 stays free for a
    // process that a test launches by hand.
    int scripts_ = 0, runs_ = 0;
};

TEST_F(StoreFaults, ASecondCopyOnTheSameDataFolderIsRefused) {
    // Ten hours of script keep the first copy busy while the others try. It is launched directly,
    // because run() would wait for its end.
    const pid_t first = launch(gameArgs("wait 10h\n"), 0);
    ASSERT_GT(first, 0);
    const fs::path lock = data / "lintarparuvel.lock";
    // Up to 3000 rounds of 10 ms, about 30 seconds, wait for the lock file to hold the process id.
    // Starting the second copy earlier would leave it open which of the two gets the folder.
    for (int i = 0; i < 3000 && readFile(lock) != std::to_string(first) + "\n"; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(readFile(lock), std::to_string(first) + "\n") << "the first copy never took the folder";

    // Headless and in a window (the dummy video driver): refused before anything starts.
    std::vector<std::string> windowed = {LP_GAME_BINARY, "--data-dir", data.string()};
    for (const auto& args : {gameArgs("frames 1\nprint frame\n"), windowed}) {
        // The windowed copy has no script that would end it, so if it were not refused it could
        // run on; the limit turns that into a failure.
        const RunResult second = runAtMost(args, 30s);
        EXPECT_EQ(second.exitCode, 3);
        EXPECT_NE(second.err.find("Another copy of Lintar Paruvel is already running on the data folder " +
                                  fs::weakly_canonical(data).string() + " (process " + std::to_string(first) +
                                  "); only one game at a time can use a data folder"),
                  std::string::npos)
            << second.err;
        // No printed frame means that the script of the refused copy never ran.
        EXPECT_EQ(second.out.find("frame="), std::string::npos) << second.out;
    }

    ::kill(first, SIGTERM);
    EXPECT_EQ(finish(lptest::waitFor(first), 0).exitCode, 128 + SIGTERM);
    // The first copy was ended by a signal, with 128 + 15 = 143 as its code, and the folder must
    // be free again even so.
    const RunResult after = run(gameArgs("frames 1\nprint frame\n"));
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_NE(after.out.find("frame=1"), std::string::npos);
}

// Another program holds the store's write lock: every clock save fails.
TEST_F(StoreFaults, SavingThatFailsIsShownUntilASaveWorksAndLoggedOnce) {
    auto driver = startInProcess();
    // A few seconds of normal play come first, and the log is captured only after them, so the
    // counts below start from a game that could save.
    driver.waitSeconds(3);
    LogCapture log;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(game->storePath().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN would take none until its first
    // write, and the game could go on saving.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    driver.waitSeconds(5);
    EXPECT_EQ(driver.query(kNoticeShown), "true");
    EXPECT_EQ(driver.query(kNotice), kCannotSave);
    EXPECT_EQ(count(log.text(), "changes not saved"), 1u) << log.text();
    EXPECT_EQ(count(log.text(), "flush failed"), 0u) << log.text();

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The wait is short on purpose: the notice that saving works again is itself hidden a few
    // seconds later, as the end of this test checks.
    driver.waitSeconds(1.5);
    EXPECT_EQ(driver.query(kNotice), kSavedAgain);
    EXPECT_EQ(count(log.text(), "saving works again"), 1u) << log.text();
    driver.waitSeconds(5);
    EXPECT_EQ(driver.query(kNoticeShown), "false");
    // Still one entry, so neither the recovery nor the saves after it logged the failure again.
    EXPECT_EQ(count(log.text(), "changes not saved"), 1u) << log.text();
}

TEST_F(StoreFaults, AFullDiskShowsTheNoticeAndProgressIsSavedOnceSpaceReturns) {
    // The small disk of 2 MiB is mounted over the data folder, so filling it touches nothing else.
    // Where such a mount is not possible the test is skipped.
    lptest::TmpfsMount disk(data, 2 * 1024 * 1024);
    if (!disk.ok()) GTEST_SKIP() << "no small disk to fill: " << disk.whyNot();
    auto driver = startInProcess();
    driver.waitSeconds(3);
    LogCapture log;
    const fs::path filler = disk.fill();
    const long long before = std::stoll(driver.query("gold"));
    driver.shake(20);  // gold earned while nothing can be saved
    driver.waitSeconds(8);
    const long long earned = std::stoll(driver.query("gold"));
    // Without new gold the last check would prove nothing, as the amount from before the disk was
    // full may have been saved already.
    ASSERT_GT(earned, before);
    EXPECT_EQ(driver.query(kNoticeShown), "true");
    EXPECT_EQ(driver.query(kNotice), kDiskFull);
    EXPECT_EQ(count(log.text(), "changes not saved"), 1u) << log.text();
    EXPECT_NE(log.text().find("full"), std::string::npos) << log.text();

    fs::remove(filler);
    driver.waitSeconds(1.5);
    EXPECT_EQ(driver.query(kNotice), kSavedAgain);
    EXPECT_EQ(count(log.text(), "saving works again"), 1u) << log.text();
    game->kill();  // nothing written at the end: what is on the disk was saved while playing
    // At least, not exactly: play went on after the amount was read, and more may have been earned
    // and saved since.
    EXPECT_GE(std::stoll(eng::PrefStore::open(game->storePath())->getString("LintParDataGold")), earned);
}

// A data folder that cannot be written: the saved game is played, and the player is told it is not saved.
TEST_F(StoreFaults, AReadOnlyDataFolderPlaysTheSavedGameAndSaysItCannotBeSaved) {
    lptest::TmpfsMount disk(data, 1024 * 1024);
    if (!disk.ok()) GTEST_SKIP() << "no folder to make read-only: " << disk.whyNot();
    {
        // The block closes the store before the remount, which Linux refuses as long as a file on
        // the disk is open for writing.
        auto s = eng::PrefStore::open(data / "preferences.sqlite");
        s->setString("LintParDataGold", "5000");
        s->setString("LintParDataOpening", "1");
        ASSERT_TRUE(s->flush());
    }
    ASSERT_TRUE(disk.remount(true));
    auto driver = startInProcess();
    driver.waitSeconds(2);
    EXPECT_GE(std::stoll(driver.query("gold")), 5000);  // the saved gold, not a fresh game
    EXPECT_EQ(driver.query(kNoticeShown), "true");
    EXPECT_EQ(driver.query(kNotice), "Folder data hanya bisa dibaca: progres tidak bisa disimpan.");
    game->quit();
    // The disk is made writable again so that the store can be opened in the usual way. It must
    // hold exactly 5000, whatever was earned during play.
    EXPECT_TRUE(disk.remount(false));
    EXPECT_EQ(eng::PrefStore::open(data / "preferences.sqlite")->getString("LintParDataGold"), "5000");
}

TEST_F(StoreFaults, BackupsAreMadeAtEveryStartAndEveryTenMinutesOfPlay) {
    // With a backup every ten minutes the next one would be due at 30, so the one at 10:25 can
    // only come from the restart.
    const RunResult r = run(gameArgs("wait 25m\nrestart\nframes 1\n"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> made;
    // Inserting at the front turns the order of the list round, so the oldest comes first. Sixteen
    // characters reach to the minute, as in "2026-03-05 10:00", which leaves the seconds out of
    // the comparison.
    for (const auto& e : eng::StoreBackups(data / "backups").list()) made.insert(made.begin(), e.when().substr(0, 16));
    // Start, 10 and 20 minutes of play, the start after the restart.
    EXPECT_EQ(made, (std::vector<std::string>{"2026-03-05 10:00", "2026-03-05 10:10", "2026-03-05 10:20",
                                              "2026-03-05 10:25"}));
}

TEST_F(StoreFaults, ADamagedStoreIsRestoredFromTheNewestGoodBackupAndThePlayerIsTold) {
    // A real run makes the store, so the backups below are copies of what the game itself writes.
    ASSERT_EQ(run(gameArgs("wait 1\nshake 10\nwait 5\n")).exitCode, 0);
    const fs::path store = data / "preferences.sqlite";
    const std::string gold = eng::StoreBackups::readText(store, "LintParDataGold").value_or("");
    ASSERT_FALSE(gold.empty());
    ASSERT_LT(std::stoll(gold), 1000) << "shown in plain digits";
    const eng::StoreBackups backups(data / "backups");
    std::string error;
    // The backup of 10:10 stays whole and the one of 10:20 is overwritten below, so the restore
    // has to pass over the newest and take the older one.
    ASSERT_TRUE(backups.make(store, *eng::Clock::parseIso("2026-03-05T10:10:00"), error)) << error;
    auto newest = backups.make(store, *eng::Clock::parseIso("2026-03-05T10:20:00"), error);
    ASSERT_TRUE(newest) << error;
    // Opening the file this way empties it first, so nothing of the database is left. The stream
    // is a temporary and is closed at the end of the statement, before the game starts.
    std::ofstream(newest->file, std::ios::binary) << "a backup damaged as well";
    std::ofstream(store, std::ios::binary) << "the saved game, damaged";

    const RunResult r =
        run(gameArgs("frames 2\nprint active:PopupUI/UIPopupYes text:PopupUI/UIPopupYes/txt_content\n"
                     "print store:LintParDataGold\n",
                     "2026-03-05T10:30:00"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("active:PopupUI/UIPopupYes=true"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("dipulihkan dari cadangan tanggal 2026-03-05 10:10:00: " + gold + " koin"), std::string::npos)
        << r.out;
    // 22 is the length of "store:LintParDataGold=", so the text begins at the digits, and stoll
    // stops at the line's end.
    const auto stored = r.out.substr(r.out.find("store:LintParDataGold=") + 22);
    EXPECT_GE(std::stoll(stored), std::stoll(gold));  // the backup's gold, and what the time away paid
    int setAside = 0;
    for (const auto& e : fs::directory_iterator(data)) {
        const std::string name = e.path().filename().string();
        // The damaged store may be put aside together with its -wal and -shm files. Those are left
        // out, so the count is one for each store.
        setAside += name.rfind("preferences.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                    name.find("-shm") == std::string::npos;
    }
    EXPECT_EQ(setAside, 1);
}

// Damages one table the game does not use, so SQLite's check fails while the
// rows of the store itself still read.
void damageBesideThePrefs(const fs::path& store) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    // The checkpoint and the change of journal mode bring everything into the main file, so that
    // no write-ahead log can hide the damage done to it. Forty rows of 3000 bytes are 120000
    // bytes, more than the largest SQLite page of 65536, so the table spreads beyond its root
    // page.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE; CREATE TABLE junk(b);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                           "INSERT INTO junk SELECT randomblob(3000) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                                 "WHERE name = 'junk'",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const long long root = sqlite3_column_int64(st, 0), pageSize = sqlite3_column_int64(st, 1);
    // The connection is closed before the file is changed, so SQLite neither holds an old copy of
    // the page nor writes over the damage.
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Opening for reading and writing keeps the rest of the file; opening for writing alone would
    // empty it.
    std::fstream f(store, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers its pages from 1, so page 5 with 4096 bytes a page starts at 4 * 4096 =
    // 16384.
    f.seekp((root - 1) * pageSize);
    // A page of 0xff bytes begins with a type that no b-tree page has, which is what the check
    // stumbles over.
    const std::string garbage(static_cast<std::size_t>(pageSize), '\xff');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

TEST_F(StoreFaults, ADamagedStoreWhoseSaveDocumentStillReadsKeepsItsProgress) {
    ASSERT_EQ(run(gameArgs("wait 1\nshake 10\nwait 5\n")).exitCode, 0);
    const fs::path store = data / "preferences.sqlite";
    const std::string gold = eng::StoreBackups::readText(store, "LintParDataGold").value_or("");
    ASSERT_GT(std::stoll(gold), 0);
    ASSERT_LT(std::stoll(gold), 1000) << "shown in plain digits";
    ASSERT_FALSE(eng::StoreBackups(data / "backups").list().empty()) << "the start's backup, older than the gold";
    damageBesideThePrefs(store);
    std::string problem;
    // Both halves of the fixture are checked: the file as a whole counts as damaged, and the gold
    // in it can still be read. If either failed, the run below would test something else.
    ASSERT_FALSE(eng::StoreBackups::check(store, problem)) << "the fixture must be damaged";
    ASSERT_EQ(eng::StoreBackups::readText(store, "LintParDataGold").value_or(""), gold);

    // Ten seconds after the first run's start is only a few after its end, so hardly any time away
    // is counted. The gold must match exactly here, while the test before only sets a lower limit.
    const RunResult r = run(gameArgs(
        "frames 2\nprint text:PopupUI/UIPopupYes/txt_content\nprint store:LintParDataGold\n", "2026-03-05T10:00:10"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Not the start's backup with its 0 gold: the document of the damaged file is newer.
    EXPECT_NE(r.out.find("berhasil diselamatkan: " + gold + " koin"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("store:LintParDataGold=" + gold + "\n"), std::string::npos) << r.out;
}

TEST_F(StoreFaults, BackupsAreListedAndRestoredWhenTheGameCannotStart) {
    const fs::path store = data / "preferences.sqlite";
    const eng::StoreBackups backups(data / "backups");
    std::string error;
    std::int64_t ticks = *eng::Clock::parseIso("2026-03-05T10:00:00");
    // The clock moves on by 600 seconds before each backup, so 100, 200 and 300 gold belong to
    // 10:10, 10:20 and 10:30. The inner block closes the store, flushed, before it is copied.
    for (const char* gold : {"100", "200", "300"}) {
        {
            auto s = eng::PrefStore::open(store);
            s->setString("LintParDataGold", gold);
            ASSERT_TRUE(s->flush());
        }
        ticks += 600 * eng::Clock::kTicksPerSecond;
        ASSERT_TRUE(backups.make(store, ticks, error)) << error;
    }
    const std::vector<std::string> noGame = {LP_GAME_BINARY, "--assets", (dir / "no-assets").string(), "--data-dir",
                                             data.string()};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = noGame;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    std::ofstream(dir / "one.lps") << "frames 1\n";
    // This run is the control: with the same arguments the game ends with 3, so the commands below
    // succeed without it.
    EXPECT_EQ(run(with({"--script", (dir / "one.lps").string()})).exitCode, 3) << "the game itself cannot start here";

    const RunResult list = run(with({"--list-backups"}));
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // The newest backup has number 1. Comparing the positions checks the order of the lines, which
    // finding them alone would not.
    const auto first = list.out.find("  1  2026-03-05 10:30:00  gold 300"),
               second = list.out.find("  2  2026-03-05 10:20:00  gold 200"),
               third = list.out.find("  3  2026-03-05 10:10:00  gold 100");
    EXPECT_NE(first, std::string::npos) << list.out;
    EXPECT_NE(second, std::string::npos) << list.out;
    EXPECT_NE(third, std::string::npos) << list.out;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);

    const RunResult restored = run(with({"--restore-backup", "2"}));
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_NE(restored.out.find("Restored backup 2 of 2026-03-05 10:20:00 (gold 200)"), std::string::npos)
        << restored.out;
    EXPECT_EQ(eng::PrefStore::open(store)->getString("LintParDataGold"), "200");
    int kept = 0;
    // The file put aside is recognised by its prefix and counted only if it reads back 300, the
    // gold from just before the restore.
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("preferences.sqlite.before-restore-", 0) == 0)
            kept += eng::StoreBackups::readText(e.path(), "LintParDataGold") == "300";
    EXPECT_EQ(kept, 1) << "the store it replaced is kept";

    // Three backups were made, so 4 is the first number without one, and the restore must not have
    // added to the list. The code is 2, different from the 3 of a game that cannot start.
    const RunResult none = run(with({"--restore-backup", "4"}));
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("There is no backup 4"), std::string::npos) << none.err;
}

}  // namespace
