// Text lookup, the single live LEManager, the language event, the components
// that follow the language, and the game's own texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../GameTestBase.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameRegistry.h"
#include "game/localisation/LEManager.h"
#include "game/localisation/LocalizeComponents.h"

namespace {

namespace fs = std::filesystem;
using game::LEManager;

// Checks the texts from the files up to the components that show them. LEManager reads lists of an
// Indonesian and an English text, answers lookups through its instance or through static calls,
// and tells listeners when the language changes. LocalizeText follows those events, while the
// child, image, texture and URL switches use the stored number directly as an index. Tests that
// need their own texts call useTexts() before they create a manager. The last tests leave the
// engine aside and read the shipped text files themselves.
class Localisation : public gametest::GameTestBase {
protected:
    void SetUp() override { startGame("lp-loc-", 3); }

    // A folder of text assets of our own, used by every lookup from now on.
    void useTexts(const std::map<std::string, std::string>& files) {
        const fs::path folder = dir / "assets" / "Localization" / "Assets";
        fs::create_directories(folder);
        for (const auto& [name, body] : files) std::ofstream(folder / name) << body;
        rt->resources().setAssetsDir(dir / "assets");
    }
    // A call made while another manager is live returns a component whose object is gone after the
    // next frame, so don't keep that pointer.
    LEManager* manager(const char* name = "LE") { return rt->scene().createObject(name)->addComponent<LEManager>(); }
};

TEST_F(Localisation, LooksUpTheFirstFileWithTheKeyAndNeverFallsBackToTheOtherLanguage) {
    // The first file to hold a key wins for both languages, so "hello" never gives "Hai" or "Hi".
    // "onlyId" lacks its second text and "blankEn" has an empty one; both must answer alike.
    useTexts({{"a.json", R"({"hello": ["Halo", "Hello"], "onlyId": ["Saja"], "blankEn": ["Kosong", ""]})"},
              {"b.json", R"({"hello": ["Hai", "Hi"], "bye": ["Dadah", "Bye"], "bad": "not a list"})"},
              {"c.json", "not json at all"}});
    LEManager* le = manager();
    ASSERT_EQ(LEManager::live(), le);
    // a.json brings three keys and b.json adds only "bye", since its "hello" is already taken and
    // "bad" is not a list. c.json does not parse and adds nothing.
    EXPECT_EQ(le->textCount(), 4u) << "hello, onlyId, blankEn, bye: the bad entry and file are skipped";

    struct Case {
        int language;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {0, "hello", "Halo"}, {1, "hello", "Hello"},                                            // a.json comes first
        {0, "bye", "Dadah"},  {1, "bye", "Bye"},     {0, "onlyId", "Saja"}, {1, "onlyId", ""},  // no English text
        {1, "blankEn", ""},   {0, "nope", ""},       {1, "nope", ""},       {0, "bad", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in language " + std::to_string(c.language));
        le->setLanguage(c.language);
        EXPECT_EQ(le->GetLocString(c.key), c.text);
        EXPECT_EQ(LEManager::text(c.key), c.text);
        // lookup() has a value exactly when there is text to show. "blankEn" in English therefore
        // counts as missing, though its entry exists.
        EXPECT_EQ(LEManager::lookup(c.key).has_value(), *c.text != '\0');
    }
}

TEST_F(Localisation, WithoutAnInstanceTheStoredLanguageAnswers) {
    useTexts({{"a.json", R"({"hello": ["Halo", "Hello"]})"}});
    // No manager exists in this test, so the static call has to find both the texts and the
    // language by itself. With nothing stored it answers in Indonesian.
    EXPECT_EQ(LEManager::text("hello"), "Halo");
    prefs->setInt("LintParLangID", 7);  // any non-zero number is English
    EXPECT_EQ(LEManager::currentLanguage(), LEManager::kEnglish);
    EXPECT_EQ(LEManager::text("hello"), "Hello");
    EXPECT_EQ(LEManager::text("nope"), "");
}

TEST_F(Localisation, StartsInTheStoredLanguage) {
    struct Case {
        int stored;  // -1: absent
        int language;
    };
    // The stored number is reduced to two languages: absent or 0 gives 0, while 1 and 5 both give
    // 1.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{5, 1}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored < 0) prefs->deleteKey("LintParLangID");
        else prefs->setInt("LintParLangID", c.stored);
        eng::GameObject* o = rt->scene().createObject("LE");
        LEManager* le = o->addComponent<LEManager>();
        EXPECT_EQ(le->language(), c.language);
        // The object goes only with the next frame. Without that frame the next case would add a
        // second manager, which removes itself.
        rt->scene().destroy(o);
        rt->frame(0.1f);
        EXPECT_EQ(LEManager::live(), nullptr);
    }
}

// The first manager stays the live one from the moment the second is added, even though the second
// object is still in the scene until the frame runs.
TEST_F(Localisation, ASecondManagerRemovesItsOwnObject) {
    LEManager* first = manager("First");
    manager("Second");
    EXPECT_EQ(LEManager::live(), first);
    rt->frame(0.1f);
    EXPECT_EQ(rt->scene().find("Second"), nullptr);
    EXPECT_NE(rt->scene().find("First"), nullptr);
    EXPECT_EQ(LEManager::live(), first);
}

TEST_F(Localisation, SettingADifferentLanguageTellsTheListenersOnce) {
    LEManager* le = manager();
    std::vector<int> heard;
    // The listener writes to a local vector by reference, so it must be removed before the test
    // ends.
    const std::size_t h = LEManager::addLanguageListener([&](int lang) { heard.push_back(lang); });
    le->setLanguage(0);  // already Indonesian
    le->setLanguage(1);
    le->setLanguage(3);  // still English
    le->setLanguage(0);
    LEManager::removeLanguageListener(h);
    le->setLanguage(1);
    // From 0, the call with 0 changes nothing, 1 is heard, 3 counts as English and is no change,
    // and 0 is heard. The final 1 comes after the removal.
    EXPECT_EQ(heard, (std::vector<int>{1, 0}));
}

// --- LocalizeText

class LocalizeTextTest : public Localisation {
protected:
    LEManager* le = nullptr;
    void SetUp() override {
        // The base has to start the game first, because useTexts() and manager() work on its
        // runtime.
        Localisation::SetUp();
        useTexts({{"a.json", R"({"greet": ["Halo", "Hello"], "idOnly": ["Cuma Indonesia"]})"}});
        le = manager();
    }
    // An inactive label with its scene text and a LocalizeText of `key`.
    eng::GameObject* label(const char* key) {
        eng::Text* t = text("label", nullptr);
        t->text = "scene text";
        // Inactive before the component is added, so that the key is in place when it is first
        // enabled. It also lets a test choose when that happens.
        t->gameObject()->setActive(false);
        t->gameObject()->addComponent<game::LocalizeText>()->key = key;
        return t->gameObject();
    }
    static const std::string& shown(eng::GameObject* o) { return o->getComponent<eng::Text>()->text; }
};

TEST_F(LocalizeTextTest, FollowsTheLanguageAlsoWhileClosed) {
    eng::GameObject* shownLabel = label("greet");
    // This label is not enabled until the end, yet it must take the new text when the language
    // changes. Listening therefore cannot depend on having been enabled.
    eng::GameObject* closed = label("greet");
    shownLabel->setActive(true);
    EXPECT_EQ(shown(shownLabel), "Halo");
    EXPECT_EQ(shown(closed), "scene text") << "filled in when it is first enabled or the language changes";
    le->setLanguage(1);
    EXPECT_EQ(shown(shownLabel), "Hello");
    EXPECT_EQ(shown(closed), "Hello");
    le->setLanguage(0);
    closed->setActive(true);
    EXPECT_EQ(shown(closed), "Halo");
}

// A lookup without text leaves the label untouched instead of blanking it. What stays is whatever
// was shown last: the scene text for "nope", the Indonesian text for "idOnly" after the switch to
// English.
TEST_F(LocalizeTextTest, AKeyWithoutTextKeepsTheSceneText) {
    eng::GameObject* missing = label("nope");
    eng::GameObject* idOnly = label("idOnly");
    missing->setActive(true);
    idOnly->setActive(true);
    EXPECT_EQ(shown(missing), "scene text");
    EXPECT_EQ(shown(idOnly), "Cuma Indonesia");
    le->setLanguage(1);
    EXPECT_EQ(shown(idOnly), "Cuma Indonesia") << "no English text: the last text stays";
}

TEST_F(LocalizeTextTest, ACopyListensOnItsOwn) {
    eng::GameObject* original = label("greet");
    original->setActive(true);
    // Copied while the original is enabled and already listening. A copy that relied on the
    // original's registration would stop following the language once the original is destroyed.
    auto copy = eng::Resources::cloneTree(*original);
    eng::GameObject* placed = rt->scene().adopt(copy, nullptr);
    rt->scene().destroy(original);
    rt->frame(0.1f);
    le->setLanguage(1);  // the original is gone, the copy listens on its own
    EXPECT_EQ(shown(placed), "Hello");
    rt->scene().destroy(placed);
    rt->frame(0.1f);
    // There is no expectation to check here: the call itself would reach a destroyed label if
    // either one had left its listener behind.
    le->setLanguage(0);  // nothing left to call
}

// --- the per-language switches, read from scene data

TEST_F(Localisation, SwitchesReadTheirFieldsAndApplyTheStoredNumberWhenEnabled) {
    // The scene data names its components by type, so both sets are registered before it is
    // loaded.
    eng::registerEngineComponents();
    game::registerGameComponents();
    // Stored before loading, because the switches apply the number when they are enabled. No
    // manager is created in this test; the number alone decides.
    prefs->setInt("LintParLangID", 1);
    eng::SceneLoader(rt->resources()).loadScene(rt->scene(), eng::Json::parse(R"({"objects": [
      {"name": "Flags", "components": [{"type": "LocalizeGOChild"}],
       "children": [{"name": "id"}, {"name": "en", "active": false}, {"name": "extra"}]},
      {"name": "Banner", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "scene"},
        {"type": "LocalizeImage", "targetImage": "Banner", "localizedImages": ["banner_id", "banner_en"]}]},
      {"name": "Poster", "components": [{"type": "MeshRenderer", "mainTexture": "scene"},
        {"type": "LocalizeTexture", "localizedTextures": ["poster_id", "poster_en"]}]},
      {"name": "Link", "components": [{"type": "LocalizeURL", "localizedURL": "https://example.org",
        "localizedURLList": ["https://example.org/id", "https://example.org/en"]}]},
      {"name": "Short", "components": [{"type": "LocalizeURL", "localizedURL": "kept",
        "localizedURLList": ["only one"]}]}
    ]})"));
    eng::Scene& s = rt->scene();
    eng::GameObject* flags = s.find("Flags");
    // Only the child at index 1 may be active. "en" is inactive in the data and must be turned on,
    // while "extra" at index 2 must go off.
    EXPECT_FALSE(flags->find("id")->activeSelf());
    EXPECT_TRUE(flags->find("en")->activeSelf());
    EXPECT_FALSE(flags->find("extra")->activeSelf());
    EXPECT_EQ(flags->getComponent<game::LocalizeGOChild>()->ID, 1);
    EXPECT_EQ(s.find("Banner")->getComponent<eng::Image>()->sprite, "banner_en");
    EXPECT_EQ(s.find("Poster")->getComponent<eng::MeshRenderer>()->material.mainTexture, "poster_en");
    EXPECT_EQ(s.find("Link")->getComponent<game::LocalizeURL>()->localizedURL, "https://example.org/en");
    auto* shortList = s.find("Short")->getComponent<game::LocalizeURL>();
    EXPECT_EQ(shortList->localizedURL, "kept") << "no entry for the number: unchanged";
    // The number is taken over even when the list has no entry for it, so ID alone does not tell
    // whether the URL was changed.
    EXPECT_EQ(shortList->ID, 1);
}

