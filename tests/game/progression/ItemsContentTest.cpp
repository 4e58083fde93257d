// The upgrade items as shipped: every performer's and stage's folder holds the
// items its dressing needs in the right places, every text exists in both
// languages, prices climb along each level, no purchase lowers an item's effect,
// and a fresh game can buy something within half a minute of bus fares.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "game/core/GameScene.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/progression/UpgradeGOManager.h"

#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;

// Number 0 stands for the folder without a suffix: folderOf("01UpgradeChar", 0) gives
// "Prefabs/01UpgradeChar", while 2 gives "Prefabs/01UpgradeChar_2".
std::string folderOf(const char* prefix, int n) {
    return std::string("Prefabs/") + prefix + (n == 0 ? "" : "_" + std::to_string(n));
}

// Googletest builds a new fixture for each test, so each one starts its own game on its own fresh
// data folder. The tests read the items as templates through the running game's resources, apart
// from the last one, which reads the lists that the scene has loaded.
class ItemsContentTest : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::HeadlessDriver> driver;

    // A failed ASSERT in here is fatal for the test: googletest then skips the body, so no test
    // runs against a game that did not start.
    void SetUp() override {
        dir = testgame::freshDataDir("items");
        game = testgame::mainSceneGame(dir, 3);
        ASSERT_TRUE(game->start()) << game->lastError();
        driver = std::make_unique<app::HeadlessDriver>(*game, 60);
        driver->frames(1);
    }
    // The driver was built on the game, so it goes first; the folder is removed once nothing is
    // left running on it.
    void TearDown() override {
        driver.reset();
        game.reset();
        fs::remove_all(dir);
    }

    // A template without the component stays in the list as nullptr instead of being left out.
    // That keeps each index equal to the template's position in its folder, which the index checks
    // rely on, and lets the callers report the gap. The pointers lead into the loaded templates,
    // so callers must not delete them.
    std::vector<game::UpgradeGOManager*> items(const std::string& folder) {
        std::vector<game::UpgradeGOManager*> out;
        for (eng::GameObject* t : game->runtime().resources().loadAllTemplates(folder))
            out.push_back(t ? t->getComponent<game::UpgradeGOManager>() : nullptr);
        return out;
    }
    // Every item folder of every performer and stage.
    std::vector<std::string> allFolders() {
        // Five performers plus two folders for each of four stages make 13, the same folders that
        // the table of the first test lists one by one.
        std::vector<std::string> f;
        for (int p = 0; p < 5; ++p) f.push_back(folderOf("01UpgradeChar", p));
        for (int s = 0; s < 4; ++s) {
            f.push_back(folderOf("02UpgradeStage", s));
            f.push_back(folderOf("03UpgradeRoute", s));
        }
        return f;
    }
    // key -> [Indonesian, English], the first file in name order winning.
    std::map<std::string, nlohmann::json> texts() {
        std::map<std::string, nlohmann::json> t;
        for (const auto& [name, body] : game->runtime().resources().loadAllTexts("Localization/Assets")) {
            // With exceptions switched off, broken JSON comes back as a discarded value, which is
            // no object. The file is then reported by name and skipped, and the remaining ones are
            // still read.
            const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
            EXPECT_TRUE(doc.is_object()) << name;
            if (!doc.is_object()) continue;
            // emplace leaves an existing key alone, which is what makes the first file win;
            // assigning through [] would let the last one win.
            for (const auto& [k, v] : doc.items()) t.emplace(k, v);
        }
        return t;
    }
};

TEST_F(ItemsContentTest, EveryFolderHoldsTheItemsItsTableNeeds) {
    struct Case {
        std::string folder;
        std::size_t count;
        // The tab number that the items must carry: 1 for performers, 2 for stages, 3 for routes.
        int tab;
    };
    const std::vector<Case> cases = {
        {folderOf("01UpgradeChar", 0), 8, 1},  {folderOf("01UpgradeChar", 1), 7, 1},
        {folderOf("01UpgradeChar", 2), 9, 1},  {folderOf("01UpgradeChar", 3), 7, 1},
        {folderOf("01UpgradeChar", 4), 7, 1},  {folderOf("02UpgradeStage", 0), 7, 2},
        {folderOf("02UpgradeStage", 1), 9, 2}, {folderOf("02UpgradeStage", 2), 9, 2},
        {folderOf("02UpgradeStage", 3), 8, 2}, {folderOf("03UpgradeRoute", 0), 5, 3},
        {folderOf("03UpgradeRoute", 1), 5, 3}, {folderOf("03UpgradeRoute", 2), 5, 3},
        {folderOf("03UpgradeRoute", 3), 5, 3},
    };
    for (const Case& c : cases) {
        const auto list = items(c.folder);
        // A wrong count does not stop the test, so the items that are there still get their
        // checks. A null entry does stop it, because the next line reads through the pointer.
        EXPECT_EQ(list.size(), c.count) << c.folder;
        for (std::size_t i = 0; i < list.size(); ++i) {
            ASSERT_NE(list[i], nullptr) << c.folder << " #" << i;
            EXPECT_EQ(list[i]->upgradeTab, c.tab) << c.folder << " #" << i;
        }
    }
    for (int s = 0; s < 4; ++s) {
        // These route folders were all in the table above, so a null item has already ended the
        // test and the entries can be read without another check.
        const auto route = items(folderOf("03UpgradeRoute", s));
        // One passenger type per route item: as many as each stage's audience templates.
        EXPECT_EQ(route.size(),
                  game->runtime().resources().loadAllTemplates("Prefabs/10_GOPenonton_" + std::to_string(s)).size())
            << "stage " << s;
        // Every stop can be reached: the first asks for nothing, the others for a level the stop
        // before them has.
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(route[0]->reqToUnlockFromPreviousUpdate, 0) << "stage " << s;
        // Starts at 1 because each stop is compared with the one before it. After a stop with
        // levelMax 5, a requirement of 5 passes and 6 fails, since nobody could ever meet it.
        for (std::size_t i = 1; i < route.size(); ++i)
            EXPECT_LE(route[i]->reqToUnlockFromPreviousUpdate, route[i - 1]->levelMax) << "stage " << s << " #" << i;
    }
}

