// The save code: a real store survives encode and decode unchanged, and a code
// that is damaged, newer, cut, padded or holding a value the game cannot read is
// refused by the import with the store and its backups as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../MainSceneGame.h"
#include "app/HeadlessDriver.h"
#include "app/SaveCommands.h"
#include "engine/PrefStore.h"
#include "engine/StoreBackup.h"
#include "game/cloud/DocumentApply.h"
#include "game/persistence/SaveCode.h"
#include "game/persistence/SaveCodeValues.h"
#include "platform/Clipboard.h"

namespace game::persistence {
// Failures name the key and its value instead of bytes.
void PrintTo(const SaveEntry& e, std::ostream* os) {
    *os << e.key << "=";
    // Numbers are printed bare and texts in quotes, so an entry of the wrong kind shows in a
    // failure: 7 against "7".
    if (const auto* i = std::get_if<std::int32_t>(&e.value)) *os << *i;
    else *os << '"' << std::get<std::string>(e.value) << '"';
}
}  // namespace game::persistence

namespace {

namespace fs = std::filesystem;
namespace sp = game::persistence;

constexpr std::int64_t kNow = 639'085'752'000'000'000;  // some day of 2026, local ticks

// Opens the store from its file on each call, so the result is what was really written and not
// what another open store still holds in memory.
std::vector<sp::SaveEntry> entriesOf(const fs::path& store) { return sp::storeEntries(*eng::PrefStore::open(store)); }

// A folder that does not exist counts as empty, because the backup folder may not have been made
// yet. The error code keeps exists from throwing.
std::size_t filesIn(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// A code whose body bytes were changed by edit, then written again as base64url.
std::string withBody(const std::string& code, const std::function<void(std::string&)>& edit) {
    // The text up to and including the dot is kept as it is; only the part behind it is decoded,
    // edited and encoded again. The result is therefore valid base64url, and a refusal has to come
    // from the changed bytes.
    const std::size_t dot = code.find('.');
    auto body = sp::fromBase64Url(code.substr(dot + 1));
    EXPECT_TRUE(body);
    edit(*body);
    return code.substr(0, dot + 1) + sp::toBase64Url(*body);
}

TEST(SaveCode, ARealStoreComesBackKeyByKeyAndPassesTheGamesOwnChecks) {
    const fs::path data = testgame::freshDataDir("savecode");
    auto game = testgame::mainSceneGame(data);
    ASSERT_TRUE(game->start()) << game->lastError();
    app::HeadlessDriver driver(*game, 10);
    // Lets the game play for a while so that it fills the store itself, instead of the test
    // choosing the entries.
    driver.waitSeconds(12);
    eng::PrefStore& prefs = game->runtime().prefs();
    const auto entries = sp::storeEntries(prefs);
    ASSERT_GT(entries.size(), 10u);
    bool ints = false, texts = false;
    // The conditional picks one of the two flags and sets it, so after the loop each flag tells
    // whether its kind occurred.
    for (const auto& e : entries) (std::holds_alternative<std::int32_t>(e.value) ? ints : texts) = true;
    EXPECT_TRUE(ints && texts) << "a real store holds both kinds";

    const std::string code = sp::encodeSaveCode(entries);
    EXPECT_TRUE(code.starts_with("LPSAVE1.")) << code.substr(0, 20);
    // The search starts at index 7, the dot behind LPSAVE1. From there only letters, digits, dash,
    // underscore and dot may occur, so the code has no blank or line break inside it.
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.", 7),
              std::string::npos);
    // Blanks and a line break around a code must not matter, as they easily come along when it is
    // copied.
    const sp::DecodedSave back = sp::decodeSaveCode("  " + code + "\n");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.entries, entries);
    // The entries have to pass with the running game's context and also without one, as the import
    // into a mere data folder has no game to ask.
    const auto ctx = game::cloud::checkContextOfGame();
    EXPECT_EQ(sp::checkSaveEntries(back.entries, &ctx), "");
    EXPECT_EQ(sp::checkSaveEntries(back.entries, nullptr), "");
    game->quit();
    fs::remove_all(data);
}

