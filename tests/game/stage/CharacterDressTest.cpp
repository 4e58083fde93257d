// A performer dressed by its item levels: three-way parts, the singer's hats
// and glasses, textures by level range, shared looks, particles and dance
// moves; and switching performers with the new-performer popup.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/PrefStore.h"
#include "engine/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/GameRegistry.h"
#include "game/localisation/LEManager.h"
#include "game/stage/CharacterScript.h"

namespace {

namespace fs = std::filesystem;
using game::CharacterScript;

// Shared ground for the dressing tests. makePerformer() builds a performer whose parts start with
// recognisable values, dress() puts item levels into the database and asks the script to redraw,
// and shown(), texture() and textures() turn the result into short strings that a table of cases
// can hold. dress() works on cs, so a performer has to be made first.
class CharacterDress : public stagetest::StageFixture {
protected:
    // cs and perf follow the latest makePerformer() call; a test that makes several performers
    // reaches just the last one through them.
    CharacterScript* cs = nullptr;
    eng::GameObject* perf = nullptr;
    // Kept beside the database's list so that a test can inspect the item flags after a redress.
    std::vector<game::UpgradeGOManager*> items;

    // A performer with every part: children with renderers, textures "start".
    CharacterScript* makePerformer(const std::string& name) {
        perf = rt->scene().createObject(name);
        cs = perf->addComponent<CharacterScript>();
        // Builds one part under the performer, with `kids` children named after it, such as GOMic0
        // to GOMic2. "start" goes on the part's own renderer, which is the one texture() reads;
        // the children matter through their active flags.
        auto part = [&](const char* n, int kids) {
            eng::GameObject* o = rt->scene().createObject(n, perf);
            o->addComponent<eng::MeshRenderer>()->material.mainTexture = "start";
            for (int i = 0; i < kids; ++i)
                rt->scene().createObject(std::string(n) + std::to_string(i), o)->addComponent<eng::MeshRenderer>();
            return o;
        };
        cs->GOMic = part("GOMic", 3);
        cs->GOAksesoris = part("GOAksesoris", 5);
        cs->GOAksesorisB = part("GOAksesorisB", 3);
        cs->GOAksesorisC = part("GOAksesorisC", 0);
        cs->GOKacamata = part("GOKacamata", 5);
        cs->GOSpeaker = part("GOSpeaker", 3);
        cs->GOBody = part("GOBody", 0);
        cs->GOBow = part("GOBow", 0);
        cs->GOKostum = part("GOKostum", 0);
        // Two renderers per list, so a redress that painted just the first would give
        // "body1;start;" where "body1;body1;" is expected.
        for (auto* look : {&cs->matProp01, &cs->matProp02, &cs->matProp03})
            for (int i = 0; i < 2; ++i) look->push_back(part("Prop", 0)->getComponent<eng::MeshRenderer>());
        // Level n sits at index n - 1, so level 3 has to pick index 2, "body3". The number in the
        // name makes a slip by one visible in the result.
        for (int n = 1; n <= 5; ++n) {
            cs->TBodyLv[n - 1] = "body" + std::to_string(n);
            cs->TBowLv[n - 1] = "bow" + std::to_string(n);
            cs->TKostumLv[n - 1] = "kostum" + std::to_string(n);
        }
        for (int n = 1; n <= 3; ++n) {
            cs->TAksesorisBLv[n - 1] = "aksB" + std::to_string(n);
            cs->TAksesorisCLv[n - 1] = "aksC" + std::to_string(n);
        }
        cs->myVocalParticleSystem = rt->scene().createObject("Vocal", perf)->addComponent<eng::ParticleSystem>();
        cs->mySalonParticleSystem = rt->scene().createObject("Salon", perf)->addComponent<eng::ParticleSystem>();
        cs->myVocalMaterialLvl1.mainTexture = "vocal1";
        cs->myVocalMaterialLvl2.mainTexture = "vocal2";
        // Neither level material uses this name, so finding "vocal0" after a redress means the
        // emitter's look was left alone.
        cs->myVocalParticleSystem->material.mainTexture = "vocal0";
        return cs;
    }
    // Performer `character` with its item `item` at the level (every earlier item at 0), dressed.
    void dress(int character, int item, int level, int sublevel = 1) {
        db->characterID = character;
        items.clear();
        // The list stops at the item under test: dress(0, 3, 4) gives the levels 0, 0, 0, 4. The
        // refresh therefore also has to cope with a list that ends before the performer's later
        // items, such as the singer's item 7.
        for (int i = 0; i <= item; ++i) {
            game::UpgradeGOManager* u = routeItem(i == item ? level : 0);
            u->sublevel = i == item ? sublevel : 1;
            // Raised on every item so that a test can see the redress lower it again.
            u->justUpgraded = true;
            items.push_back(u);
        }
        // The performer number and the items both have to be in the database before the refresh,
        // which takes no arguments.
        db->arrayGOUpgChar = items;
        cs->refreshUpgradeVisuals();
    }
    // Gives one digit per child in child order: a GOMic with just its third child on reads "001".
    // A part that is off reads "hidden" whatever its children say, and an active part without
    // children gives an empty string.
    static std::string shown(eng::GameObject* part) {
        if (!part->activeSelf()) return "hidden";
        std::string s;
        for (std::size_t i = 0; i < part->childCount(); ++i) s += part->child(i)->activeSelf() ? '1' : '0';
        return s;
    }
    // Reads the renderer on the part itself without a null check, so it suits parts from
    // makePerformer(), which gives each of them one.
    static std::string texture(eng::GameObject* part) {
        return part->getComponent<eng::MeshRenderer>()->material.mainTexture;
    }
    static std::string textures(const std::vector<eng::MeshRenderer*>& look) {
        std::string s;
        for (auto* r : look) s += r->material.mainTexture + ";";
        return s;
    }
};

TEST_F(CharacterDress, PartsShowTheChildrenOfTheirLevel) {
    struct Case {
        int character, item, level;
        // A member pointer lets the table name a part before any performer exists; cs->*c.part
        // then picks that part from the performer made for the case.
        eng::GameObject* CharacterScript::*part;
        const char* expected;  // children shown, or "hidden"
    };
    // From level 4 the hats show two children at once: child 2 stays on, joined by child 3 at
    // level 4 and by child 4 at level 5. The singer's glasses stop at their last child, so level 7
    // still gives "00001".
    const Case cases[] = {
        {0, 1, 1, &CharacterScript::GOMic, "100"},  // open three-way
        {0, 1, 4, &CharacterScript::GOMic, "001"},  // open keeps the last child above 3
        {0, 1, 0, &CharacterScript::GOMic, "hidden"},
        {1, 2, 3, &CharacterScript::GOAksesoris, "00100"},   // closed three-way
        {1, 2, 4, &CharacterScript::GOAksesoris, "hidden"},  // closed vanishes above 3
        {4, 4, 2, &CharacterScript::GOSpeaker, "010"},
        {4, 4, 5, &CharacterScript::GOSpeaker, "hidden"},
        {0, 3, 1, &CharacterScript::GOAksesoris, "10000"},  // the singer's hats
        {0, 3, 4, &CharacterScript::GOAksesoris, "00110"},
        {0, 3, 5, &CharacterScript::GOAksesoris, "00101"},
        {0, 3, 0, &CharacterScript::GOAksesoris, "hidden"},
        {0, 5, 3, &CharacterScript::GOKacamata, "00100"},  // glasses: child L-1
        {0, 5, 4, &CharacterScript::GOKacamata, "00010"},
        {0, 5, 7, &CharacterScript::GOKacamata, "00001"},
        {2, 1, 2, &CharacterScript::GOKacamata, "01000"},  // the rocker's glasses are closed
        {2, 4, 3, &CharacterScript::GOMic, "001"},
        {3, 3, 1, &CharacterScript::GOAksesorisB, "100"},
        {3, 2, 2, &CharacterScript::GOAksesoris, "01000"},
        {3, 2, 4, &CharacterScript::GOAksesoris, "hidden"},
    };
    for (const Case& c : cases) {
        makePerformer("P");
        dress(c.character, c.item, c.level);
        EXPECT_EQ(shown(cs->*c.part), c.expected)
            << "performer " << c.character << " item " << c.item << " level " << c.level;
    }
}

TEST_F(CharacterDress, TexturesFollowTheLevelInsideTheRangeAndStayOutsideIt) {
    struct Case {
        int character, item, level;
        std::function<std::string(CharacterScript*)> look;
        const char* expected;
    };
    // Returns a reader for one part. The member pointer is captured by value, so the reader stays
    // valid in the table and is applied later to whichever performer it is handed.
    auto tex = [](eng::GameObject* CharacterScript::*part) {
        return [part](CharacterScript* cs) { return texture(cs->*part); };
    };
    auto costume = [](CharacterScript* cs) {
        return texture(cs->GOBody) + "," + texture(cs->GOBow) + "," + texture(cs->GOKostum);
    };
    // "start" means that the level lay outside the item's range and nothing was painted. The
    // singer's costume takes levels 1 to 5, so level 6 leaves it alone, while the three-look items
    // already do so at level 4.
    const Case cases[] = {
        {0, 7, 3, costume, "body3,bow3,kostum3"},
        {0, 7, 5, costume, "body5,bow5,kostum5"},
        {0, 7, 0, costume, "start,start,start"},
        {0, 7, 6, costume, "start,start,start"},
        {1, 4, 3, tex(&CharacterScript::GOKostum), "kostum3"},
        {1, 4, 4, tex(&CharacterScript::GOKostum), "start"},
        {1, 6, 2, tex(&CharacterScript::GOBody), "body2"},
        {3, 6, 4, tex(&CharacterScript::GOBody), "start"},
        {3, 2, 2, tex(&CharacterScript::GOKostum), "kostum2"},  // the hair piece brings its skirt
        {3, 2, 0, tex(&CharacterScript::GOKostum), "start"},
        {2, 8, 3, [](CharacterScript* cs) { return texture(cs->GOAksesorisB) + "," + texture(cs->GOAksesorisC); },
         "aksB3,aksC3"},
        {2, 7, 1, tex(&CharacterScript::GOBody), "body1"},
        {4, 5, 2, [](CharacterScript* cs) { return textures(cs->matProp02) + textures(cs->matProp03); },
         "kostum2;kostum2;aksB2;aksB2;"},
        {4, 5, 4, [](CharacterScript* cs) { return textures(cs->matProp02) + textures(cs->matProp03); },
         "start;start;start;start;"},
        {4, 6, 1, [](CharacterScript* cs) { return textures(cs->matProp01); }, "body1;body1;"},
    };
    for (const Case& c : cases) {
        // A new performer for each case is essential here: textures outside the range are kept, so
        // paint left by an earlier case would show up where "start" is expected.
        makePerformer("P");
        dress(c.character, c.item, c.level);
        EXPECT_EQ(c.look(cs), c.expected) << "performer " << c.character << " item " << c.item << " level " << c.level;
    }
}

TEST_F(CharacterDress, RockerCostumeAndGuitarHideUntilBoughtThenKeepTheirLastLook) {
    struct Case {
        int item, level;
        eng::GameObject* CharacterScript::*part;
        const char* shownTexture;  // "hidden" when the part is off
    };
    // Visibility and texture follow different limits. Item 5 at level 5 still shows the costume,
    // but no texture is applied for that level, so the new performer's "start" remains.
    for (Case c : {Case{5, 0, &CharacterScript::GOKostum, "hidden"}, Case{5, 2, &CharacterScript::GOKostum, "kostum2"},
                   Case{5, 5, &CharacterScript::GOKostum, "start"}, Case{6, 0, &CharacterScript::GOBow, "hidden"},
                   Case{6, 3, &CharacterScript::GOBow, "bow3"}}) {
        makePerformer("P");
        (cs->*c.part)->setActive(false);
        // The part was switched off just before, so finding it shown proves that the redress
        // turned it on.
        dress(2, c.item, c.level);
        eng::GameObject* part = cs->*c.part;
        EXPECT_EQ(part->activeSelf() ? texture(part) : "hidden", c.shownTexture)
            << "item " << c.item << " level " << c.level;
    }
}

TEST_F(CharacterDress, ParticlesCountBySublevelAndVocalLookByLevel) {
    struct Case {
        int character, item, level, sublevel;
        bool vocal;
        const char* look;  // the vocal particles' texture afterwards
    };
    // The vocal look changes at levels 1 and 2 of the vocal item and is left alone at level 3. The
    // salon cases check that their item does not touch the vocal emitter's texture, even at level
    // 2.
    const Case cases[] = {
        {0, 0, 1, 3, true, "vocal1"},  {0, 0, 2, 4, true, "vocal2"},  {0, 0, 3, 5, true, "vocal0"},
        {0, 4, 2, 5, false, "vocal0"}, {2, 0, 1, 2, false, "vocal0"}, {4, 1, 3, 4, false, "vocal0"},
        {1, 1, 0, 5, false, "vocal0"},  // never bought: the full sublevel of level 0 shows nothing
    };
    for (const Case& c : cases) {
        makePerformer("P");
        dress(c.character, c.item, c.level, c.sublevel);
        eng::ParticleSystem* ps = c.vocal ? cs->myVocalParticleSystem : cs->mySalonParticleSystem;
        // The particle count is the sublevel, but only once the item has been bought: level 2 with
        // sublevel 4 gives 4, and level 0 with sublevel 5 gives 0.
        EXPECT_EQ(ps->maxParticles, c.level > 0 ? c.sublevel : 0) << "performer " << c.character << " item " << c.item;
        EXPECT_EQ(cs->myVocalParticleSystem->material.mainTexture, c.look) << "performer " << c.character;
    }
}

TEST_F(CharacterDress, DanceMovesUnlockedByTheDanceItem) {
    struct Case {
        int character, item, level, unlocked;
    };
    // The dance item unlocks its level plus one, so level 5 gives 6 moves; performer 4 gets the
    // bare level, so level 0 gives 0.
    for (Case c : {Case{1, 3, 0, 1}, Case{4, 3, 0, 0}, Case{4, 3, 3, 3}, Case{0, 2, 5, 6}, Case{3, 4, 2, 3}}) {
        makePerformer("P");
        std::vector<int> seen(8, 0);
        // The step is drawn anew by each redress. If the draws are even, 60 of them miss one of
        // six moves about once in ten thousand runs; fewer draws would make the test flaky.
        for (int draw = 0; draw < 60; ++draw) {
            dress(c.character, c.item, c.level);
            ASSERT_EQ(cs->goyanganUnlocked, c.unlocked) << "performer " << c.character;
            ASSERT_GE(cs->danceStep, 0);
            // With nothing unlocked the step still has to be 0, hence the lower limit of one move.
            // These checks stop the test before a bad step is used as an index into seen.
            ASSERT_LT(cs->danceStep, std::max(1, c.unlocked));
            ++seen[static_cast<std::size_t>(cs->danceStep)];
        }
        for (int m = 0; m < std::max(1, c.unlocked); ++m)
            EXPECT_GT(seen[static_cast<std::size_t>(m)], 0) << "move " << m << " of performer " << c.character;
    }
}

TEST_F(CharacterDress, RedressClearsJustUpgradedAndAnUnknownPerformerKeepsItsDress) {
    makePerformer("P");
    dress(0, 3, 4);
    for (auto* u : items) EXPECT_FALSE(u->justUpgraded);
    // At this point the string is "00110hidden111start": hat level 4, a microphone at level 0, and
    // a speaker and body that the four items do not touch.
    const std::string before = shown(cs->GOAksesoris) + shown(cs->GOMic) + shown(cs->GOSpeaker) + texture(cs->GOBody);
    // The same performer is dressed again, with eight items at hand, so an unchanged look comes
    // from the unknown number and not from an empty list.
    dress(7, 7, 2);
    EXPECT_EQ(shown(cs->GOAksesoris) + shown(cs->GOMic) + shown(cs->GOSpeaker) + texture(cs->GOBody), before)
        << "no row of a performer that does not exist";
    EXPECT_EQ(shown(cs->GOSpeaker), "111");
}

TEST_F(CharacterDress, MissingPartsAndEmittersAreSkipped) {
    eng::GameObject* bare = rt->scene().createObject("Bare");
    cs = bare->addComponent<CharacterScript>();
    for (int character = 0; character < 5; ++character)
        for (int level = 0; level <= 5; ++level) {
            // Set up by hand because dress() would raise just the last item; here all nine stand
            // at the same level, enough to reach the rocker's item 8. The script was given no
            // parts or emitters, so the main check is that all 30 refreshes get through.
            db->characterID = character;
            items.clear();
            for (int i = 0; i < 9; ++i) items.push_back(routeItem(level));
            db->arrayGOUpgChar = items;
            cs->refreshUpgradeVisuals();
        }
    EXPECT_EQ(cs->goyanganUnlocked, 5) << "performer 4's dance item at level 5";
}

// Switching: the new-performer popup once, with that performer's items fresh.
class CharacterSwitch : public CharacterDress {
protected:
    eng::GameObject* popupYes = nullptr;
    void SetUp() override {
        CharacterDress::SetUp();
        // The item files below name their component type as text, so the types are registered
        // before any switch can load them.
        eng::registerEngineComponents();
        game::registerGameComponents();
        for (int c = 0; c < 2; ++c) {
            // One folder of two items for each of the two performers. Their levelBase values, 1
            // and then 0, are the levels the popup test expects from fresh items.
            const fs::path folder = dir / "assets/Prefabs" / (c == 0 ? "01UpgradeChar" : "01UpgradeChar_1");
            fs::create_directories(folder);
            for (int i = 0; i < 2; ++i)
                std::ofstream(folder / ("0" + std::to_string(i) + "_item.json"))
                    << R"({"name": "Item", "components": [{"type": "UpgradeGOManager", "upgradeTab": 1,
                          "priceBase": 10, "levelBase": )"
                    << (i == 0 ? 1 : 0) << "}]}";
        }
        popupYes = rt->scene().createObject("UIPopupYes", ui->gameObject());
        text("txt_content", popupYes);
        eng::GameObject* ok = rt->scene().createObject("btn_ok", popupYes);
        ok->addComponent<eng::RectTransform>();
        ok->addComponent<eng::Button>();
        text("Text", ok);
        popupYes->setActive(false);
        ui->UIPopupYes = popupYes;
        // makePerformer() overwrites perf on each round, so the performer is stored in the array
        // at once. Just number 0 is active, to agree with mainChar below.
        for (int c = 0; c < 2; ++c) {
            makePerformer("Char" + std::to_string(c));
            perf->setActive(c == 0);
            ms->mainCharArray.push_back(perf);
        }
        ms->mainChar = ms->mainCharArray[0];
    }
    // at() throws when the item is missing, so a list that is too short fails the test instead of
    // reading past its end.
    int levelOfItem(int i) const { return db->arrayGOUpgChar.at(static_cast<std::size_t>(i))->level; }
};

