// The part of the local store the core loop writes: currencies with the save
// document, drummer timers, the clock, the bundle on quit; and the text lookup.
#include <fstream>

#include "CoreFixture.h"
#include "engine/Numeric.h"
#include "engine/Resources.h"
#include "game/events/MiniGameManager.h"
#include "game/localisation/LEManager.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"
#include "game/ui/UIManager.h"

namespace coretest {
namespace {

// Checks the texts that GameDatabase's save and load methods keep in prefs and in the JSON save
// document. Most tests set fields, save, compare the exact text, then store a damaged or older
// text and load it back. A save changes prefs in memory, and only a flush puts it into the file,
// so tests about a kill read through a second store opened on that file. Methods that touch the UI
// or mini-games find them through the bound scene. The last test covers the localised texts.
class Store : public CoreFixture {
protected:
    // What a restart after a kill would read: only what has been flushed to the file.
    std::unique_ptr<eng::PrefStore> afterKill() { return eng::PrefStore::open(dir / "prefs.db"); }

    game::UIManager* makeUi() {
        eng::GameObject* o = rt->scene().createObject("UI");
        // The inactive object keeps the UI's own start-up from running; the tests need only its
        // fields and methods.
        o->setActive(false);
        auto* ui = o->addComponent<game::UIManager>();
        pieces.ui = ui;
        bindScene();
        return ui;
    }

    template <class Script>
    std::vector<eng::GameObject*> unlockables(std::initializer_list<bool> flags) {
        std::vector<eng::GameObject*> out;
        for (bool f : flags) {
            eng::GameObject* o = rt->scene().createObject("Unlockable");
            o->setActive(false);
            o->addComponent<Script>()->isUnlocked = f;
            out.push_back(o);
        }
        return out;
    }