TEST_F(ItemsContentTest, StableKeysSitWhereTheGameLooksForThem) {
    struct Case {
        std::string folder;
        // Zero-based position in the list from items(). The same key sits at different places:
        // "upgCharNyalon" is at 4 for performer 0, at 1 for performer 1 and at 0 for performer 2.
        std::size_t index;
        const char* key;
        const char* indonesian;
    };
    const std::vector<Case> cases = {
        {folderOf("01UpgradeChar", 0), 0, "upgCharLesVocal", "Les Vocal"},
        {folderOf("01UpgradeChar", 0), 4, "upgCharNyalon", "Nyalon"},
        {folderOf("01UpgradeChar", 1), 0, "upgCharLesVocal", "Les Vocal"},
        {folderOf("01UpgradeChar", 1), 1, "upgCharNyalon", "Nyalon"},
        {folderOf("01UpgradeChar", 2), 0, "upgCharNyalon", "Nyalon"},
        {folderOf("01UpgradeChar", 3), 0, "upgCharLesVocal", "Les Vocal"},
        {folderOf("01UpgradeChar", 3), 1, "upgCharNyalon", "Nyalon"},
        {folderOf("01UpgradeChar", 4), 0, "upgCharLesVocal", "Les Vocal"},
        {folderOf("01UpgradeChar", 4), 1, "upgCharNyalon", "Nyalon"},
        {folderOf("03UpgradeRoute", 0), 3, "upgRutePabrik", "Pabrik"},
        {folderOf("03UpgradeRoute", 0), 4, "upgRuteAlunAlun", "Alun-alun"},
    };
    const auto t = texts();
    for (const Case& c : cases) {
        const auto list = items(c.folder);
        // The index and the key are both checked with ASSERT before use: list[] past the end is
        // undefined, and at() would throw on a missing key.
        ASSERT_GT(list.size(), c.index) << c.folder;
        ASSERT_NE(list[c.index], nullptr);
        EXPECT_EQ(list[c.index]->NamaLocalizedID, c.key) << c.folder << " #" << c.index;
        ASSERT_TRUE(t.count(c.key)) << c.key;
        EXPECT_EQ(t.at(c.key)[0], c.indonesian);
    }
    // The route achievements are earned by buying: neither stop is on a fresh bus's route.
    for (std::size_t i : {3u, 4u}) EXPECT_EQ(items(folderOf("03UpgradeRoute", 0))[i]->levelBase, 0);
}

TEST_F(ItemsContentTest, EveryNameDescriptionAndFeatureHasTextsInBothLanguages) {
    const auto t = texts();
    // An ASSERT inside a lambda returns from the lambda alone. A key without texts is therefore
    // reported and the loop below goes on, so one run lists all the gaps.
    auto check = [&](const std::string& key, const std::string& where) {
        auto it = t.find(key);
        ASSERT_TRUE(it != t.end()) << where << ": no texts for " << key;
        ASSERT_TRUE(it->second.is_array() && it->second.size() >= 2) << key;
        // Index 0 is Indonesian and 1 is English. Further entries in the array are allowed and not
        // looked at.
        for (int lang : {0, 1}) {
            EXPECT_TRUE(it->second[lang].is_string() && !it->second[lang].get<std::string>().empty())
                << key << " language " << lang;
        }
    };
    for (const std::string& f : allFolders()) {
        for (game::UpgradeGOManager* u : items(f)) {
            ASSERT_NE(u, nullptr) << f;
            check(u->NamaLocalizedID, f);
            // The description has no field of its own; its key is the name's key with "Des" added,
            // as in "upgCharNyalonDes".
            check(u->NamaLocalizedID + "Des", f);
            if (u->upgradeTab != 3) continue;
            // A route item tells what each of its levels brings.
            EXPECT_EQ(u->fiturUnlockLocalizeID.size(), static_cast<std::size_t>(u->levelMax)) << u->NamaLocalizedID;
            for (const std::string& k : u->fiturUnlockLocalizeID) {
                check(k, f + " " + u->NamaLocalizedID);
            }
        }
    }
}