TEST_F(CharacterSwitch, NewlyBoughtPerformerShowsThePopupOnceWithFreshItems) {
    // Performer 1 played before: its second item stands at level 3.
    prefs->setString("UpgGOManager111", "500; 3; 2");
    ms->isNewChar = true;
    ms->fungsiGantiKarakter(1);
    EXPECT_EQ(ms->mainChar, ms->mainCharArray[1]);
    EXPECT_TRUE(ms->mainCharArray[1]->activeSelf());
    EXPECT_FALSE(ms->mainCharArray[0]->activeSelf());
    EXPECT_EQ(prefs->getInt("LintParDataCharID"), 1);
    EXPECT_FALSE(popupYes->activeSelf()) << "the popup waits a tenth of a second";
    // Steps past the tenth of a second, so the popup and the fresh items are checked after the
    // delayed part of the switch.
    advance(0.15f);
    ASSERT_TRUE(popupYes->activeSelf());
    EXPECT_EQ(popupYes->find("txt_content")->getComponent<eng::Text>()->text, game::LEManager::text("popupNewChar"));
    EXPECT_FALSE(ms->isNewChar);
    EXPECT_EQ(levelOfItem(0), 1);
    EXPECT_EQ(levelOfItem(1), 0) << "fresh again";
    EXPECT_NE(prefs->getString("UpgGOManager111").find("; 0; "), std::string::npos) << "stored fresh";

    // Hidden by hand so that a second showing could be noticed. isNewChar has been cleared by now,
    // which makes the next switches ordinary ones.
    popupYes->setActive(false);
    ms->fungsiGantiKarakter(0);
    advance(0.15f);
    // With the list emptied, the level read at the end has to come from the stored string. Its 2
    // differs from both the fresh 0 and the earlier 3.
    db->arrayGOUpgChar.clear();
    prefs->setString("UpgGOManager111", "500; 2; 1");
    ms->fungsiGantiKarakter(1);
    advance(0.15f);
    EXPECT_FALSE(popupYes->activeSelf()) << "only a new purchase shows it";
    EXPECT_EQ(levelOfItem(1), 2) << "items kept";
}

