// Missions: the draw, the stored mission and its progress, the prize, the page and the claim.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../core/CoreFixture.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "game/GameRegistry.h"
#include "game/events/MissionToken.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/MultipleImage.h"
#include "platform/Analytics.h"

namespace missiontest {
namespace {

namespace fs = std::filesystem;
using game::MissionManager;
namespace keys = game::keys;

// One mission template as a test describes it, turned into a JSON file by writeTemplates(). The
// defaults make an active gold mission with 3 points to go and a prize of 50, so a test spells out
// only what differs: {"M1", false} is the same mission, inactive.
struct Tpl {
    Tpl(std::string n, bool a = true, int max = 3, int p = 50, bool s = false, std::string k = {})
        : name(std::move(n)), active(a), pointMax(max), prize(p), stars(s), key(std::move(k)) {}
    std::string name;
    bool active;
    int pointMax;
    int prize;
    bool stars;
    std::string key;  // localisation key of the name
};

// Builds by hand the few objects the mission manager works with, on top of the core fixture: a
// mission tab with its marker, a page with its texts and claim button, and a folder of templates.
// A test writes templates and stored keys first and then calls init(), which restores or draws the
// mission.
class Missions : public coretest::CoreFixture {
protected:
    MissionManager* missions = nullptr;
    game::UIManager* ui = nullptr;
    eng::GameObject* tabMarker = nullptr;
    eng::GameObject* page = nullptr;

    void SetUp() override {
        CoreFixture::SetUp();
        // The templates name their component by type, so the types have to be registered before
        // init() loads them.
        game::registerGameComponents();
        rt->resources().setAssetsDir(dir / "assets");
        fs::create_directories(dir / "assets" / "Localization" / "Assets");
        // Each key holds the Indonesian text first and the English one second.
        std::ofstream(dir / "assets" / "Localization" / "Assets" / "T.json")
            << R"({"missionShare": ["Bagikan Foto", "Photo for friends"],
                  "labelMissionSuccess": ["Misi selesai!", "Mission complete!"]})";
        eng::GameObject* uiObj = rt->scene().createObject("UI");
        uiObj->setActive(false);
        ui = uiObj->addComponent<game::UIManager>();
        ui->tabMissionBtn = rt->scene().createObject("btn_tabMission");
        tabMarker = rt->scene().createObject("icon_new", ui->tabMissionBtn);
        tabMarker->setActive(false);
        missions = rt->scene().createObject("Managers")->addComponent<MissionManager>();
        // The manager is set before the page is made, and the page is in place before the scene is
        // bound.
        missions->uiContentGO = page = makePage();
        pieces.ui = ui;
        pieces.missions = missions;
        bindScene();
    }

    // The object names are part of the contract: the page is filled and read by these paths, so a
    // renamed child would not be found.
    eng::GameObject* makePage() {
        eng::GameObject* p = rt->scene().createObject("MissionContent");
        text("txt_name", p);
        text("txt_des", p);
        eng::GameObject* prize = rt->scene().createObject("txt_content_prize", p);
        text("txt_value", prize);
        eng::GameObject* icon = rt->scene().createObject("img_icon", prize);
        icon->addComponent<eng::Image>();
        // The order matters: the first image is shown for gold, the second for stars.
        icon->addComponent<game::MultipleImage>()->spriteImages = {"art/coin", "art/star"};
        eng::GameObject* claim = rt->scene().createObject("btn_ambilHadiah", p);
        // The listener reads missions when the button is pressed, not when the page is built.
        claim->addComponent<eng::Button>()->addListener([this] { missions->claimPrize(); });
        rt->scene().createObject("icon_new", claim)->setActive(false);
        return p;
    }