TEST_F(Localisation, SwitchesIndexByTheStoredNumberAndDefaultToTheFirst) {
    eng::GameObject* o = rt->scene().createObject("Switches");
    // Inactive while the children and the texture list are put in place, so the first enabling
    // finds them complete.
    o->setActive(false);
    rt->scene().createObject("a", o);
    rt->scene().createObject("b", o);
    auto* child = o->addComponent<game::LocalizeGOChild>();
    auto* mr = o->addComponent<eng::MeshRenderer>();
    auto* tex = o->addComponent<game::LocalizeTexture>();
    tex->localizedTextures = {"t0", "t1"};
    o->setActive(true);  // nothing stored: entry 0
    EXPECT_TRUE(o->find("a")->activeSelf());
    EXPECT_FALSE(o->find("b")->activeSelf());
    EXPECT_EQ(mr->material.mainTexture, "t0");

    // Unlike LEManager, the switches do not reduce the number to 0 or 1. Index 2 matches neither
    // child, so both go off, while the texture has no entry to take and stays. Storing a number
    // does not itself update them here; refresh() does.
    prefs->setInt("LintParLangID", 2);  // a number past every list
    child->refresh();
    tex->refresh();
    EXPECT_EQ(child->ID, 2);
    EXPECT_FALSE(o->find("a")->activeSelf());
    EXPECT_FALSE(o->find("b")->activeSelf());
    EXPECT_EQ(mr->material.mainTexture, "t0") << "no such texture: the last one stays";
}

