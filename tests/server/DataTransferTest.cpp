// The storage's export and import: every table travels, a copy exports to the
// same bytes on either engine, and a bad file or a used storage loads nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "DataTransfer.h"
#include "SqlEngine.h"
#include "Storage.h"
#include "StorageTestSupport.h"
#include "Tokens.h"

namespace {

// A storage with rows in every table, the way the server fills them.
void fillEveryTable(lsrv::Storage& s) {
    // Each account's token hash is made from its own id, so a test can look the account up with
    // sha256Hex("acc-1").
    const std::string a = "acc-1", b = "acc-2";
    ASSERT_TRUE(s.createAccount(a, "Budi", lsrv::sha256Hex(a), 100));
    // The quotes and the letter outside ASCII here, and the line break in the second save, show
    // that text survives being written to the file and read back.
    ASSERT_TRUE(s.createAccount(b, "Sari \"S\" ñ", lsrv::sha256Hex(b), 101));
    ASSERT_TRUE(s.setRole(a, lsrv::kDeveloperRole, true));
    // One coupon has its date and limit set and the next has neither, so that both values and
    // nulls travel.
    ASSERT_TRUE(s.addCoupon({"MUDIK", 5000, "2027-04-30", 10, 0, false}, 102));
    ASSERT_TRUE(s.addCoupon({"OPEN", 7, std::nullopt, std::nullopt, 0, false}, 103));
    ASSERT_EQ(s.redeem(b, "MUDIK", "2026-12-24", 104).outcome, lsrv::RedeemOutcome::Redeemed);
    s.commitSave(a, {"LintParDataCloud", std::nullopt, 60'000, "Saved at: 1", "QUFB"}, 105);
    // Passes 1, the version the first save got, where the first commit passed none because nothing
    // was stored yet.
    s.commitSave(a, {"LintParDataCloud", 1, 120'000, "Saved at: 2", "QkJC\nline"}, 106);
    // 900 against 12 puts acc-2 at rank 2, which the copy is asked for later.
    s.postGoldScore(a, 900, 107);
    s.postGoldScore(b, 12, 108);
    s.raiseAchievement(b, "achievement_millionaire", 10000);
    s.addAnalytics(a, {{"click_credits", "", 0, 109}, {"sukses_klaim_kupon", "kode", 3, 110}}, 111);
}

std::string exported(const std::string& url) {
    // Opening the storage also creates the tables in a fresh database, so it must come before the
    // bare engine, which is opened on the same URL to do the transfer.
    const int schema = lsrv::openStorage(url, 1)->schemaVersion();
    auto engine = lsrv::openSqlEngine(url, 1);
    std::ostringstream out;
    lsrv::exportStorage(*engine, schema, out);
    return out.str();
}

std::int64_t imported(const std::string& url, const std::string& file) {
    const int schema = lsrv::openStorage(url, 1)->schemaVersion();
    auto engine = lsrv::openSqlEngine(url, 1);
    std::istringstream in(file);
    return lsrv::importStorage(*engine, schema, in);
}

// The text of a file with its engine's name blanked, so files of two engines compare.
std::string withoutEngine(std::string file) {
    // The engine's name is the one difference allowed between exports of the same rows. A name
    // that is not found leaves the text as it is.
    for (const char* e : {"\"engine\":\"sqlite\"", "\"engine\":\"postgresql\""})
        if (auto at = file.find(e); at != std::string::npos) file.replace(at, std::string(e).size(), "\"engine\":\"\"");
    return file;
}

TEST(DataTransferSchema, EveryTableOfTheSchemaTravels) {
    lptest::TempDirTest temp;
    const std::string url = "sqlite:" + (temp.dir() / "s.sqlite").string();
    // Opened for its effect alone: the tables must exist before sqlite_master is read.
    lsrv::openStorage(url, 1);
    auto engine = lsrv::openSqlEngine(url, 1);
    std::vector<std::string> inSchema;
    engine->withSession([&](lsrv::SqlSession& s) {
        for (const auto& row :
             s.run("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'schema_version' ORDER BY name")
                 .rows)
            inSchema.push_back(*row.at(0));
    });
    // Both lists are compared in name order, so the order of the transfer does not matter. A table
    // added to the schema but not to transferredTables() fails here.
    auto listed = lsrv::transferredTables();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, inSchema);
}

// The parameter is the engine imported into; the file always comes from a SQLite storage.
class DataTransfer : public ::testing::TestWithParam<lptest::Engine> {};

TEST_P(DataTransfer, ACopyHoldsTheSameRowsAndAnswersTheSame) {
    lptest::TempDirTest temp;
    const std::string from = "sqlite:" + (temp.dir() / "from.sqlite").string();
    fillEveryTable(*lsrv::openStorage(from, 1));
    const std::string file = exported(from);
    for (const auto& table : lsrv::transferredTables())
        EXPECT_NE(file.find("\"table\":\"" + table + "\""), std::string::npos) << table << " has no row in the fixture";

    std::string to;
    LP_FRESH_STORAGE_OR_RETURN(to, GetParam(), temp.dir());
    EXPECT_GT(imported(to, file), 10);
    // Comparing whole exports checks the values and the order of the rows at once, also when the
    // copy is on the other engine.
    EXPECT_EQ(withoutEngine(exported(to)), withoutEngine(file));

    auto copy = lsrv::openStorage(to, 1);
    const auto budi = copy->accountByTokenHash(lsrv::sha256Hex("acc-1"));
    ASSERT_TRUE(budi);
    EXPECT_EQ(budi->roles, std::vector<std::string>{lsrv::kDeveloperRole});
    // The redemption itself must have travelled, not just the coupon, or acc-2 could redeem MUDIK
    // again.
    EXPECT_EQ(copy->redeem("acc-2", "MUDIK", "2026-12-24", 200).outcome, lsrv::RedeemOutcome::AlreadyRedeemed);
    const auto save = copy->save("acc-1", "LintParDataCloud");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->data, "QkJC\nline");
    const auto rank = copy->goldRankOf("acc-2");
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->rank, 2);
    // The copy goes on where the original stopped: the next version follows the last one.
    copy->commitSave("acc-1", {"LintParDataCloud", save->version, 180'000, "Saved at: 3", "Q0ND"}, 201);
    EXPECT_GT(copy->save("acc-1", "LintParDataCloud")->version, save->version);
}

TEST_P(DataTransfer, ABadFileOrAUsedStorageLoadsNothing) {
    lptest::TempDirTest temp;
    const std::string from = "sqlite:" + (temp.dir() / "from.sqlite").string();
    fillEveryTable(*lsrv::openStorage(from, 1));
    const std::string good = exported(from);
    // The file ends in a newline, so the search starts one character before it and finds the end
    // of the line before the last. For "a\nb\n" it starts at 2, finds 1 and gives 2, so cut is
    // "a\n".
    const auto lastLine = good.rfind('\n', good.size() - 2) + 1;
    const std::string cut = good.substr(0, lastLine);
    // This is the header line with its newline; the "not JSON" case puts its bad line right after
    // it.
    const std::string firstRow = good.substr(0, good.find('\n') + 1);

    // Changes the first match only. If the text is not in the file, replace throws
    // std::out_of_range, so a case cannot pass on an unchanged file by mistake.
    auto replaced = [&](const std::string& what, const std::string& with) {
        std::string s = good;
        s.replace(s.find(what), what.size(), with);
        return s;
    };
    // Each case spoils the good file in one way. For "another schema" a 9 goes in front of the
    // number, so 3 would become 93.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"no header", good.substr(good.find('\n') + 1)},
        {"another schema", replaced("\"schema\":", "\"schema\":9")},
        {"cut before the end line", cut},
        {"cut in the middle", cut.substr(0, cut.size() / 2)},
        {"row count wrong", cut + "{\"end\":true,\"rows\":1}\n"},
        {"unknown table", replaced("\"table\":\"coupons\"", "\"table\":\"sqlite_master\"")},
        {"text where a number goes", replaced("[\"MUDIK\",5000", "[\"MUDIK\",\"5000\"")},
        {"a value short", replaced("[\"acc-1\",\"developer\"]", "[\"acc-1\"]")},
        {"garbage after the end", good + "{\"table\":\"accounts\",\"row\":[\"x\",\"x\",\"x\",1]}\n"},
        {"not JSON", firstRow + "DROP TABLE accounts;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh storage for each case, so that rows found afterwards can only come from that
        // case's file.
        std::string to;
        LP_FRESH_STORAGE_OR_RETURN(to, GetParam(), temp.dir());
        EXPECT_THROW(imported(to, c.file), lsrv::StorageError);
        // An export without rows has no "table" key. In cases such as "garbage after the end" good
        // rows come before the fault, and those must not stay either.
        EXPECT_EQ(exported(to).find("\"table\""), std::string::npos) << "rows were imported";
    }

    std::string used;
    LP_FRESH_STORAGE_OR_RETURN(used, GetParam(), temp.dir());
    // One account is enough for a storage to count as used. Even a good file is then refused, and
    // the exports before and after must match.
    lsrv::openStorage(used, 1)->createAccount("own", "Own", lsrv::sha256Hex("own"), 1);
    const std::string before = exported(used);
    EXPECT_THROW(imported(used, good), lsrv::StorageError);
    EXPECT_EQ(exported(used), before);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, DataTransfer, ::testing::Values(lptest::Engine::Sqlite), lptest::engineName);
INSTANTIATE_TEST_SUITE_P(Postgres, DataTransfer, ::testing::Values(lptest::Engine::Postgres), lptest::engineName);

}  // namespace