    template <class Script>
    static std::vector<bool> flagsOf(const std::vector<eng::GameObject*>& objects) {
        std::vector<bool> out;
        for (auto* o : objects) out.push_back(o->getComponent<Script>()->isUnlocked);
        return out;
    }
};

TEST_F(Store, CurrenciesAndDocumentRoundTripAndBadTextsAreIgnored) {
    db->gold = -42;
    db->stars = 17;
    db->JSONSaveFile["Other"] = "kept";
    db->saveDataGold();
    EXPECT_EQ(prefs->getString("LintParDataGold"), "-42");
    EXPECT_EQ(prefs->getString("LintParDataRes"), "17");
    // Amounts are stored as strings, and the library keeps object keys sorted, so the whole text
    // can be compared. Entries that the currency save does not own, such as Other, survive it.
    EXPECT_EQ(prefs->getString("LintParSaveDataJson"), R"({"LintDG":"-42","LintDStr":"17","Other":"kept"})");

    db->gold = 0;
    db->stars = 0;
    // Nine billion does not fit in 32 bits, so this checks that gold is read as a 64-bit number,
    // with the spaces around it ignored.
    prefs->setString("LintParDataGold", "  9000000000 ");
    db->loadDataGold();
    EXPECT_EQ(db->gold, 9000000000);
    EXPECT_EQ(db->stars, 17);

    // Without a readable copy in the save document, unreadable texts keep the amounts.
    db->JSONSaveFile.erase("LintDG");
    db->JSONSaveFile.erase("LintDStr");
    prefs->setString("LintParDataGold", "12abc");
    prefs->setString("LintParDataRes", "99999999999");  // beyond 32 bits
    db->loadDataGold();
    EXPECT_EQ(db->gold, 9000000000);
    EXPECT_EQ(db->stars, 17);
}

// An unreadable stored amount is neither believed nor silently replaced: the save
// document's copy stands in when it reads, and then goes back into the store.
TEST_F(Store, UnreadableCurrenciesTakeTheSaveDocumentsReadableCopy) {
    const char* const absent = nullptr;
    const struct {
        // A null document text means that the key is missing altogether, which differs from a copy
        // that is present but unreadable.
        const char *gold, *docGold, *stars, *docStars;
        std::int64_t wantGold;
        std::int32_t wantStars;
    } cases[] = {
        {"abc", "500", "3", "9", 500, 3},                       // the store's readable stars win over the copy
        {"99999999999999999999", "700", "x", " 12 ", 700, 12},  // beyond 64 bits
        {"-9223372036854775809", "-25", "99999999999", "17", -25, 17},
        {"abc", absent, "", absent, 42, 4},  // no copy: the amounts keep their values
        {"abc", "also junk", "2147483648", "2147483648", 42, 4},
        {"123", "500", "5", "6", 123, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gold) + " / " + (c.docGold ? c.docGold : "(none)"));
        // A recovered amount is written back to the store, so both the store and the document are
        // emptied to keep one case out of the next.
        prefs->deleteAll();
        db->JSONSaveFile = nlohmann::json::object();
        if (c.docGold) db->JSONSaveFile["LintDG"] = c.docGold;
        if (c.docStars) db->JSONSaveFile["LintDStr"] = c.docStars;
        prefs->setString("LintParDataGold", c.gold);
        prefs->setString("LintParDataRes", c.stars);
        // 42 and 4 stand for the amounts held before loading. A case that expects them back
        // expects that nothing readable was found.
        db->gold = 42;
        db->stars = 4;
        db->loadDataGold();
        EXPECT_EQ(db->gold, c.wantGold);
        EXPECT_EQ(db->stars, c.wantStars);
        // Gold was recovered when the result is neither the held 42 nor what the store already
        // said. For abc with a copy of 500 the store must now say 500; for a plain 123 it stays
        // 123, and unreadable text without a copy stays as it was.
        const bool recovered = c.wantGold != 42 && eng::num::formatInt(c.wantGold) != c.gold;
        EXPECT_EQ(prefs->getString("LintParDataGold"), recovered ? eng::num::formatInt(c.wantGold) : c.gold)
            << "the copy goes back into the store; otherwise nothing is written over the text";
    }
}

TEST_F(Store, DrummerTimersAreThreeWholeNumbersInKeyOrder) {
    ms->timerWaitTukangKendang = 7199;
    ms->timerWaitMasKendangAd = 600;
    ms->timerActiveTukangKendang = 0;
    db->saveDataWait();
    // The order is the wait, the ad wait, then the active time, with no separator after the last
    // number, unlike the unlock lists.
    EXPECT_EQ(prefs->getString("LintParDataWait"), "7199; 600; 0");

    // Spaces around an entry do not matter, and each entry is read by itself: the bad third one
    // does not stop the first two.
    prefs->setString("LintParDataWait", " 10 ;20;x");
    db->loadDataWait();
    EXPECT_FLOAT_EQ(ms->timerWaitTukangKendang, 10);
    EXPECT_FLOAT_EQ(ms->timerWaitMasKendangAd, 20);
    EXPECT_FLOAT_EQ(ms->timerActiveTukangKendang, 0);  // unreadable entry keeps its value
}

TEST_F(Store, ClockIsMinutesSinceYearOneAndIsFlushed) {
    // A minute is 600,000,000 ticks, so dividing gives minutes with a fraction.
    const double start = static_cast<double>(clock.nowLocalTicks()) / 600'000'000.0;
    EXPECT_DOUBLE_EQ(db->loadDataTime(), start);  // nothing stored: no time has passed
    clock.advance(1.5);
    db->saveDataTime();
    const std::string text = prefs->getString("LintParDataTime");
    // 1.5 s is 1.5 / 60 = 0.025 minutes. The text ends exactly so because the test clock starts on
    // a whole minute.
    EXPECT_EQ(text.substr(text.find('.')), ".025");
    EXPECT_NEAR(db->loadDataTime(), start + 0.025, 1e-6);
    // Saving the time also flushes, so nothing is left pending. The once-a-second save relies on
    // this to carry other changed records into the file.
    EXPECT_EQ(prefs->dirtyCount(), 0u);
}

TEST_F(Store, UnlockListsAreFlagListsWithTheTrailingSeparator) {
    ms->mainCharArray = unlockables<game::CharacterScript>({true, false, true});
    ms->mainStageArray = unlockables<game::BusScript>({true, false, false, true});
    ms->kucingKeberuntungan = rt->scene().createObject("Cat");
    db->saveDataIAP();
    // Every flag is followed by a separator, the last one included, and the same text goes into
    // the save document under a shorter key.
    EXPECT_EQ(prefs->getString("LintParDataMainCharUnlocked"), "1; 0; 1; ");
    EXPECT_EQ(prefs->getString("LintParDataStageUnlocked"), "1; 0; 0; 1; ");
    EXPECT_EQ(prefs->getString("LintParDataKucingKeberuntungan"), "1");
    EXPECT_EQ(db->JSONSaveFile["LintDCh"], "1; 0; 1; ");
    EXPECT_EQ(db->JSONSaveFile["LintDSt"], "1; 0; 0; 1; ");
    EXPECT_EQ(db->JSONSaveFile["LintDKuc"], "1");

    // A shorter list leaves the rest as they are; an entry "counts" when it holds a 1.
    prefs->setString("LintParDataMainCharUnlocked", "0; 1;");
    // Read against four stages: 0 and x clear the first two, 11 sets the third because it contains
    // a 1, the fourth is owned whatever its entry says, and the two extra entries are ignored.
    prefs->setString("LintParDataStageUnlocked", " 0 ; x ; 11; 0; 1; 1; ");
    ms->kucingKeberuntungan->setActive(false);
    db->loadDataIAP();
    EXPECT_EQ(flagsOf<game::CharacterScript>(ms->mainCharArray), (std::vector<bool>{false, true, true}));
    // Stage 3 is owned in every case, even where the list says "0".
    EXPECT_EQ(flagsOf<game::BusScript>(ms->mainStageArray), (std::vector<bool>{false, false, true, true}));

    // So is performer 4.
    ms->mainCharArray = unlockables<game::CharacterScript>({true, false, true, false, false});
    prefs->setString("LintParDataMainCharUnlocked", "1; 0; 0; 0; 0; ");
    db->loadDataIAP();
    EXPECT_EQ(flagsOf<game::CharacterScript>(ms->mainCharArray), (std::vector<bool>{true, false, false, false, true}));
    // The cat was switched off before loading, so the stored 1 is what turned it on again.
    EXPECT_TRUE(ms->kucingKeberuntungan->activeSelf());
}

TEST_F(Store, OptionsAreFourNumbersAndAnOldThreeEntryTextTurnsTheEffectsOn) {
    game::UIManager* ui = makeUi();
    ui->soundMute = 1;
    db->saveDataOption();
    // The order is music, sound, vibration, effects, and 1 means muted.
    EXPECT_EQ(prefs->getString("LintParDataOption"), "0; 1; 0; 0");

    const struct {
        const char* stored;
        float music, sound, vibrate, vfx;
    } cases[] = {
        {"0; 1; 0; 0", 0, 1, 0, 0},
        {"1; 1; 1", 1, 1, 1, 0},
        {" 1;0 ; 1 ; 1", 1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        // 0.5 is neither of the stored values, so a switch that the load fails to set shows up in
        // the checks. The three-entry text must therefore set the effects switch to 0 and not just
        // skip it.
        ui->musicMute = ui->soundMute = ui->vibrateMute = ui->vfxMute = 0.5f;
        prefs->setString("LintParDataOption", c.stored);
        db->loadDataOption();
        EXPECT_EQ(ui->musicMute, c.music) << c.stored;
        EXPECT_EQ(ui->soundMute, c.sound) << c.stored;
        EXPECT_EQ(ui->vibrateMute, c.vibrate) << c.stored;
        EXPECT_EQ(ui->vfxMute, c.vfx) << c.stored;
    }
    // Applying the options writes them back in the same form.
    EXPECT_EQ(prefs->getString("LintParDataOption"), "1; 0; 1; 1");
}

TEST_F(Store, ResetErasesProgressButKeepsStarsAndRewritesFreshRecords) {
    game::UIManager* ui = makeUi();
    game::UpgradeGOManager* u = item(1, 1, 4, 3);
    u->priceBase = 100;
    u->price = 900;
    u->levelBase = 1;
    u->saveKey = "UpgGOManager10";
    db->arrayGOUpgChar = {u};
    db->gold = 5000;
    db->stars = 12;
    prefs->setString("LintParDataOpening", "2");
    prefs->setInt("LintParLangID", 1);
    // The progress is put into the file first, so the checks below prove that the reset removes it
    // there and not only in memory.
    prefs->flush();

    ui->resetAllData();
    prefs->flush();
    auto stored = afterKill();
    EXPECT_EQ(db->gold, 0);
    EXPECT_EQ(stored->getString("LintParDataGold"), "0");
    EXPECT_EQ(stored->getString("LintParDataRes"), "12");
    // The record is written anew from the base values: the price falls from 900 to priceBase 100
    // and the level to levelBase 1.
    EXPECT_EQ(stored->getString("UpgGOManager10"), "100; 1; 1");
    EXPECT_FALSE(stored->hasKey("LintParDataOpening"));
    EXPECT_FALSE(stored->hasKey("LintParLangID"));
    EXPECT_EQ(db->JSONSaveFile["UpgGOManager10"], "100; 1; 1");
}

// Amounts changed without a credit (like tokens, prizes) reach the file with the
// once-a-second save; a purchase's payment is flushed with the record it paid for.
TEST_F(Store, EverySecondsFlushCarriesChangedCurrenciesAndPurchasesWhole) {
    db->gold = 100;
    db->saveDataGold();
    // This flushes the 100 saved just above, which gives the file a known state before the amounts
    // change.
    db->saveDataTime();

    db->gold += 40;  // a like token
    db->stars += 3;  // mini-game stars
    auto before = afterKill();
    EXPECT_EQ(before->getString("LintParDataGold"), "100");  // killed now: the change is lost, nothing else
    // The second store is closed before the main one writes to the same file again.
    before.reset();
    db->saveDataGoldIfChanged();
    db->saveDataTime();
    {
        auto stored = afterKill();
        EXPECT_EQ(stored->getString("LintParDataGold"), "140");
        EXPECT_EQ(stored->getString("LintParDataRes"), "3");
        EXPECT_EQ(nlohmann::json::parse(stored->getString("LintParSaveDataJson"))["LintDG"], "140");
    }

    game::UpgradeGOManager* u = item(2, 1, 1, 1);
    u->saveKey = "UpgGOManager20_0";
    u->price = 75;
    ASSERT_TRUE(db->checkDuitCukup(75));
    u->level = 2;
    u->saveToDatabase();
    // Counted before the save, so the difference of one shows that payment and purchase record go
    // into the file in a single commit. A kill can then lose both but cannot keep one without the
    // other.
    const std::uint64_t commits = prefs->commitCount();
    db->saveDataGoldIfChanged();
    db->saveDataTime();
    EXPECT_EQ(prefs->commitCount(), commits + 1);
    auto stored = afterKill();
    // 140 less the price of 75 leaves 65, in the store and in the document alike.
    EXPECT_EQ(stored->getString("LintParDataGold"), "65");
    EXPECT_EQ(stored->getString("UpgGOManager20_0"), "75; 2; 1");
    const auto doc = nlohmann::json::parse(stored->getString("LintParSaveDataJson"));
    EXPECT_EQ(doc["LintDG"], "65");
    EXPECT_EQ(doc["UpgGOManager20_0"], "75; 2; 1");

    // Nothing changed: the save writes no currency or document again.
    const std::size_t dirty = prefs->dirtyCount();
    db->saveDataGoldIfChanged();
    EXPECT_EQ(prefs->dirtyCount(), dirty);
}

TEST_F(Store, QuitDuringAMiniGameStoresNothing) {
    auto* mg = rt->scene().createObject("MiniGames")->addComponent<game::MiniGameManager>();
    pieces.miniGames = mg;
    bindScene();
    db->gold = 5;
    // While this flag is set, saveAllData leaves the store alone, and the missing keys show it.
    // The same call after clearing the flag writes the records.
    mg->isMiniGameMode = true;
    db->saveAllData();
    EXPECT_FALSE(prefs->hasKey("LintParDataGold"));
    EXPECT_FALSE(prefs->hasKey("LintParDataWait"));
    mg->isMiniGameMode = false;
    db->saveAllData();
    EXPECT_EQ(prefs->getString("LintParDataGold"), "5");
    EXPECT_EQ(prefs->getString("LintParDataWait"), "7200; 0; 0");
    EXPECT_EQ(prefs->getString("LintParDataOption"), "0; 0; 0; 0");  // the interface's switches as they stand
    // Only the third switch is on, so the 1 has to appear in third place.
    makeUi()->vibrateMute = 1;
    db->saveAllData();
    EXPECT_EQ(prefs->getString("LintParDataOption"), "0; 0; 1; 0");
}

TEST_F(Store, TextsComeFromTheFirstFileThatHasTheKey) {
    const fs::path folder = dir / "assets" / "Localization" / "Assets";
    fs::create_directories(folder);
    std::ofstream(folder / "a.json") << R"({"hello": ["Halo", "Hello"], "onlyId": ["Saja"]})";
    std::ofstream(folder / "b.json") << R"({"hello": ["Hai", "Hi"], "bye": ["Dadah", "Bye"]})";
    // A file that does not parse must not keep the other two from loading.
    std::ofstream(folder / "c.json") << "not json at all";
    rt->resources().setAssetsDir(dir / "assets");

    auto* le = rt->scene().createObject("LE")->addComponent<game::LEManager>();
    EXPECT_EQ(game::LEManager::live(), le);
    // Both files have this key with different texts, and a.json supplies it. With no language
    // stored, the first entry of each list is used.
    EXPECT_EQ(le->GetLocString("hello"), "Halo");
    EXPECT_EQ(le->GetLocString("bye"), "Dadah");
    EXPECT_EQ(le->GetLocString("nope"), "");
    // GetLocString returns an empty string for an unknown key, while lookup keeps a missing key
    // apart from an empty text.
    EXPECT_FALSE(game::LEManager::lookup("nope").has_value());

    prefs->setInt("LintParLangID", 1);
    // The texts are loaded again after the language id changes; id 1 picks the second entry of
    // each list.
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
    // An unlock text without a translation shows its key, whereas the description above keeps the
    // template's wording.
    EXPECT_EQ(u->fiturUnlock, (std::vector<std::string>{"Hello", "nope"}));
}

}  // namespace
}  // namespace coretest