// --- the game's texts

// Every key the game's code asks for.
const char* const kGameKeys[] = {
    "satuanNol3",
    "satuanNol6",
    "satuanNol9",
    "satuanNol12",
    "satuanNol15",
    "satuanNol18",
    "popupCheatClock",
    "popupLoadCloudCheating",
    "popupLoadCloudNoData",
    "popupLoadCloudSuccess",
    "popupConfirmSaveCloud",
    "popupConfirmSavingToCloud",
    "popupSavedToCloud",
    "textSavingToCloud",
    "textLoadingFromCloud",
    "popupNewChar",
    "popupPanggungBaru",
    "popupMbaKorvinBus",
    "btnUpgrade",
    "btnUpgradeBuy",
    "labelFree",
    "textRequiredLevelAudience",
    "textTambahPopularitas",
    "textTambahTarifPenontonA",
    "textTambahTarifPenontonB",
    "popupNewItemChar",
    "popupNewItemStage",
    "popupNewItemPenonton",
    "popupNewItemPenontonBaru",
    "labelChar",
    "labelCharDes",
    "labelStage",
    "labelStageDes",
    "labelPenonton",
    "labelPenontonDes",
    "labelIAP",
    "labelIAPDes",
    "labelMission",
    "labelMissionDes",
    "popupCheatMundurinWaktu",
    "btnDefaultOk",
    "popupDuitKurangA",
    "popupDuitKurangB",
    "popupStarsKurangA",
    "popupStarsKurangB",
    "popupLoad",
    "popupLoad2",
    "MasKendangPopup",
    "MasKendangPopupHasil",
    "popupPercepatKendangIklan",
    "popupArisanKocok",
    "popupArisanKocokReward",
    "popupBukaArisan",
    "popupFailArisan",
    "popupHaveArisanJitu",
    "labelMissionSuccess",
    "labelDailyRewardTokenCoin",
    "labelDailyRewardTokenParuvel",
    "labelDailyRewardTokenTV",
    "labelDailyRewardTokenMbaKorea",
    "labelStars",
    "popupNewUpdate",
    "popupSpecialKucing",
    "btnClose",
    "textLoading",
    "textLoadingConfirmCoupon",
    "textConfirmCouponSuccess",
    "textConfirmCouponFail",
    "textConfirmCouponClaimed",
    "popupFailShowingAd",
    "popupShareBonus",
    "popupThanksShare",
    "popupAccessDenied",
    "textNotif",
    "popupChooseMp3",
    "labelCurrentlyPlaying",
    "labelSuccesLoadMusic",
    "btnOkFormal",
    "popupFailInternetConnection",
    "Oke",
};

