// The save-code commands of the real binary: a save played in one data folder,
// exported and imported into a fresh one by a binary that cannot start the
// game (no assets), is the same store key by key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "engine/PrefStore.h"
#include "game/persistence/SaveCodeValues.h"

namespace {

namespace fs = std::filesystem;

// The code starts at -1, so an outcome that was never filled in cannot pass for the 0 of a run
// that worked.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

class SaveCodeCommands : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("lp-savecodecmd-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // After a failure the folder stays, with the stores and the captured output in it.
        if (!HasFailure()) fs::remove_all(dir);
    }
    Outcome run(std::vector<std::string> args) {
        // A number per run keeps the output of earlier runs from being overwritten. Both files are
        // read only after waitFor has returned, when the child can write no more.
        const std::string n = std::to_string(++runs_);
        args.insert(args.begin(), LP_GAME_BINARY);
        const fs::path out = dir / ("out-" + n), err = dir / ("err-" + n);
        Outcome r;
        r.exitCode = lptest::waitFor(lptest::spawn(args, out, err));
        r.out = lptest::readFile(out);
        r.err = lptest::readFile(err);
        return r;
    }
    // The binary with no game data: only the commands that need none can work.
    Outcome command(const fs::path& data, std::vector<std::string> extra) {
        // Nothing creates the no-assets folder, so a command that needed game data would fail
        // here.
        std::vector<std::string> args{"--assets", (dir / "no-assets").string(), "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    int runs_ = 0;
};

TEST_F(SaveCodeCommands, AnExportedSaveImportedOnAFreshDataFolderGivesTheSameStoreKeyByKey) {
    const fs::path played = dir / "played", fresh = dir / "fresh";
    std::ofstream(dir / "play.lps") << "store LintParDataRes \"12\"\nwait 8\n";
    const Outcome play = run({"--seed", "3", "--fps", "10", "--clock", "2026-03-05T10:00:00", "--data-dir",
                              played.string(), "--script", (dir / "play.lps").string()});
    ASSERT_EQ(play.exitCode, 0) << play.err;

    // The export is tried on the fresh folder before the import fills it; later there would be a
    // save to find.
    const Outcome none = command(fresh, {"--export-save", (dir / "nothing.txt").string()});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("There is no saved game"), std::string::npos) << none.err;

    const fs::path file = dir / "save.txt";
    const Outcome exported = command(played, {"--export-save", file.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.out.find("Exported "), std::string::npos) << exported.out;
    // A dash sends the code to standard output. Comparing it whole with the file means that a
    // status line like the "Exported " above would break the match.
    const Outcome toStdout = command(played, {"--export-save", "-"});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, lptest::readFile(file)) << "standard output carries the code alone";

    const Outcome imported = command(fresh, {"--import-save", file.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.out.find("Imported "), std::string::npos) << imported.out;

    const auto want = game::persistence::storeEntries(*eng::PrefStore::open(played / "preferences.sqlite"));
    const auto got = game::persistence::storeEntries(*eng::PrefStore::open(fresh / "preferences.sqlite"));
    // Two empty stores would also be equal, so the played one must hold more than ten entries.
    ASSERT_GT(want.size(), 10u);
    // The loop indexes got by the size of want, so a difference in size has to end the test first.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << want[i].key;
}

}  // namespace
