// Upgrade items: the record key and text, the fresh state, prices, and the
// lists loaded from template folders.
#include <fstream>

#include "CoreFixture.h"
#include "engine/Numeric.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "game/GameRegistry.h"

namespace coretest {
namespace {

class UpgradeItem : public CoreFixture {};

TEST_F(UpgradeItem, RecordKeyCarriesKindItemAndCharacterOrStage) {
    const struct {
        int tab, id, character, stage;
        const char* key;
    } cases[] = {
        {1, 3, 0, 0, "UpgGOManager130"}, {1, 3, 2, 1, "UpgGOManager132"}, {3, 2, 0, 0, "UpgGOManager32"},
        {2, 4, 0, 1, "UpgGOManager241"}, {3, 0, 4, 3, "UpgGOManager303"},
    };
    for (const auto& c : cases) {
        db->characterID = c.character;
        db->stageID = c.stage;
        game::UpgradeGOManager* u = item(c.tab, 1, 0, 5);
        u->myID = c.id;
        EXPECT_EQ(u->buildSaveKey(), c.key);
    }
}

TEST_F(UpgradeItem, StoredRecordReadsBackAndIsWrittenTheSame) {
    prefs->setString("UpgGOManager21", " 1500 ;2; 3 ");
    game::UpgradeGOManager* u = item(2, 1, 0, 5);
    u->myID = 1;
    u->init();
    EXPECT_EQ(u->price, 1500);
    EXPECT_EQ(u->level, 2);
    EXPECT_EQ(u->sublevel, 3);
    u->saveToDatabase();
    EXPECT_EQ(prefs->getString("UpgGOManager21"), "1500; 2; 3");
    EXPECT_EQ(db->JSONSaveFile["UpgGOManager21"], "1500; 2; 3");
}

TEST_F(UpgradeItem, MissingOrUnreadableRecordGivesTheFreshState) {
    prefs->setString("UpgGOManager31", "lots; of; gold");
    for (int id : {0, 1}) {
        game::UpgradeGOManager* u = item(3, 1, 4, 2);
        u->myID = id;
        u->priceBase = 100;
        u->levelBase = 0;
        u->init();
        EXPECT_EQ(u->level, 0);
        EXPECT_EQ(u->sublevel, 5);
        EXPECT_EQ(u->price, 100);
        EXPECT_EQ(u->price + u->priceForUnlocking, 1000);  // unlocking a route item: 10 x base
        EXPECT_EQ(prefs->getString(u->saveKey), "100; 0; 5");
    }
    game::UpgradeGOManager* c = item(1, 1, 0, 5);
    c->myID = 7;
    c->priceBase = 100;
    c->levelBase = 1;
    c->init();
    EXPECT_EQ(c->level, 1);
    EXPECT_EQ(c->sublevel, 1);
    EXPECT_EQ(prefs->getString("UpgGOManager170"), "100; 1; 1");
}

// A record the game cannot have written (negative price, level outside 0 ... levelMax,
// sublevel outside its level) is not believed: the save document's copy stands in when it
// reads, else the item starts fresh. Item: levelMax 5, 5 sublevels, fresh "100; 1; 1".
TEST_F(UpgradeItem, OddRecordsTakeTheDocumentsCopyOrStartFresh) {
    const char* const none = nullptr;
    const struct {
        const char *stored, *doc, *want;
    } cases[] = {
        {"15; -3; 1", none, "100; 1; 1"},   // would give a negative popularity
        {"-500; 1; 1", none, "100; 1; 1"},  // would pay 500 when bought
        {"15; 6; 1", none, "100; 1; 1"},    // above levelMax
        {"15; 2; 6", none, "100; 1; 1"},    // above the level's sublevels
        {"15; 2; 0", none, "100; 1; 1"},
        {"15; 2", none, "100; 1; 1"},
        {"15; 99999999999; 1", none, "100; 1; 1"},
        {"lots; of; gold", "1500; 2; 3", "1500; 2; 3"},
        {"15; -3; 1", " 900 ; 4;5", "900; 4; 5"},
        {"15; -3; 1", "-1; 1; 1", "100; 1; 1"},   // the copy must hold a possible record too
        {"1500; 2; 3", "9; 1; 1", "1500; 2; 3"},  // a readable record wins over the copy
        {"0; 5; 5", none, "0; 5; 5"},             // the top level, and a price of 0, are possible
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + (c.doc ? c.doc : "(none)"));
        db->JSONSaveFile = nlohmann::json::object();
        if (c.doc) db->JSONSaveFile["UpgGOManager100"] = c.doc;
        prefs->setString("UpgGOManager100", c.stored);
        game::UpgradeGOManager* u = item(1, 0.5f, 0, 5);
        u->priceBase = 100;
        u->levelBase = 1;
        u->levelMax = 5;
        u->init();
        EXPECT_EQ(eng::num::formatRecord({u->price, u->level, u->sublevel}), c.want);
        EXPECT_EQ(prefs->getString("UpgGOManager100"), c.want);
        if (std::string(c.stored) != c.want) {
            EXPECT_EQ(db->JSONSaveFile["UpgGOManager100"], c.want) << "rewritten";
        }
        EXPECT_GE(u->steps(), 1);
        EXPECT_GE(u->price + u->priceForUnlocking, 0);
    }
}

TEST_F(UpgradeItem, PricesOfSublevelsLevelUpsAndStars) {
    game::UpgradeGOManager* u = item(2, 1, 2, 4);  // sublevel 4 of 5 just bought: steps 9
    u->priceBase = 100;
    u->priceDivider = 0.5f;
    u->price = 1000;
    u->updateUpgradePrice();
    EXPECT_EQ(u->price, 1450);
    EXPECT_EQ(u->priceForUnlocking, 0);

    u->sublevel = 5;  // full level: the next step is a level-up
    u->updatePriceForUnlocking();
    EXPECT_EQ(u->priceForUnlocking, 2175);

    game::UpgradeGOManager* s = item(1, 1, 3, 5);
    s->myID = 2;
    s->unlockLevelWithStars = true;
    s->updatePriceForUnlocking();
    EXPECT_EQ(s->priceForUnlocking, 45);
}

// Levels from 5 on have one step each; buying one must still add to the
// item's progress, whether or not the panel has shown it since the start.
TEST_F(UpgradeItem, StepsNeverFallAtLevelFiveAndAfterARestart) {
    struct Case {
        int level, sublevel, sublevelMax, steps;
    };
    const Case cases[] = {
        {0, 5, 5, 0},  {1, 1, 5, 1},  {2, 3, 5, 8},
        {4, 5, 5, 20}, {5, 1, 1, 21}, {5, 1, 5, 21},  // shown by the panel, or freshly loaded
        {6, 1, 1, 22},
    };
    for (const Case& c : cases) {
        game::UpgradeGOManager* u = item(1, 1, c.level, c.sublevel);
        u->sublevelMax = c.sublevelMax;
        EXPECT_EQ(u->steps(), c.steps) << "level " << c.level << " sublevel " << c.sublevel << "/" << c.sublevelMax;
    }
}

TEST_F(UpgradeItem, ListsComeFromTheTemplateFoldersInNameOrder) {
    game::registerGameComponents();
    const fs::path assets = dir / "assets";
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((assets / rel).parent_path());
        std::ofstream(assets / rel) << text;
    };
    auto upg = [](int tab, float value, int levelBase) {
        return R"({"name": "Upg", "components": [{"type": "UpgradeGOManager", "upgradeTab": )" + std::to_string(tab) +
               R"(, "value": )" + std::to_string(value) + R"(, "priceBase": 10, "levelBase": )" +
               std::to_string(levelBase) + "}]}";
    };
    write("Prefabs/02UpgradeStage_1/b.json", upg(2, 2, 1));
    write("Prefabs/02UpgradeStage_1/a.json", upg(2, 1, 1));
    write("Prefabs/03UpgradeRoute_1/a.json", upg(3, 1, 1));
    write("Prefabs/03UpgradeRoute_1/b.json", upg(3, 1, 0));
    write("Prefabs/10_GOPenonton_1/a.json",
          R"({"name": "P0", "components": [{"type": "PenontonScript", "myID": 0, "goldValueDefault": 4}]})");
    write("Prefabs/10_GOPenonton_1/b.json",
          R"({"name": "P1", "components": [{"type": "PenontonScript", "myID": 1, "goldValueDefault": 6}]})");
    rt->resources().setAssetsDir(assets);
    prefs->setString("UpgGOManager301", "10; 3; 2");

    db->stageID = 1;
    db->refreshStageDataArray();
    db->refreshPenontonDataArray();
    ASSERT_EQ(db->arrayGOUpgStage.size(), 2u);
    ASSERT_EQ(db->arrayGOUpgRoute.size(), 2u);
    EXPECT_FLOAT_EQ(db->arrayGOUpgStage[0]->value, 1);  // a.json first
    EXPECT_EQ(db->arrayGOUpgStage[1]->myID, 1);
    EXPECT_EQ(db->arrayGOUpgStage[1]->saveKey, "UpgGOManager211");
    EXPECT_EQ(db->arrayGOUpgRoute[0]->level, 3);  // from the store
    EXPECT_EQ(db->penumpangMax, 2);
    ASSERT_EQ(db->arrayGOPenonton.size(), 2u);
    // route item 0: floor(1 x (12 - 1)) + fare of type 0; stage items at steps 1 add 0.
    EXPECT_EQ(db->getGoldTotalTarif(), 1 + 11 + 4);
}

}  // namespace
}  // namespace coretest