// Buys every step of every item the way the panel does (one step at a time, a
// single step per level from level 5) and watches price and effect.
TEST_F(ItemsContentTest, PricesClimbAlongEachLevelAndNoStepLowersTheEffect) {
    for (const std::string& f : allFolders()) {
        for (game::UpgradeGOManager* tpl : items(f)) {
            ASSERT_NE(tpl, nullptr);
            const std::string name = f + " " + tpl->NamaLocalizedID;
            EXPECT_GT(tpl->priceBase, 0) << name;
            EXPECT_GT(tpl->value, 0) << name;
            // A scratch item takes over the fields that pricing needs, so the walk through the
            // levels leaves the loaded template as it was.
            game::UpgradeGOManager u;
            u.upgradeTab = tpl->upgradeTab;
            u.priceBase = tpl->priceBase;
            u.priceDivider = tpl->priceDivider;
            u.levelMax = tpl->levelMax;
            // Both fields start from the template's default. Further down the current maximum
            // drops to 1 at level 5, while the default keeps its value.
            u.sublevelMax = u.sublevelMaxDefault = tpl->sublevelMaxDefault;
            u.level = 1;
            u.sublevel = 1;
            u.price = u.priceBase;
            u.updatePriceForUnlocking();
            std::int64_t lastCost = u.price + u.priceForUnlocking;
            std::int32_t lastSteps = u.steps();
            // Runs until the last sublevel of the last level. With levelMax 5 and five sublevels,
            // it goes from 1/1 to 4/5 and ends at 5/1, which is 20 steps.
            while (!(u.level >= u.levelMax && u.sublevel >= u.sublevelMax)) {
                // Decided before the counters move, because the cost check below still needs to
                // know which kind of step this was.
                const bool levelUp = u.sublevel >= u.sublevelMax;
                if (levelUp) {
                    ++u.level;
                    u.sublevel = 1;
                } else {
                    ++u.sublevel;
                }
                // Has to come before the price update, so that the price is worked out for a level
                // that is already full at sublevel 1.
                if (u.level >= 5) u.sublevelMax = 1;
                u.updateUpgradePrice();
                // What the next step costs, the level-up surcharge included.
                const std::int64_t cost = u.price + u.priceForUnlocking;
                // The cost before a level-up can include the surcharge for it, so the first cost
                // of a new level may be lower. Prices are therefore compared within one level,
                // while the step count has to grow across level-ups as well.
                if (!levelUp) {
                    EXPECT_GT(cost, lastCost) << name << " level " << u.level << "/" << u.sublevel;
                }
                EXPECT_GT(u.steps(), lastSteps) << name << " level " << u.level << "/" << u.sublevel;
                lastCost = cost;
                lastSteps = u.steps();
            }
        }
    }
}

TEST_F(ItemsContentTest, AFreshGameAffordsAStepWithinHalfAMinuteOfBusFares) {
    ASSERT_NE(game::GameScene::current(), nullptr);
    game::DatabaseScript* db = &game::GameScene::get().db;
    ASSERT_EQ(db->stageID, 0);
    ASSERT_EQ(db->characterID, 0);
    // The half is cut to a whole number: 61 gold a minute gives 30. An income of 1 would give 0,
    // which the next line rejects.
    const std::int64_t halfMinute = db->getGoldPerMinute() / 2;
    ASSERT_GT(halfMinute, 0);

    // -1 means that nothing was found yet. Zero cannot serve for that, because a free item really
    // costs 0.
    std::int64_t cheapest = -1;
    std::string what;
    for (const auto* list : {&db->arrayGOUpgChar, &db->arrayGOUpgStage, &db->arrayGOUpgRoute}) {
        for (const game::UpgradeGOManager* u : *list) {
            ASSERT_NE(u, nullptr);
            if (u->level >= u->levelMax && u->sublevel >= u->sublevelMax) continue;
            if (u->unlockLevelWithStars && u->sublevel >= u->sublevelMax) continue;  // stars, not gold
            if (u->upgradeTab == 3 && u->level <= 0 && u->reqToUnlockFromPreviousUpdate > 0) {
                // Reads myID as the position in the route list. The first stop has no requirement,
                // as the folder test checks, so it does not get here and the index stays at 0 or
                // above.
                const game::UpgradeGOManager* prev = db->arrayGOUpgRoute[static_cast<std::size_t>(u->myID - 1)];
                if (prev->level < u->reqToUnlockFromPreviousUpdate) continue;
            }
            // The free offer counts while the item is still locked; from level 1 on, price and
            // surcharge both apply.
            const std::int64_t cost = (u->level <= 0 && u->gratisan) ? 0 : u->price + u->priceForUnlocking;
            if (cheapest < 0 || cost < cheapest) {
                cheapest = cost;
                what = u->NamaLocalizedID;
            }
        }
    }
    ASSERT_GE(cheapest, 0) << "nothing to buy in a fresh game";
    EXPECT_LE(cheapest, halfMinute) << what << " is the cheapest step";
}

}  // namespace