    // A template's place in the list becomes its id. Files of an earlier call are overwritten by
    // number but not removed, so a shorter second list would leave the old tail in the folder.
    void writeTemplates(const std::vector<Tpl>& tpls) {
        const fs::path folder = dir / "assets" / "Prefabs" / "RandomMissions";
        fs::create_directories(folder);
        for (std::size_t i = 0; i < tpls.size(); ++i) {
            const Tpl& t = tpls[i];
            nlohmann::json c = {{"type", "MissionToken"}, {"isActive", t.active},    {"nama", t.name},
                                {"description", "Do it"}, {"pointMax", t.pointMax},  {"prize", t.prize},
                                {"prizeIsStar", t.stars}, {"NamaLocalizedID", t.key}};
            // The leading zero keeps the order by name equal to the order by number: 09_m.json
            // comes before 10_m.json, where a bare 9 would sort after 10.
            const std::string file = (i < 10 ? "0" : "") + std::to_string(i) + "_m.json";
            std::ofstream(folder / file) << nlohmann::json{{"name", file}, {"components", {c}}}.dump();
        }
    }
    // n active gold templates "M0" ... with 3 points to go and a prize of 50.
    void writeTemplates(int n) {
        std::vector<Tpl> t;
        for (int i = 0; i < n; ++i) t.push_back({"M" + std::to_string(i)});
        writeTemplates(t);
    }

    // Gives -1 when there is no active mission, so it can be asked at any time; point() below
    // needs an active one.
    int activeID() const { return missions->currentActiveMissionToken ? missions->currentActiveMissionToken->ID : -1; }
    int point() const { return missions->currentActiveMissionToken->point; }
    // Searches below the path as well, so it may name a holder such as txt_content_prize, whose
    // text sits in a child.
    std::string pageText(const char* path) const { return page->find(path)->getComponentInChildren<eng::Text>()->text; }
    eng::Button* claimButton() const { return page->find("btn_ambilHadiah")->getComponent<eng::Button>(); }
};

TEST_F(Missions, AReportForAnotherIdChangesNothingNotEvenTheMarker) {
    writeTemplates(11);
    missions->init();
    const int id = activeID();
    ASSERT_GE(id, 1);
    missions->progressMissionID(id);
    ASSERT_EQ(point(), 1);
    // The first report switched the marker on. It is cleared and the store is flushed, so that a
    // marker or a dirty key seen later can only come from the reports in the loop.
    tabMarker->setActive(false);
    ASSERT_TRUE(prefs->flush());
    const std::string des = pageText("txt_des");

    // The ids in the list are 0 to 10, so the loop also tries one below and one above it.
    for (int other = -1; other <= 11; ++other) {
        if (other == id) continue;
        missions->progressMissionID(other);
    }
    EXPECT_EQ(point(), 1);
    EXPECT_FALSE(tabMarker->activeSelf());
    EXPECT_EQ(prefs->dirtyCount(), 0u) << "nothing written";
    EXPECT_EQ(pageText("txt_des"), des);

    missions->progressMissionID(id);
    EXPECT_EQ(point(), 2);
    EXPECT_TRUE(tabMarker->activeSelf());
    // Two of 3 points are made, and the page shows what is left: 3 - 2 = 1.
    EXPECT_EQ(pageText("txt_des"), "Do it 1x");
}

TEST_F(Missions, AFreshInstallNeverDrawsIndexZeroFirst) {
    writeTemplates(3);
    std::set<int> drawn;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        missions->reseedDraws(seed);
        // Each seed gets a fresh install: no stored keys and a last mission of 0. Because the draw
        // leaves out the last mission, 0 cannot come up while another can be drawn.
        prefs->deleteAll();
        missions->lastMissionID = 0;
        missions->init();
        drawn.insert(activeID());
        EXPECT_EQ(prefs->getInt(keys::kCurrentMission, -1), activeID());
        EXPECT_EQ(prefs->getInt(keys::kCurrentMissionPoint, -1), 0);
    }
    // Both remaining ids must turn up over the 200 seeds, so a draw stuck on one of them fails
    // too.
    EXPECT_EQ(drawn, (std::set<int>{1, 2}));
}

TEST_F(Missions, OnlyTemplateZeroActiveOnAFreshInstallStillStartsWithIt) {
    writeTemplates({{"M0"}, {"M1", false}, {"M2", false}});
    missions->init();
    // Index 0 is also the last mission here, but with nothing else to draw that exclusion gives
    // way.
    EXPECT_EQ(activeID(), 0);
    EXPECT_EQ(prefs->getInt(keys::kCurrentMission, -1), 0);
}

