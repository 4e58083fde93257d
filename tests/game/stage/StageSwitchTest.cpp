// The stage switch: the driver's look and facing per stage, a fresh audience
// of the new stage's size, and a newly bought stage announced once, 0.1 s
// later, with fresh items.
#include "StageFixture.h"

#include <fstream>

#include "engine/PrefStore.h"
#include "engine/Registry.h"
#include "game/GameRegistry.h"
#include "game/localisation/LEManager.h"
#include "game/stage/SupirScript.h"

namespace {

using eng::GameObject;
using stagetest::StageFixture;
namespace fs = std::filesystem;

// Tries the move from one stage to another with four stages: the fixture's bus and three venues
// added here. A test sets the stage number in the player state and has the controller refresh,
// then looks at what was switched, from the stages and the driver to seats, items and audience.
// The second test writes JSON templates into the temporary assets folder, from which the new
// stage's items and guests are built, and then advances time by hand to reach the delayed
// announcement.
class StageSwitchTest : public StageFixture {
protected:
    std::vector<GameObject*> stages;

    void SetUp() override {
        StageFixture::SetUp();
        eng::registerEngineComponents();
        game::registerGameComponents();
        stages = {stage};
        for (int s = 1; s < 4; ++s) {
            // Each call refills the fixture's seats, so afterwards they are the last venue's five;
            // the controller still has the bus's four until a switch, which is how the count of 5
            // later shows the change.
            GameObject* st = makeStage(("Venue" + std::to_string(s)).c_str(), {-3, -1, 1, 3, 5});
            st->getComponent<game::BusScript>()->myID = s;
            stages.push_back(st);
        }
        ms->mainStageArray = stages;
    }

    void writeTemplate(const std::string& folder, const std::string& name, const std::string& json) {
        fs::create_directories(dir / "assets/Prefabs" / folder);
        std::ofstream(dir / "assets/Prefabs" / folder / (name + ".json")) << json;
    }
    static std::string item(int tab, int levelBase) {
        return R"({"name": "Item", "components": [{"type": "UpgradeGOManager", "upgradeTab": )" + std::to_string(tab) +
               R"(, "priceBase": 100, "levelBase": )" + std::to_string(levelBase) + R"(, "levelMax": 3}]})";
    }
    static std::string passenger(int id) {
        return R"({"name": "Guest)" + std::to_string(id) + R"(", "components": [{"type": "PenontonScript", "myID": )" +
               std::to_string(id) + R"(, "goldValueDefault": 5}]})";
    }
};

TEST_F(StageSwitchTest, TheDriverWearsTheStagesLookAndFacesAwayOffTheBus) {
    GameObject* driver = rt->scene().createObject("Driver");
    auto* supir = driver->addComponent<game::SupirScript>();
    std::vector<eng::Animator*> animators;
    for (int k = 0; k < 4; ++k) {
        GameObject* look = rt->scene().createObject("Supir" + std::to_string(k), driver);
        animators.push_back(look->addComponent<eng::Animator>());
        supir->myAniGO.push_back(look);
    }
    ms->pakSupir = driver;
    // Ends on 0, so the return to the bus is tested too: the driver has to turn back from 180 to 0
    // degrees.
    for (int id : {1, 2, 3, 0}) {
        SCOPED_TRACE(id);
        db->stageID = id;
        ms->refreshCurrentStage();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(supir->myAniGO[k]->activeSelf(), k == id);
        EXPECT_EQ(supir->myAnimator, animators[id]);
        EXPECT_EQ(driver->eulerAngles().y, id == 0 ? 0.0f : 180.0f);
        EXPECT_EQ(ms->mainBus, stages[id]);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(stages[s]->activeSelf(), s == id);
    }
}

TEST_F(StageSwitchTest, ANewStageIsAnnouncedOnceWithFreshItemsAndAFreshAudience) {
    // Stage 1: two route stops open from the start (three guests), two stage items.
    writeTemplate("02UpgradeStage_1", "00_a", item(2, 0));
    writeTemplate("02UpgradeStage_1", "01_b", item(2, 0));
    // Two stops start at level 1 and one at level 0, so the limit becomes 1 + 2 = 3 guests.
    writeTemplate("03UpgradeRoute_1", "00_a", item(3, 1));
    writeTemplate("03UpgradeRoute_1", "01_b", item(3, 1));
    writeTemplate("03UpgradeRoute_1", "02_c", item(3, 0));
    for (int i = 0; i < 3; ++i) writeTemplate("10_GOPenonton_1", "0" + std::to_string(i), passenger(i));
    // The second value is the level: it is read back as 3 first, and as 0 once the items are
    // fresh.
    prefs->setString("UpgGOManager201", "5000; 3; 2");  // left over from an earlier save
    GameObject* popup = rt->scene().createObject("UIPopupYes");
    popup->setActive(false);
    auto* content = rt->scene().createObject("txt_content", popup)->addComponent<eng::Text>();
    ui->UIPopupYes = popup;

    db->penumpangMax = 1;
    // Seats one guest on the bus, so that the switch has a fare to collect.
    ms->fillAudience();
    ASSERT_EQ(ms->arrayPenonton.size(), 1u);
    const std::int64_t before = db->gold;
    ms->isNewStage = true;
    db->stageID = 1;
    ms->refreshCurrentStage();
    EXPECT_GT(db->gold, before) << "the bus's guest paid on leaving";
    ASSERT_EQ(db->arrayGOUpgStage.size(), 2u);
    EXPECT_EQ(db->arrayGOUpgStage[0]->level, 3) << "the stored items until the announcement";
    EXPECT_EQ(db->penumpangMax, 3);
    ASSERT_EQ(ms->arrayPenonton.size(), 3u);
    std::vector<int> types;
    for (GameObject* m : ms->arrayPenonton) types.push_back(m->getComponent<game::PenontonScript>()->myID);
    EXPECT_EQ(types, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(ms->arraySeat.size(), 5u);

    advance(0.05f);
    EXPECT_FALSE(popup->activeSelf()) << "not before 0.1 s";
    // Two more steps of 0.05 s bring the time to 0.15 s, past the 0.1 s delay.
    advance(0.1f);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(content->text, game::LEManager::text("popupPanggungBaru"));
    EXPECT_FALSE(ms->isNewStage);
    EXPECT_EQ(db->arrayGOUpgStage[0]->level, 0) << "fresh";
    // Position 0 means that the text starts with the base price of 100 and level 0; what follows
    // is left open.
    EXPECT_EQ(prefs->getString("UpgGOManager201").rfind("100; 0;", 0), 0u) << prefs->getString("UpgGOManager201");

    // Closed by hand, and the flag is down by now, so a popup seen after 0.3 s could only be a
    // second announcement.
    popup->setActive(false);
    db->stageID = 1;
    ms->refreshCurrentStage();
    advance(0.3f);
    EXPECT_FALSE(popup->activeSelf()) << "announced once";
}

}  // namespace