TEST_F(CharacterSwitch, UnknownPerformerNumberChangesNothing) {
    db->characterID = 0;
    // Numbers on both sides of the two-entry array. As a performer is already on stage, each
    // request is to be ignored rather than replaced by a default.
    for (int id : {5, -1, 42}) {
        ms->fungsiGantiKarakter(id);
        // Lets the delay run out, so a change made by the later part of a switch would be caught
        // too.
        advance(0.15f);
        EXPECT_EQ(db->characterID, 0) << id;
        EXPECT_EQ(ms->mainChar, ms->mainCharArray[0]) << id;
        EXPECT_TRUE(ms->mainCharArray[0]->activeSelf()) << id;
        EXPECT_FALSE(prefs->hasKey("LintParDataCharID")) << id;
    }
}

TEST_F(CharacterSwitch, DamagedStoredNumberAtStartUpFallsBackToTheFirstPerformer) {
    // Without a current performer there is nothing to keep, which sets this case apart from the
    // test above: an unknown number now has to lead to performer 0.
    ms->mainChar = nullptr;
    ms->mainCharArray[0]->setActive(false);
    db->characterID = 9;
    ms->fungsiGantiKarakter(9);
    // Checked without advancing time, so the fallback has to happen within the call itself, and
    // the database number has to be corrected along with the performer.
    EXPECT_EQ(db->characterID, 0);
    EXPECT_EQ(ms->mainChar, ms->mainCharArray[0]);
    EXPECT_TRUE(ms->mainCharArray[0]->activeSelf());
}

}  // namespace