TEST_F(Missions, NoDrawableTemplateLeavesNoMissionAndReportsAreHarmless) {
    writeTemplates({{"M0", false}, {"M1", false}});
    missions->init();
    EXPECT_EQ(missions->currentActiveMissionToken, nullptr);
    // A report, a direct point and a claim must all cope with the null token, and none of them may
    // pay.
    missions->progressMissionID(0);
    missions->addPoint(1);
    missions->claimPrize();
    EXPECT_EQ(db->gold, 0);
    EXPECT_FALSE(claimButton()->interactable);
}

TEST_F(Missions, AStoredMissionThatCannotBeRestoredIsDrawnAgainWithNoProgress) {
    struct Case {
        int stored;
        const char* why;
    };
    for (const Case c : {Case{2, "inactive"}, Case{99, "past the list"}, Case{-1, "negative"}}) {
        SCOPED_TRACE(c.why);
        writeTemplates({{"M0"}, {"M1"}, {"M2", false}, {"M3"}});
        prefs->setInt(keys::kCurrentMission, c.stored);
        // The progress belongs to the mission that is lost; carried over, it would leave the newly
        // drawn one a point short of its prize.
        prefs->setInt(keys::kCurrentMissionPoint, 2);
        missions->init();
        // Has to stop the round on failure: activeID() would give -1, and point() would read
        // through the null token.
        ASSERT_NE(missions->currentActiveMissionToken, nullptr);
        EXPECT_NE(activeID(), c.stored);
        // The inactive template must stay out of the draw in the other two cases as well.
        EXPECT_NE(activeID(), 2);
        EXPECT_EQ(point(), 0);
        EXPECT_EQ(prefs->getInt(keys::kCurrentMission), activeID());
        EXPECT_EQ(prefs->getInt(keys::kCurrentMissionPoint), 0);
    }
}

TEST_F(Missions, AStoredMissionComesBackWithItsProgress) {
    writeTemplates(4);
    struct Case {
        int stored, point;
        const char* des;
    };
    // The mission needs 3 points, so 0 to 3 are kept as they are. 4 and -1 lie outside that range
    // and start again from 0, which shows as the full 3x.
    for (const Case c :
         {Case{2, 2, "Do it 1x"}, Case{3, 3, "Misi selesai!"}, Case{4, 0, "Do it 3x"}, Case{-1, 0, "Do it 3x"}}) {
        SCOPED_TRACE(c.stored);
        prefs->setInt(keys::kCurrentMission, 3);
        prefs->setInt(keys::kCurrentMissionPoint, c.stored);
        missions->init();
        EXPECT_EQ(activeID(), 3);
        EXPECT_EQ(point(), c.point);
        EXPECT_EQ(pageText("txt_des"), c.des);
    }
}

TEST_F(Missions, GoldGrowsWithPopularityStarsDoNot) {
    struct Case {
        int id;
        std::int64_t paid;
        const char* shown;
        const char* icon;
    };
    writeTemplates({{"M0"}, {"Gold", true, 2, 50, false}, {"Stars", true, 2, 5, true}});
    // Raises the gold mission's prize of 50 to a payout of 125; the claim test further down, which
    // leaves the multiplier alone, gets 100 for the same 50. The star prize of 5 stays 5.
    db->characterBonusMultiplier = 1.25f;
    for (const Case c : {Case{1, 125, "125", "art/coin"}, Case{2, 5, "5", "art/star"}}) {
        SCOPED_TRACE(c.icon);
        prefs->setInt(keys::kCurrentMission, c.id);
        // Two of 2 points are stored, so the mission comes back complete and can be claimed
        // without a report.
        prefs->setInt(keys::kCurrentMissionPoint, 2);
        missions->init();
        ASSERT_EQ(activeID(), c.id);
        EXPECT_EQ(missions->currentPrize, c.paid);
        EXPECT_EQ(pageText("txt_content_prize"), c.shown);
        EXPECT_EQ(page->find("txt_content_prize/img_icon")->getComponent<eng::Image>()->sprite, c.icon);
        ASSERT_TRUE(claimButton()->interactable);
        // Earlier claims stay in the totals, so the payout is measured as a difference, and the
        // other currency must not move.
        const std::int64_t gold = db->gold, stars = db->stars;
        claimButton()->press();
        EXPECT_EQ(db->gold - gold, c.id == 1 ? c.paid : 0);
        EXPECT_EQ(db->stars - stars, c.id == 2 ? c.paid : 0);
    }
}

