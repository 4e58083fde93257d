// The part of the local store the core loop writes: currencies with the save
// document, drummer timers, the clock, the bundle on quit; and the text lookup.
#include <fstream>

#include "CoreFixture.h"
#include "engine/Resources.h"
#include "game/events/MiniGameManager.h"
#include "game/localisation/LEManager.h"

namespace coretest {
namespace {

class Store : public CoreFixture {};

TEST_F(Store, CurrenciesAndDocumentRoundTripAndBadTextsAreIgnored) {
    db->gold = -42;
    db->stars = 17;
    db->JSONSaveFile["Other"] = "kept";
    db->saveDataGold();
    EXPECT_EQ(prefs->getString("LintParDataGold"), "-42");
    EXPECT_EQ(prefs->getString("LintParDataRes"), "17");
    EXPECT_EQ(prefs->getString("LintParSaveDataJson"), R"({"LintDG":"-42","LintDStr":"17","Other":"kept"})");

    db->gold = 0;
    db->stars = 0;
    prefs->setString("LintParDataGold", "  9000000000 ");
    db->loadDataGold();
    EXPECT_EQ(db->gold, 9000000000);
    EXPECT_EQ(db->stars, 17);

    prefs->setString("LintParDataGold", "12abc");
    prefs->setString("LintParDataRes", "99999999999");  // beyond 32 bits
    db->loadDataGold();
    EXPECT_EQ(db->gold, 9000000000);
    EXPECT_EQ(db->stars, 17);
}

TEST_F(Store, DrummerTimersAreThreeWholeNumbersInKeyOrder) {
    ms->timerWaitTukangKendang = 7199;
    ms->timerWaitMasKendangAd = 600;
    ms->timerActiveTukangKendang = 0;
    db->saveDataWait();
    EXPECT_EQ(prefs->getString("LintParDataWait"), "7199; 600; 0");

    prefs->setString("LintParDataWait", " 10 ;20;x");
    db->loadDataWait();
    EXPECT_FLOAT_EQ(ms->timerWaitTukangKendang, 10);
    EXPECT_FLOAT_EQ(ms->timerWaitMasKendangAd, 20);
    EXPECT_FLOAT_EQ(ms->timerActiveTukangKendang, 0);  // unreadable entry keeps its value
}

TEST_F(Store, ClockIsMinutesSinceYearOneAndIsFlushed) {
    const double start = static_cast<double>(clock.nowLocalTicks()) / 600'000'000.0;
    EXPECT_DOUBLE_EQ(db->loadDataTime(), start);  // nothing stored: no time has passed
    clock.advance(1.5);
    db->saveDataTime();
    const std::string text = prefs->getString("LintParDataTime");
    EXPECT_EQ(text.substr(text.find('.')), ".025");
    EXPECT_NEAR(db->loadDataTime(), start + 0.025, 1e-6);
    EXPECT_EQ(prefs->dirtyCount(), 0u);
}

TEST_F(Store, QuitDuringAMiniGameStoresNothing) {
    auto* mg = rt->scene().createObject("MiniGames")->addComponent<game::MiniGameManager>();
    db->gold = 5;
    mg->isMiniGameMode = true;
    db->saveAllData();
    EXPECT_FALSE(prefs->hasKey("LintParDataGold"));
    EXPECT_FALSE(prefs->hasKey("LintParDataWait"));
    mg->isMiniGameMode = false;
    db->saveAllData();
    EXPECT_EQ(prefs->getString("LintParDataGold"), "5");
    EXPECT_EQ(prefs->getString("LintParDataWait"), "7200; 0; 0");
}

TEST_F(Store, TextsComeFromTheFirstFileThatHasTheKey) {
    const fs::path folder = dir / "assets" / "Localization" / "Assets";
    fs::create_directories(folder);
    std::ofstream(folder / "a.json") << R"({"hello": ["Halo", "Hello"], "onlyId": ["Saja"]})";
    std::ofstream(folder / "b.json") << R"({"hello": ["Hai", "Hi"], "bye": ["Dadah", "Bye"]})";
    std::ofstream(folder / "c.json") << "not json at all";
    rt->resources().setAssetsDir(dir / "assets");

    auto* le = rt->scene().createObject("LE")->addComponent<game::LEManager>();
    EXPECT_EQ(game::LEManager::instance, le);
    EXPECT_EQ(le->GetLocString("hello"), "Halo");
    EXPECT_EQ(le->GetLocString("bye"), "Dadah");
    EXPECT_EQ(le->GetLocString("nope"), "nope");
    EXPECT_FALSE(game::LEManager::lookup("nope").has_value());

    prefs->setInt("LintParLangID", 1);
    le->loadTexts();
    EXPECT_EQ(game::LEManager::text("hello"), "Hello");
    EXPECT_EQ(game::LEManager::text("onlyId"), "");  // no English text

    game::UpgradeGOManager* u = item(1, 1, 1, 1);
    u->nama = "Template name";
    u->deskripsiDefault = "Template text";
    u->NamaLocalizedID = "bye";
    u->fiturUnlockLocalizeID = {"hello", "nope"};
    u->updateLocalized();
    EXPECT_EQ(u->nama, "Bye");
    EXPECT_EQ(u->deskripsiDefault, "Template text");  // "byeDes" has no text: the template's stays
    EXPECT_EQ(u->fiturUnlock, (std::vector<std::string>{"Hello", "nope"}));
}

}  // namespace
}  // namespace coretest
