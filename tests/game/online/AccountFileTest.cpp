/*
 * Writes and reads account files in a real folder and checks both the returned account and what is
 * left on disk. The fixture gives each test an empty folder, and accountFile(dir) names the file
 * that writeAccount and readAccount share. The error text is a second result: no account with an
 * empty error means no file, while no account with an error means the file was refused.
 */
#include "game/online/AccountFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace game::online;

class AccountFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("lp-account-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next read.
    void writeRaw(const std::string& text) { std::ofstream(accountFile(dir)) << text; }
    fs::path dir;
    const Account sample{"http://127.0.0.1:8480", "acc-1", "Penyanyi", std::string(64, 'a')};
};

TEST_F(AccountFileTest, WrittenForTheUserOnlyAndReadBack) {
    const mode_t old = ::umask(0);  // even a permissive umask leaves the file private
    std::string error;
    // The result is held until the umask is restored, because a failing ASSERT returns at once and
    // would leave umask 0 for later tests.
    const bool written = writeAccount(accountFile(dir), sample, error);
    ::umask(old);
    ASSERT_TRUE(written) << error;
    struct stat st {};
    ASSERT_EQ(::stat(accountFile(dir).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(accountFile(dir).string() + ".tmp"));

    const auto back = readAccount(accountFile(dir), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->server, sample.server);
    EXPECT_EQ(back->accountId, sample.accountId);
    EXPECT_EQ(back->displayName, sample.displayName);
    EXPECT_EQ(back->token, sample.token);
}

TEST_F(AccountFileTest, AFileThatIsNotAnAccountIsNoneAndItsErrorHidesTheToken) {
    std::string error;
    EXPECT_FALSE(readAccount(accountFile(dir), error));  // absent
    EXPECT_TRUE(error.empty());
    const std::string token(64, 'b');
    // The last entry has all 64 characters, so its length cannot be the reason for the refusal,
    // only the closing "g".
    const std::string bad[] = {
        "not json",
        "[1, 2]",
        R"({"server": "http://h", "accountId": "a", "token": "short"})",
        R"({"server": "http://h", "accountId": "", "token": ")" + token + "\"}",
        R"({"accountId": "a", "token": ")" + token + "\"}",
        R"({"server": "http://h", "accountId": "a", "token": ")" + std::string(63, 'b') + "g\"}",
    };
    for (const std::string& text : bad) {
        writeRaw(text);
        error.clear();
        EXPECT_FALSE(readAccount(accountFile(dir), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(error.find(token), std::string::npos);
    }
}

TEST_F(AccountFileTest, AFailedWriteKeepsTheOldAccount) {
    std::string error;
    ASSERT_TRUE(writeAccount(accountFile(dir), sample, error));
    // The temporary name is taken by a folder: the write fails before touching the file.
    fs::create_directories(accountFile(dir).string() + ".tmp/x");
    Account other = sample;
    other.displayName = "Lain";
    EXPECT_FALSE(writeAccount(accountFile(dir), other, error));
    EXPECT_FALSE(error.empty());
    auto back = readAccount(accountFile(dir), error);
    // The failed write left its text in error, so only the returned account is checked here.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->displayName, "Penyanyi");
}

}  // namespace