TEST_F(Missions, ACompleteMissionIsClaimedOnceAndTheNextOneIsStoredWithThePrize) {
    writeTemplates(3);
    prefs->setInt(keys::kCurrentMission, 1);
    prefs->setInt(keys::kCurrentMissionPoint, 0);
    missions->init();
    EXPECT_FALSE(claimButton()->interactable);
    for (int i = 0; i < 5; ++i) missions->progressMissionID(1);  // two after completion
    // Five reports came in, but the points stop at the 3 the mission needs.
    EXPECT_EQ(point(), 3);
    EXPECT_EQ(pageText("txt_des"), "Misi selesai!");
    ASSERT_TRUE(claimButton()->interactable);
    EXPECT_TRUE(page->find("btn_ambilHadiah/icon_new")->activeSelf());

    // Empties the log, so the last event read below belongs to the claim.
    platform::clearLoggedAnalyticsEvents();
    claimButton()->press();
    EXPECT_EQ(db->gold, 100);
    EXPECT_NE(activeID(), 1) << "the claimed mission is not drawn next";
    EXPECT_EQ(point(), 0);
    EXPECT_FALSE(claimButton()->interactable);
    ASSERT_FALSE(platform::loggedAnalyticsEvents().empty());
    EXPECT_EQ(platform::loggedAnalyticsEvents().back().name, "sukses_klaim_mission");
    EXPECT_EQ(platform::loggedAnalyticsEvents().back().param, "mission_name");
    EXPECT_TRUE(platform::loggedAnalyticsEvents().back().hasText) << "the mission's name, not its number";
    // Already in the file: the prize and the next mission together.
    EXPECT_EQ(prefs->dirtyCount(), 0u);
    // A second store on the same file shows what is on disk, apart from what the running one holds
    // in memory. If only one of the two were saved, a restart could pay twice or lose the prize.
    auto file = eng::PrefStore::open(dir / "prefs.db");
    EXPECT_EQ(file->getString(keys::kGold), "100");
    EXPECT_EQ(file->getInt(keys::kCurrentMission), activeID());
    EXPECT_EQ(file->getInt(keys::kCurrentMissionPoint), 0);

    missions->claimPrize();  // not complete: pays nothing
    EXPECT_EQ(db->gold, 100);
    EXPECT_EQ(point(), 0);
}

TEST_F(Missions, TheSharingMissionIsNeverDrawnInAnyLanguage) {
    // Its Indonesian name has no "Share" in it; its own name does.
    writeTemplates({{"M0"}, {"Share Foto", true, 1, 5, true, "missionShare"}, {"M2"}});
    // Makes sure the translated name is the one in use; otherwise the test would pass even if the
    // draw looked for "Share" in the shown name.
    ASSERT_EQ(game::LEManager::lookup("missionShare"), "Bagikan Foto");
    missions->init();
    ASSERT_EQ(missions->token(1)->nama, "Bagikan Foto");
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
        missions->reseedDraws(seed);
        // Runs through 0, 1 and 2 as the last mission, so the sharing one is kept out whichever id
        // the draw already has to avoid.
        missions->lastMissionID = static_cast<int>(seed % 3);
        missions->resetMissionContent();
        ASSERT_NE(activeID(), 1) << "seed " << seed;
    }
}

