// The language switch of the options: what it stores and what it refreshes.
#include <fstream>
#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "game/GameRegistry.h"
#include "game/localisation/LEManager.h"
#include "game/localisation/LocalizeComponents.h"
#include "game/progression/UpgradeGOManager.h"

namespace {

namespace fs = std::filesystem;
using game::LEManager;

// Switches the language through the UI manager and checks what follows it: the stored number, the
// live manager, a label, an upgrade item's name, the audience comments and the child switches.
// SetUp writes the text file and points the resources at it before it adds the LEManager. Nothing
// is stored at first, so the tests start in Indonesian, and each piece has a known Indonesian or
// placeholder value that a missed refresh would leave behind.
class LanguageSwitch : public uitest::UiFixture {
protected:
    LEManager* le = nullptr;
    game::UpgradeGOManager* mic = nullptr;
    eng::GameObject* flags = nullptr;     // enabled LocalizeGOChild
    eng::GameObject* flagsOff = nullptr;  // its component disabled
    eng::Text* title = nullptr;           // with a LocalizeText

    void SetUp() override {
        UiFixture::SetUp();
        const fs::path folder = dir / "assets" / "Localization" / "Assets";
        fs::create_directories(folder);
        // Each list holds the Indonesian text at 0 and the English one at 1, the same numbers that
        // are stored for the language.
        std::ofstream(folder / "t.json") << R"({"title": ["Judul", "Title"], "mic": ["Mikrofon", "Microphone"]})";
        rt->resources().setAssetsDir(dir / "assets");
        le = rt->scene().createObject("LE")->addComponent<LEManager>();
        pieces.texts = le;
        bindScene();

        eng::GameObject* holder = rt->scene().createObject("Items");
        // The item lies under an inactive holder, so its new name has to reach it although it is
        // not active in the scene.
        holder->setActive(false);
        mic = rt->scene().createObject("mic", holder)->addComponent<game::UpgradeGOManager>();
        mic->NamaLocalizedID = "mic";
        mic->nama = "template";
        db->arrayGOUpgChar = {mic};

        flags = childSwitch("Flags", true);
        flagsOff = childSwitch("FlagsOff", false);
        title = text("Title", nullptr);
        // The label is inactive while the component is added, so the key is set before the
        // component is first enabled.
        title->gameObject()->setActive(false);
        title->gameObject()->addComponent<game::LocalizeText>()->key = "title";
        title->gameObject()->setActive(true);

        prefs->setString("LintParArrKomID", "halo\nmantap");
        // Only the English list ends in a line break, and the split keeps the empty piece after
        // it: two comments in Indonesian, three in English with the last one empty.
        prefs->setString("LintParArrKomEN", "hello\ngreat\n");
        ms->updateArrayKomentarPenonton();
        ui->UpgradeUI = rt->scene().createObject("UpgradeUI");
    }
    // Three children, all active, under a LocalizeGOChild enabled or not.
    eng::GameObject* childSwitch(const char* name, bool enabled) {
        eng::GameObject* o = rt->scene().createObject(name);
        // Kept inactive until the enabled flag is set. Otherwise the switch meant to be off could
        // run once and hide two of its children.
        o->setActive(false);
        for (const char* c : {"id", "en", "other"}) rt->scene().createObject(c, o);
        o->addComponent<game::LocalizeGOChild>()->setEnabled(enabled);
        o->setActive(true);
        return o;
    }
    static std::vector<bool> shownChildren(eng::GameObject* o) {
        std::vector<bool> out;
        for (const auto& c : o->children()) out.push_back(c->activeSelf());
        return out;
    }
    // As the language popup's button does it.
    void pressLanguage(const char* id) {
        // The method is looked up by name, so the components must be registered first. A failed
        // assertion here leaves only this helper, and the calling test goes on.
        eng::registerEngineComponents();
        game::registerGameComponents();
        const auto* m = eng::ComponentRegistry::instance().findMethod("UIManager.changeLanguage");
        ASSERT_NE(m, nullptr);
        (*m)(*ui, eng::Json(id));
    }
};

TEST_F(LanguageSwitch, EnglishIsStoredAndEverythingFilledInFollows) {
    ASSERT_EQ(shownChildren(flags), (std::vector<bool>{true, false, false}));
    ASSERT_EQ(title->text, "Judul");
    ASSERT_EQ(ms->arrayKomentarPenonton, (std::vector<std::string>{"halo", "mantap"}));

    pressLanguage("english");
    EXPECT_EQ(prefs->getInt("LintParLangID", -1), 1);
    EXPECT_GT(prefs->dirtyCount(), 0u) << "the store is written by the once-a-second save, not here";
    EXPECT_EQ(le->language(), LEManager::kEnglish);
    EXPECT_EQ(shownChildren(flags), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(shownChildren(flagsOff), (std::vector<bool>{true, true, true})) << "a disabled switch is left alone";
    EXPECT_EQ(title->text, "Title");
    EXPECT_EQ(mic->nama, "Microphone");
    EXPECT_EQ(ms->arrayKomentarPenonton, (std::vector<std::string>{"hello", "great", ""}));
    EXPECT_FALSE(ui->UpgradeUI->activeSelf());

    pressLanguage("indonesia");
    EXPECT_EQ(prefs->getInt("LintParLangID", -1), 0);
    EXPECT_EQ(shownChildren(flags), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(title->text, "Judul");
    EXPECT_EQ(mic->nama, "Mikrofon");
}

TEST_F(LanguageSwitch, AnUnknownIdentifierChangesNeitherLanguageNorStoreButStillRefreshes) {
    // -1 stands for no stored number, which shows that an unknown identifier does not create the
    // key either.
    for (int stored : {-1, 1}) {
        SCOPED_TRACE(stored);
        if (stored < 0) prefs->deleteKey("LintParLangID");
        else prefs->setInt("LintParLangID", stored);
        le->loadTexts();
        // Taken after loadTexts(), so the checks below compare with whatever language is in force
        // just before the call.
        const int before = le->language();
        ui->UpgradeUI->setActive(true);
        mic->nama = "template";

        ui->changeLanguage("klingon");
        EXPECT_EQ(prefs->hasKey("LintParLangID"), stored >= 0);
        if (stored >= 0) {
            EXPECT_EQ(prefs->getInt("LintParLangID"), stored);
        }
        EXPECT_EQ(le->language(), before);
        EXPECT_FALSE(ui->UpgradeUI->activeSelf()) << "the upgrade panel closes anyway";
        // The name would still read "template" if the refresh had been skipped along with the
        // language change.
        EXPECT_EQ(mic->nama, before == LEManager::kEnglish ? "Microphone" : "Mikrofon");
    }
}

}  // namespace