TEST(SaveCode, Base64UrlTakesOnlyWhatAnEncoderWrites) {
    // Lengths 0 to 3 cover each way the last group of three bytes can be filled: 1 byte becomes 2
    // characters, 2 become 3, and 3 become 4.
    for (const std::string bytes : {"", "a", "ab", "abc", "\xff\xfe\x00\x01"})
        EXPECT_EQ(sp::fromBase64Url(sp::toBase64Url(bytes)), bytes);
    EXPECT_FALSE(sp::fromBase64Url("YW=="));  // padding is no part of the alphabet
    EXPECT_FALSE(sp::fromBase64Url("Y"));     // a length no encoding has
    // Two characters carry 12 bits, of which one byte takes 8. YQ is the encoding of "a", with
    // four zero bits left; YX holds the same byte but leaves 0111, so accepting it would give one
    // save several codes.
    EXPECT_FALSE(sp::fromBase64Url("YX"));    // bits left over that an encoder leaves zero
}

// Each test starts from a small store on disk and from good, the code of exactly that store. The
// helpers run the command line import on the folder and build codes with one more entry.
class SaveImport : public ::testing::Test {
protected:
    fs::path data;
    std::string good;

    void SetUp() override {
        data = testgame::freshDataDir("saveimport");
        auto store = eng::PrefStore::open(data / "preferences.sqlite");
        store->setString("LintParDataGold", "1500");
        store->setString("LintParDataRes", "7");
        store->setInt("LintParDataCharID", 1);
        store->setString("UpgGOManager001", "100; 2; 1");
        // The document repeats the gold, the second value and the upgrade record of the single
        // keys above, so the two agree.
        store->setString(
            "LintParSaveDataJson",
            R"({"LintDG":"1500","LintDStr":"7","SaveTime":"05/03/2026 10:00","UpgGOManager001":"100; 2; 1"})");
        // The import and entriesOf open the file on their own, so the entries have to be on disk
        // before a test begins.
        ASSERT_TRUE(store->flush());
        good = sp::encodeSaveCode(sp::storeEntries(*store));
    }
    void TearDown() override {
        // After a failure the folder stays, so the store and its backups can be looked at.
        if (!HasFailure()) fs::remove_all(data);
    }
    int import(const std::string& code, std::string& err) {
        std::istringstream in(code);
        std::ostringstream out, errs;
        // With "-" in place of a file name the code is read from the given stream. The return
        // value is the exit code, 0 for an import done and 3 for a refused code, and err receives
        // the reason.
        const int rc = app::importSave(data, "-", kNow, in, out, errs);
        err = errs.str();
        return rc;
    }
    // The entry is added before encoding, so checksum and format are right and a refusal can only
    // come from what the entries say. A key that the store already has then occurs twice in the
    // list.
    std::string codeWith(const std::string& key, std::variant<std::int32_t, std::string> value) {
        auto entries = entriesOf(data / "preferences.sqlite");
        entries.push_back({key, std::move(value)});
        return sp::encodeSaveCode(entries);
    }
};

TEST_F(SaveImport, AGoodCodeReplacesTheStoreAfterABackup) {
    auto other = eng::PrefStore::open(data / "preferences.sqlite");
    // Taken before the two changes, so this is the state that good describes.
    const auto before = sp::storeEntries(*other);
    other->setString("LintParDataGold", "9");
    other->setString("LintParDataKupon", "KEEPME");
    ASSERT_TRUE(other->flush());
    // Closes this store before the import works on the same file.
    other.reset();
    std::string err;
    ASSERT_EQ(import(good, err), 0) << err;
    // The import replaces and does not merge: LintParDataKupon was added after good was made and
    // must vanish.
    EXPECT_EQ(entriesOf(data / "preferences.sqlite"), before) << "the key the code lacks is gone too";
    const auto backups = eng::StoreBackups(data / "backups").list();
    ASSERT_EQ(backups.size(), 1u);
    // The backup holds the gold of 9 from just before the import, not the 1500 the code brings.
    EXPECT_EQ(eng::StoreBackups::readText(backups[0].file, "LintParDataGold"), "9");
}