TEST_F(Missions, EachCountedShakePeakAddsOnePointAndStoresBothKeys) {
    // Ten fillers put the shaking mission at id 10, where shakes report, and its 50 points are far
    // more than this test can use up.
    writeTemplates(
        {{"M0"}, {"M1"}, {"M2"}, {"M3"}, {"M4"}, {"M5"}, {"M6"}, {"M7"}, {"M8"}, {"M9"}, {"Shake", true, 50}});
    prefs->setInt(keys::kCurrentMission, 10);
    prefs->setInt(keys::kCurrentMissionPoint, 0);
    missions->init();
    ASSERT_EQ(activeID(), 10);
    auto h = std::make_unique<eng::NullHaptics>();
    rt->setHaptics(std::move(h));
    auto* shake = rt->scene().createObject("Shaker")->addComponent<game::ShakeControler>();
    pieces.shake = shake;
    bindScene();
    // The device lies still. Two seconds of this let the shake detector settle, and peaks counted
    // on the way go into the base values below.
    rt->input().setAcceleration({0, -1, 0});
    for (int i = 0; i < 120; ++i) rt->frame(1.0f / 60);
    const int peaks = shake->shakeCount, points = point();
    ASSERT_EQ(points, peaks);
    for (int jerk = 1; jerk <= 3; ++jerk) {
        // With both keys gone and -1 as the default on reading, the checks below pass only if this
        // very peak wrote them both again.
        prefs->deleteKey(keys::kCurrentMission);
        prefs->deleteKey(keys::kCurrentMissionPoint);
        // One jerk is 0.1 s of added acceleration and 0.1 s of rest; the rest lets the next jerk
        // count as a new peak.
        rt->input().setAcceleration({0, -1, 2});
        for (int i = 0; i < 6; ++i) rt->frame(1.0f / 60);
        rt->input().setAcceleration({0, -1, 0});
        for (int i = 0; i < 6; ++i) rt->frame(1.0f / 60);
        ASSERT_EQ(shake->shakeCount, peaks + jerk);
        EXPECT_EQ(point(), points + jerk);
        EXPECT_EQ(prefs->getInt(keys::kCurrentMission, -1), 10);
        EXPECT_EQ(prefs->getInt(keys::kCurrentMissionPoint, -1), points + jerk);
    }
}

// Checks the shipped assets rather than made-up ones. The game reports progress by number, so a
// template file added, removed or renamed out of order would send points to the wrong mission.
TEST(MissionTemplates, ElevenInTheOrderOfTheIdsWithTextsInBothLanguages) {
    game::registerGameComponents();
    eng::Clock clock = eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00"));
    eng::Runtime rt(clock, nullptr, 1);
    rt.resources().setAssetsDir(LP_ASSETS_DIR);
    const auto tpls = rt.resources().loadAllTemplates(MissionManager::kTemplateFolder);
    ASSERT_EQ(tpls.size(), static_cast<std::size_t>(MissionManager::kMissions));
    // The first word of each key names what reports to that id.
    const char* expected[] = {"missionKecoa",   "missionMiniGameLike", "missionArisan",   "missionKendang",
                              "missionUpgChar", "missionUpgStage",     "missionUpgRoute", "missionLikeMoney",
                              "missionShare",   "missionTap",          "missionShake"};
    std::ifstream in(fs::path(LP_ASSETS_DIR) / "Localization" / "Assets" / "MissionTexts.json");
    const auto texts = nlohmann::json::parse(in);
    for (std::size_t i = 0; i < tpls.size(); ++i) {
        const auto* t = tpls[i]->getComponent<game::MissionToken>();
        ASSERT_NE(t, nullptr);
        // The position in the loaded list is the id, so this ties number and mission together:
        // index 3 must be missionKendang, index 10 missionShake.
        EXPECT_EQ(t->NamaLocalizedID, expected[i]);
        EXPECT_FALSE(t->icon.empty());
        EXPECT_GT(t->pointMax, 0);
        EXPECT_GT(t->prize, 0);
        // Only index 8 may count as the sharing mission; it is the one the draw leaves out.
        EXPECT_EQ(t->isShareMission(), i == 8);
        // A mission needs two entries, its name and its description under the same key with "Des"
        // added, such as missionShake and missionShakeDes, with one text for each of the two
        // languages.
        for (const std::string& key : {t->NamaLocalizedID, t->NamaLocalizedID + "Des"}) {
            ASSERT_TRUE(texts.contains(key)) << key;
            EXPECT_EQ(texts[key].size(), 2u);
        }
    }
}

}  // namespace
}  // namespace missiontest
