// The table of stored keys: its texts are the store's, keys built from parts
// come out as before, and every key the game writes has its row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../MainSceneGame.h"
#include "engine/PrefStore.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"

namespace {

namespace keys = game::keys;

// The texts saves were written with: renaming one loses that part of every save.
TEST(StoreKeys, TheTableHoldsTheStoresKeyTexts) {
    // Written out as literals and not through the constants of the table, so a changed constant
    // fails here. The number suffixes are not part of these texts: LintParTotalTarif and
    // UpgGOManager stand for whole families of keys.
    const std::set<std::string> expected = {"LintParSaveDataJson",
                                            "LintParDataGold",
                                            "LintParDataRes",
                                            "LintParDataOption",
                                            "LintParDataWait",
                                            "LintParDataTime",
                                            "LintParDataKucingKeberuntungan",
                                            "LintParDataMainCharUnlocked",
                                            "LintParDataStageUnlocked",
                                            "LintParDataCharID",
                                            "LintParDataStageID",
                                            "LintParTotalTarif",
                                            "UpgGOManager",
                                            "LintParDataOpening",
                                            "LintParDataDateToday",
                                            "LintParDataDailyReward",
                                            "LintParDataDailyLongReward",
                                            "LintParDataDailyLongRewardCollected",
                                            "LintParDataWheelOfFortune",
                                            "LintParDataWheelLastSpin",
                                            "LintParDataCalendarLastClaim",
                                            "LintParDataTV",
                                            "LintParVideoAdsLimit",
                                            "LintParDataCurMission",
                                            "LintParDataCurMissionPoint",
                                            "LintParTM1",
                                            "LintParTM2",
                                            "LintParLangID",
                                            "LintParArrKomID",
                                            "LintParArrKomEN",
                                            "LintParCheckOnline",
                                            "LintParDataKupon",
                                            "LintParIsCloudSaving",
                                            "LintParAnalyticsAllowed",
                                            "LintParStatsPlayTime",
                                            "LintParStatsGoldEarned",
                                            "LintParStatsGoldPerMinute"};
    std::set<std::string> inTable;
    for (const keys::StoredKey& k : keys::table()) {
        // The set alone would swallow a repeated row, so insert has to report each key as new.
        EXPECT_TRUE(inTable.insert(k.key).second) << k.key << " twice";
        // Dereferencing looks at the first character, so each of the three descriptions must be a
        // text that is not empty.
        EXPECT_TRUE(*k.owner && *k.holds && *k.absent) << k.key << " is not described";
    }
    // The sets must match both ways: a missing row fails, and so does a new row whose key is not
    // added to the list above.
    EXPECT_EQ(inTable, expected);
}

TEST(StoreKeys, KeysBuiltFromPartsAndTheirRows) {
    struct Case {
        std::string key, expected;
    };
    // With a first argument of 1 the third argument ends the key and the fourth is ignored: (1, 3,
    // 0, 2) gives 130. With 2 or 3 it is the other way round: (3, 0, 4, 3) gives 303, the 4 is
    // dropped, and a fourth argument of 0 adds nothing.
    const Case cases[] = {
        {keys::fareTotal(0), "LintParTotalTarif0"},         {keys::fareTotal(3), "LintParTotalTarif3"},
        {keys::upgradeItem(1, 1, 1, 0), "UpgGOManager111"},  // character items carry the performer
        {keys::upgradeItem(1, 3, 0, 2), "UpgGOManager130"},  // ... and not the stage
        {keys::upgradeItem(2, 0, 4, 0), "UpgGOManager20"},   // stage 0 has no suffix
        {keys::upgradeItem(3, 0, 4, 3), "UpgGOManager303"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key, c.expected);
        // A built key must also lead back to a row, although the table holds only its fixed
        // beginning.
        EXPECT_NE(keys::find(c.key), nullptr) << c.key;
    }
    // A family's row matches only with a number behind its text, and a plain key only as a whole,
    // so LintParDataGold2 does not pass as LintParDataGold.
    EXPECT_EQ(keys::find("LintParTotalTarif"), nullptr) << "the stage number belongs to the key";
    EXPECT_EQ(keys::find("LintParTotalTarifX"), nullptr);
    EXPECT_EQ(keys::find("LintParDataGold2"), nullptr);
    // The pointers are compared, so find has to return the row inside the table itself and not a
    // copy. The gold row must stay second for this line to hold.
    EXPECT_EQ(keys::find("LintParDataGold"), &keys::table()[1]);
}

TEST(StoreKeys, TheReadmeListsEveryKey) {
    // The README is looked up from the assets folder, so the test does not depend on the directory
    // it is started in.
    std::ifstream in(std::filesystem::path(LP_ASSETS_DIR) / ".." / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::size_t from = readme.find("## Stored keys");
    // Without the heading the start would be npos, and substr would throw.
    ASSERT_NE(from, std::string::npos);
    // The section ends at the next heading of the same level. If it is the last one, find gives
    // npos, and substr cuts the overlong length at the end of the text.
    const std::string section = readme.substr(from, readme.find("\n## ", from + 1) - from);
    // Only the opening backtick is matched with the key, so a key that takes a number can be
    // listed with something behind it.
    for (const keys::StoredKey& k : keys::table())
        EXPECT_NE(section.find(std::string("`") + k.key), std::string::npos) << k.key;
}

// A key's type, told by two different defaults: only an absent or other-typed key returns them.
bool holdsInt(const eng::PrefStore& p, const std::string& key) { return p.getInt(key, -1) == p.getInt(key, -2); }
// A stored "35" is returned for both defaults and compares equal; a key that is absent or holds a
// number gives back the two different defaults.
bool holdsText(const eng::PrefStore& p, const std::string& key) {
    return p.getString(key, "\x01") == p.getString(key, "\x02");
}

// Plays through actions that write to the store, then goes over the file and looks up each key
// found there. A key added to the game without a row fails here as soon as one of these actions
// writes it.
TEST(StoreKeys, EveryKeyTheGameWritesIsInTheTableWithItsType) {
    const auto dir = testgame::freshDataDir("storekeys");
    auto game = testgame::mainSceneGame(dir);
    ASSERT_TRUE(game->start()) << game->lastError();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(1.0f / 60.0f);
    };
    game->runtime().prefs().setString(keys::kOpening, "1");  // as the opening scene leaves it
    frames(5 * 60);
    game::GameScene& scene = game::GameScene::get();
    // From here on the steps provoke further writes: gold, language, stages, a character and
    // saveDataIAP. A new key that none of them reaches needs a step of its own.
    scene.hub.addGold(1'000'000);
    scene.ui.changeLanguage("english");
    // Stage 0 comes last, so the later steps run on it. Each stage gets half a second of frames
    // after the refresh.
    for (int stage : {1, 2, 0}) {
        scene.db.stageID = stage;
        scene.hub.refreshCurrentStage();
        frames(30);
    }
    scene.hub.fungsiGantiKarakter(1);
    scene.db.saveDataIAP();
    frames(3 * 60);
    game->quit();

    // Opened again from its path after quit, so the keys checked are those that reached the file.
    auto prefs = eng::PrefStore::open(game->storePath());
    const std::vector<std::string> written = prefs->keys();
    // Keeps the loop from passing on a store that is nearly empty.
    EXPECT_GT(written.size(), 20u);
    for (const std::string& key : written) {
        const keys::StoredKey* row = keys::find(key);
        // Has to stop the test, because the row is dereferenced on the next line.
        ASSERT_NE(row, nullptr) << key << " is not in the table of stored keys";
        // The table's type decides which check applies. A number saved as text would look absent
        // to a reader asking for an int and give it the default.
        if (row->type == keys::Type::Int) EXPECT_TRUE(holdsInt(*prefs, key)) << key << " should hold a number";
        else EXPECT_TRUE(holdsText(*prefs, key)) << key << " should hold a text";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