TEST_F(SaveImport, ABadCodeIsRefusedWithItsReasonAndChangesNothing) {
    const std::size_t dot = good.find('.');
    struct Case {
        const char* name;
        std::string code;
        const char* reason;
    };
    // The first rows damage the code itself: a flipped bit, another version, missing or added
    // bytes, foreign characters. The codeWith rows decode well and fail on an entry, such as an
    // upgrade record with two fields instead of three. The base64 row swaps three characters for
    // three others, so the length stays right and only the alphabet is wrong.
    const std::vector<Case> cases{
        {"wrong checksum", withBody(good, [](std::string& b) { b[0] ^= 0x01; }), "checksum"},
        {"newer version", "LPSAVE2" + good.substr(dot), "newer version"},
        {"truncated", withBody(good, [](std::string& b) { b.resize(b.size() - 8); }), "cut short"},
        {"not base64", good.substr(0, dot + 10) + "*+/" + good.substr(dot + 13), "not part of a save code"},
        {"not a code", "hello", "not a save code"},
        {"garbage after the stream", withBody(good, [](std::string& b) { b += "tail"; }), "extra characters"},
        {"garbage after the code", good + " LPSAVE1.AAAA", "not part of a save code"},
        {"gold that does not read", codeWith("LintParDataGold", std::string("12abc")), "LintParDataGold"},
        {"a number where a text is kept", codeWith("LintParDataRes", 7), "LintParDataRes"},
        {"a key the game does not use", codeWith("rm -rf", std::string("1")), "no key of this game"},
        {"a bad upgrade record", codeWith("UpgGOManager002", std::string("1; 2")), "UpgGOManager002"},
        {"a document that does not read", codeWith("LintParSaveDataJson", std::string(R"({"LintDG":"x"})")),
         "save document"},
    };
    const auto before = entriesOf(data / "preferences.sqlite");
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(import(c.code, err), 3) << c.name;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find("nothing was changed"), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(entriesOf(data / "preferences.sqlite"), before) << c.name;
        // Everything is checked before the first write, so even the backup folder stays empty.
        EXPECT_EQ(filesIn(data / "backups"), 0u) << c.name << ": no backup is made for a refused code";
    }
}

TEST(SaveTransferInGame, ADamagedCodeInTheFileIsRefusedAndTheGameGoesOnUnchanged) {
    const fs::path data = testgame::freshDataDir("savetransfer");
    auto game = testgame::mainSceneGame(data);
    ASSERT_TRUE(game->start()) << game->lastError();
    app::HeadlessDriver driver(*game, 10);
    driver.waitSeconds(6);
    eng::PrefStore& prefs = game->runtime().prefs();
    auto richer = sp::storeEntries(prefs);
    // An amount far from the game's own 35, so the gold checks below would show it if the damaged
    // code were taken after all.
    richer.push_back({"LintParDataGold", std::string("999999")});
    const std::string code = sp::encodeSaveCode(richer);
    // Not a code on the clipboard: the file beside the store is read instead.
    platform::clipboard().setText("hello");
    // One flipped bit is enough to damage the code. The temporary stream closes at the end of this
    // statement, so the file is complete before the button is pressed.
    std::ofstream(data / "lintarparuvel-save.txt") << withBody(code, [](std::string& b) { b[7] ^= 0x20; }) << "\n";
    driver.press("MainUI/btnOptions");
    driver.press("PopupUI/UIPopupOption/btn_importSave");
    EXPECT_EQ(driver.query("active:PopupUI/UIPopupYesNo"), "false") << "nothing to confirm";
    EXPECT_EQ(driver.query("active:PopupUI/UIPopupYes"), "true");
    EXPECT_EQ(driver.query("text:PopupUI/UIPopupYes/txt_content"),
              "Kode simpanan ini rusak atau tidak lengkap.\nProgresmu tidak diubah.");
    // The gold is checked in the store and in the running game, since an import could change one
    // without the other.
    EXPECT_EQ(prefs.getString("LintParDataGold"), "35");
    EXPECT_EQ(driver.query("gold"), "35");
    // An accepted import would have added a second backup.
    EXPECT_EQ(filesIn(data / "backups"), 1u) << "only the start's backup";
    game->quit();
    // The clipboard outlives this game, so its text is cleared for the tests that follow.
    platform::clipboard().setText("");
    fs::remove_all(data);
}

}  // namespace