// The shipped text files read the way the game reads them: name order, first file wins.
std::map<std::string, nlohmann::json> shippedTexts() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(LP_ASSETS_DIR) / "Localization" / "Assets"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // A directory is listed in no particular order, so the sort is what makes "first file wins"
    // give the same result on every machine.
    std::sort(files.begin(), files.end());
    std::map<std::string, nlohmann::json> out;
    for (const fs::path& f : files) {
        std::ifstream in(f);
        // With exceptions turned off, a file that does not parse gives a discarded value, which is
        // not an object. It is then reported by name and skipped, and the remaining files are
        // still read.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        EXPECT_TRUE(doc.is_object()) << f << " is not a JSON object";
        if (!doc.is_object()) continue;
        // emplace() leaves an existing key alone, so a later file cannot replace the text of an
        // earlier one.
        for (auto it = doc.begin(); it != doc.end(); ++it) out.emplace(it.key(), *it);
    }
    return out;
}

// Stricter than the lookup, which tolerates a missing English text: each key needs exactly two
// texts, both filled in. The first key that is absent or malformed ends the test, so later ones
// may have faults not yet reported.
TEST(GameTexts, EveryKeyTheCodeUsesHasATextInBothLanguages) {
    const auto texts = shippedTexts();
    for (const char* key : kGameKeys) {
        SCOPED_TRACE(key);
        auto it = texts.find(key);
        ASSERT_NE(it, texts.end());
        ASSERT_TRUE(it->second.is_array());
        ASSERT_EQ(it->second.size(), 2u);
        for (const auto& t : it->second) {
            ASSERT_TRUE(t.is_string());
            EXPECT_FALSE(t.get<std::string>().empty());
        }
    }
}

TEST(GameTexts, TextsJoinedToNumbersLeaveRoomForThem) {
    // The code puts a number (or a name) right after or before these texts
    // without a space of its own.
    struct Case {
        const char* key;
        // A text that comes before the number needs its space at the end, and one that follows the
        // number needs it at the start.
        bool spaceAtEnd, spaceAtStart;
    };
    const Case cases[] = {
        {"popupLoad", true, false},
        {"popupLoad2", false, true},
        {"popupShareBonus", true, false},
        {"popupThanksShare", true, false},
        {"labelDailyRewardTokenCoin", true, false},
        {"labelDailyRewardTokenParuvel", true, false},
        {"textRequiredLevelAudience", true, false},
    };
    const auto texts = shippedTexts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto it = texts.find(c.key);
        ASSERT_NE(it, texts.end());
        // Both languages are checked, since a translation can lose the space on its own.
        for (const auto& t : it->second) {
            const std::string s = t.get<std::string>();
            // back() and front() are undefined on an empty string, so this has to stop the test
            // first.
            ASSERT_FALSE(s.empty());
            if (c.spaceAtEnd) {
                EXPECT_EQ(s.back(), ' ') << s;
            }
            if (c.spaceAtStart) {
                EXPECT_EQ(s.front(), ' ') << s;
            }
        }
    }
}

}  // namespace
