// A stage's decoration: the level rows of its items, the white flash, the
// fever look with its 0.3 s cycles, the television, and the scenery motions.
#include "StageFixture.h"

#include <functional>
#include <map>

#include "engine/PrefStore.h"
#include "game/stage/Scenery.h"

namespace {

using eng::GameObject;
using stagetest::StageFixture;

// Every decorated part: its own renderer (built with texture "<part>0") and
// five children with a renderer each.
class BusDecorTest : public StageFixture {
public:  // the row checks below read the parts
    game::BusScript* bus = nullptr;
    std::map<std::string, GameObject*> part;
    // The index is the item number that the level rows use.
    std::vector<game::UpgradeGOManager*> items;

    // Parts and texture names are put in place before awake() is called, as a scene would have its
    // fields set before its scripts wake. The items are handed over last, all at their initial
    // level.
    void SetUp() override {
        StageFixture::SetUp();
        bus = stage->getComponent<game::BusScript>();
        // slots and names run in parallel: the nth part is created under the nth name and stored
        // in the nth slot, so an entry added to one list has to go to the same place in the other.
        GameObject** slots[] = {&bus->GOTV,       &bus->frontWindow,  &bus->GOKursi,         &bus->GOKorden,
                                &bus->GOKorden2,  &bus->GOLantaiA,    &bus->GOLantaiB,       &bus->GOIntAWall,
                                &bus->GOIntBRoof, &bus->GOIntCWindow, &bus->GOIntDDoorStair, &bus->GOPendingin,
                                &bus->GOLampu,    &bus->GODekor,      &bus->GODekorB,        &bus->GODekorC,
                                &bus->GODekorD,   &bus->GOMeja,       &bus->GOTanah};
        const char* names[] = {
            "GOTV",       "frontWindow", "GOKursi",      "GOKorden",        "GOKorden2",   "GOLantaiA", "GOLantaiB",
            "GOIntAWall", "GOIntBRoof",  "GOIntCWindow", "GOIntDDoorStair", "GOPendingin", "GOLampu",   "GODekor",
            "GODekorB",   "GODekorC",    "GODekorD",     "GOMeja",          "GOTanah"};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            GameObject* p = rt->scene().createObject(names[i], stage);
            // The "0" at the end marks the built look. No texture family below holds such a name,
            // so a test can tell an untouched or restored part from a decorated one.
            p->addComponent<eng::MeshRenderer>()->material.mainTexture = std::string(names[i]) + "0";
            for (int k = 0; k < 5; ++k)
                rt->scene().createObject("Child" + std::to_string(k), p)->addComponent<eng::MeshRenderer>();
            *slots[i] = p;
            part[names[i]] = p;
        }
        // Names count from 1, so the entry at index 3 of TKursiLv is "Kursi4" and the digit in an
        // expected name is the level itself. The number of names follows the size of each array.
        auto fill = [](auto& fam, const std::string& prefix) {
            for (std::size_t n = 0; n < fam.size(); ++n) fam[n] = prefix + std::to_string(n + 1);
        };
        fill(bus->TKursiLv, "Kursi");
        fill(bus->TKordenLv, "Korden");
        fill(bus->TDekorLv, "Dekor");
        fill(bus->TDekorDLv, "DekorD");
        fill(bus->TLantaiALv, "LantaiA");
        fill(bus->TLantaiBLv, "LantaiB");
        fill(bus->TIntAWallLv, "Wall");
        fill(bus->TIntBRoofLv, "Roof");
        fill(bus->TIntCWindowLv, "Window");
        fill(bus->TIntDDoorStairLv, "Door");
        fill(bus->TTanahLv, "Tanah");
        fill(bus->TLantaiAFever, "FloorFever");
        fill(bus->TPanggungFever, "PanggungFever");
        fill(bus->TDekorFever, "DekorFever");
        fill(bus->TDekorDFever, "DekorDFever");
        fill(bus->TBushFever, "BushFever");
        fill(bus->TTanahFever, "TanahFever");
        bus->TKursiFever = "KursiFever";
        bus->TKordenFever = "KordenFever";
        bus->TLantaiBFever = "LantaiBFever";
        bus->TIntAWallFever = "WallFever";
        bus->TIntBRoofFever = "RoofFever";
        bus->TIntCWindowFever = "WindowFever";
        bus->TIntDDoorStairFever = "DoorFever";
        bus->awake();
        for (int i = 0; i < 9; ++i) {
            auto* u = rt->scene().createObject("Item", holder)->addComponent<game::UpgradeGOManager>();
            items.push_back(u);
        }
        db->arrayGOUpgStage = items;
    }

    // Stage `id` with every item at level 0 but item `item` at `level`.
    void decorate(int id, std::size_t item, int level) {
        bus->myID = id;
        // Levels from an earlier call are cleared first, so that a row shows the effect of one
        // item alone.
        for (auto* u : items) u->level = 0;
        items.at(item)->level = level;
        bus->updateTextureLevel();
    }
    std::string tex(const char* p) { return part.at(p)->getComponent<eng::MeshRenderer>()->material.mainTexture; }
    bool shown(const char* p) { return part.at(p)->activeSelf(); }
    // "01100": which of the five children are shown.
    std::string children(const char* p) {
        std::string s;
        for (std::size_t k = 0; k < 5; ++k) s += part.at(p)->child(k)->activeSelf() ? '1' : '0';
        return s;
    }
    // Time moves by hand and bus->update() is the one script call made per frame, so the flash and
    // the fever cycles have to run on it. Both time and deltaTime are advanced, as a script may
    // read either.
    void frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) {
            rt->time().deltaTime = dt;
            rt->time().time += dt;
            bus->update();
        }
    }
};

TEST_F(BusDecorTest, LevelRowsDecorateTheirParts) {
    // A row sets one item on one stage and then checks the parts it decorates. The check receives
    // the fixture as an argument, because the lambdas in the table capture nothing.
    struct Row {
        int stage;
        std::size_t item;
        int level;
        std::function<void(BusDecorTest&)> check;
    };
    // The rows share one bus, so each starts from the look the row before it left.
    // updateTextureLevel() therefore has to set parts back too: after "Roof3" in one row of stage
    // 1, level 4 in the next must give the built texture again.
    const Row rows[] = {
        {0, 1, 4,
         [](BusDecorTest& t) {
             // Level 4 uses GOKorden2 in place of GOKorden. The next two rows show the reverse at
             // level 2 and both parts hidden at level 0.
             EXPECT_FALSE(t.shown("GOKorden"));
             EXPECT_TRUE(t.shown("GOKorden2"));
             EXPECT_EQ(t.tex("GOKorden2"), "Korden4");
         }},
        {0, 1, 2,
         [](BusDecorTest& t) {
             EXPECT_TRUE(t.shown("GOKorden"));
             EXPECT_EQ(t.tex("GOKorden"), "Korden2");
             EXPECT_FALSE(t.shown("GOKorden2"));
         }},
        {0, 1, 0,
         [](BusDecorTest& t) {
             EXPECT_FALSE(t.shown("GOKorden"));
             EXPECT_FALSE(t.shown("GOKorden2"));
         }},
        {0, 0, 5, [](BusDecorTest& t) { EXPECT_EQ(t.tex("GOKursi"), "Kursi5") << "the top of the range"; }},
        {0, 3, 1,
         [](BusDecorTest& t) {
             EXPECT_EQ(t.tex("GOIntAWall"), "Wall1");
             EXPECT_EQ(t.tex("GOIntBRoof"), "Roof1");
             EXPECT_EQ(t.tex("GOIntCWindow"), "Window1");
             EXPECT_EQ(t.tex("GOIntDDoorStair"), "Door1");
             EXPECT_TRUE(t.shown("frontWindow"));
         }},
        {0, 4, 0, [](BusDecorTest& t) { EXPECT_FALSE(t.shown("GOPendingin")); }},
        {0, 5, 3,
         [](BusDecorTest& t) {
             // On stage 0 a level shows one child and hides the rest, so level 3 gives the third
             // alone. Stage 1 uses the same item number for GODekor, where the children of the
             // lower levels stay shown.
             EXPECT_TRUE(t.shown("GOLampu"));
             EXPECT_EQ(t.children("GOLampu"), "00100");
         }},
        {1, 5, 3,
         [](BusDecorTest& t) {
             EXPECT_TRUE(t.shown("GODekor"));
             EXPECT_EQ(t.children("GODekor"), "11100") << "decorations pile up";
             EXPECT_FALSE(t.shown("frontWindow"));
         }},
        {1, 1, 3, [](BusDecorTest& t) { EXPECT_EQ(t.children("GOMeja"), "00100"); }},
        {1, 3, 3, [](BusDecorTest& t) { EXPECT_EQ(t.tex("GOIntBRoof"), "Roof3"); }},
        {1, 3, 4, [](BusDecorTest& t) { EXPECT_EQ(t.tex("GOIntBRoof"), "GOIntBRoof0") << "past the range: kept"; }},
        {1, 6, 2,
         [](BusDecorTest& t) {
             EXPECT_EQ(t.tex("GOIntAWall"), "Wall2");
             EXPECT_EQ(t.tex("GOIntDDoorStair"), "Wall2") << "the door wears the wall's family here";
         }},
        {2, 0, 3,
         [](BusDecorTest& t) {
             EXPECT_EQ(t.tex("GOLantaiA"), "LantaiA3");
             EXPECT_EQ(t.tex("GOTanah"), "Tanah3");
         }},
        {2, 6, 3,
         [](BusDecorTest& t) {
             // Level 3 hides GODekorD; the row after this one goes down to level 2 and so also
             // checks that the part comes back.
             EXPECT_EQ(t.children("GODekor"), "00100");
             EXPECT_EQ(t.tex("GODekorC"), "Dekor3");
             EXPECT_FALSE(t.shown("GODekorD"));
         }},
        {2, 6, 2,
         [](BusDecorTest& t) {
             EXPECT_EQ(t.tex("GODekorC"), "Dekor2");
             EXPECT_EQ(t.tex("GODekorD"), "Dekor2");
             EXPECT_TRUE(t.shown("GODekorD"));
         }},
        {2, 5, 1,
         [](BusDecorTest& t) {
             // On this stage GOKorden2 takes its texture from TDekorDLv and shows a child for the
             // level, unlike stage 0, where it wears a texture of TKordenLv.
             EXPECT_EQ(t.children("GOKorden2"), "10000");
             EXPECT_EQ(t.tex("GOKorden2"), "DekorD1");
         }},
        {3, 6, 0,
         [](BusDecorTest& t) {
             EXPECT_FALSE(t.shown("GOMeja"));
             EXPECT_FALSE(t.shown("GODekorD"));
         }},
        {3, 7, 2,
         [](BusDecorTest& t) {
             // On stage 3 the level picks a child of this part, where stages 0 and 1 change its
             // texture.
             EXPECT_TRUE(t.shown("GOIntAWall"));
             EXPECT_EQ(t.children("GOIntAWall"), "01000");
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("stage " + std::to_string(r.stage) + " item " + std::to_string(r.item) + " level " +
                     std::to_string(r.level));
        decorate(r.stage, r.item, r.level);
        r.check(*this);
    }
}

TEST_F(BusDecorTest, MissingItemsAndPartsAreSkipped) {
    // Items 1 to 8 are gone, so a lookup past the end of the list has to be tolerated, as does the
    // null part set next.
    db->arrayGOUpgStage = {items[0]};  // the stage has one item only
    bus->GOKorden = nullptr;
    bus->myID = 0;
    items[0]->level = 2;
    bus->updateTextureLevel();
    EXPECT_EQ(tex("GOKursi"), "Kursi2");
    EXPECT_TRUE(shown("GOLampu")) << "no item 5: its part stays as built";
}

TEST_F(BusDecorTest, FlashPulsesThreeTimesThenTheOverlayComesOff) {
    // Item 2 decorates both floor parts on stage 0, and its justUpgraded flag is what asks for the
    // flash.
    items[2]->level = 1;
    items[2]->justUpgraded = true;
    bus->myID = 0;
    bus->updateTextureLevel();
    EXPECT_FALSE(items[2]->justUpgraded) << "cleared on every item";
    // One white material is shared by the flashing parts, so a single alpha value drives them
    // together, and comparing pointers shows which renderers wear it.
    const auto& white = game::BusScript::whiteMaterial();
    auto* floor = part["GOLantaiA"]->getComponent<eng::MeshRenderer>();
    EXPECT_EQ(floor->overlay, white);
    EXPECT_EQ(part["GOLantaiB"]->getComponent<eng::MeshRenderer>()->overlay, white);
    EXPECT_EQ(part["GOKursi"]->getComponent<eng::MeshRenderer>()->overlay, nullptr) << "only the upgraded parts";
    EXPECT_EQ(bus->objectToFade.size(), 2u);
    EXPECT_EQ(white->color.a, 1.0f);
    GameObject* piece = part["GOLantaiB"]->child(0);
    EXPECT_EQ(piece->getComponent<eng::MeshRenderer>()->overlay, white) << "the whole part flashes";
    piece->setActive(false);  // hidden during the flash: cleaned up all the same

    int rises = 0;
    float last = white->color.a;
    for (int i = 0; i < 80; ++i) {  // 4 s
        frames(1);
        // Alpha falls within a pulse and jumps back up when the next one starts, so a rise of more
        // than 0.5 in one frame counts a restart. The first pulse is already at alpha 1 before the
        // loop, which leaves two rises for three pulses.
        if (white->color.a > last + 0.5f) ++rises;
        last = white->color.a;
    }
    EXPECT_EQ(rises, 2) << "three pulses: two restarts";
    EXPECT_EQ(white->color.a, 0.0f);
    EXPECT_EQ(floor->overlay, nullptr) << "3.1 s later the part has its own material only";
    EXPECT_EQ(piece->getComponent<eng::MeshRenderer>()->overlay, nullptr);
    EXPECT_TRUE(bus->objectToFade.empty());
}

TEST_F(BusDecorTest, NoFlashInFeverAndTheLevelLookIsCompleteAfterIt) {
    bus->myID = 0;
    for (auto* u : items) u->level = 0;
    items[1]->level = 2;
    bus->updateTextureLevel();
    ms->feverMode = true;
    bus->updateTextureFeverMode();
    EXPECT_FALSE(shown("frontWindow"));
    EXPECT_TRUE(shown("GOKorden"));
    EXPECT_EQ(tex("GOKorden"), "KordenFever");
    EXPECT_EQ(tex("GOIntAWall"), "WallFever");
    EXPECT_EQ(tex("GOLantaiA"), "FloorFever1");

    // The direct call shows that fadeWhiteTexture() itself refuses during the fever: nothing is
    // queued and loopTime stays 0.
    bus->fadeWhiteTexture(part["GOKursi"]);
    EXPECT_EQ(part["GOKursi"]->getComponent<eng::MeshRenderer>()->overlay, nullptr);
    EXPECT_TRUE(bus->objectToFade.empty());
    EXPECT_EQ(bus->loopTime, 0);

    ms->feverMode = false;
    items[0]->level = 1;
    // With feverMode off, this one call has to undo the whole fever look. Items with a level bring
    // back that level's texture, and items at level 0 the built one.
    bus->updateTextureLevel();
    EXPECT_TRUE(shown("frontWindow"));
    EXPECT_FALSE(shown("GOKorden2"));
    EXPECT_EQ(tex("GOKorden"), "Korden2");
    EXPECT_EQ(tex("GOKursi"), "Kursi1");
    EXPECT_EQ(tex("GOIntAWall"), "GOIntAWall0") << "an item at level 0 brings back the built look";
    EXPECT_EQ(tex("GOIntDDoorStair"), "GOIntDDoorStair0");
    EXPECT_EQ(tex("GOLantaiA"), "GOLantaiA0");
    EXPECT_EQ(tex("GOLantaiB"), "GOLantaiB0");

    // A level bought during the fever flashes nothing, then or later.
    ms->feverMode = true;
    bus->updateTextureFeverMode();
    items[0]->level = 2;
    items[0]->justUpgraded = true;
    // The call during the fever uses up the flag without a flash, so the later call outside it
    // finds nothing to start.
    bus->updateTextureLevel();
    EXPECT_FALSE(items[0]->justUpgraded);
    ms->feverMode = false;
    bus->updateTextureLevel();
    EXPECT_EQ(part["GOKursi"]->getComponent<eng::MeshRenderer>()->overlay, nullptr);
    EXPECT_TRUE(bus->objectToFade.empty());
}

TEST_F(BusDecorTest, FeverCyclesStepEveryThirdOfASecondAndStopAfterTheFever) {
    struct Case {
        int stage;
        const char* part;
        const char* family;
    };
    for (Case c : {Case{0, "GOLantaiA", "FloorFever"}, Case{1, "GOIntAWall", "FloorFever"},
                   Case{1, "GOIntDDoorStair", "FloorFever"}, Case{2, "GOTanah", "TanahFever"},
                   Case{2, "GOKorden", "PanggungFever"}, Case{2, "GOKorden2", "BushFever"}}) {
        SCOPED_TRACE(c.part);
        bus->myID = c.stage;
        // Starts the cycle at its first texture, since the case before leaves the index where it
        // stopped.
        bus->tempTextureID = 0;
        ms->feverMode = true;
        bus->updateTextureFeverMode();
        const std::string f = c.family;
        EXPECT_EQ(tex(c.part), f + "1");
        // At 0.05 s a frame, five frames stay short of the 0.3 s step and the sixth reaches it.
        // Each further six frames make one more step: 1, 2, 3, then 1 again.
        frames(5);  // 0.25 s
        EXPECT_EQ(tex(c.part), f + "1");
        frames(1);  // 0.3 s
        EXPECT_EQ(tex(c.part), f + "2");
        frames(6);
        EXPECT_EQ(tex(c.part), f + "3");
        frames(6);
        EXPECT_EQ(tex(c.part), f + "1") << "round again";
        ms->feverMode = false;
        frames(6);
        EXPECT_EQ(tex(c.part), f + "1") << "the step after the fever changes nothing";
        ms->feverMode = true;
        // Setting the flag again does not revive the cycle: 0.6 s would be enough for two steps,
        // yet the texture stays. It takes a call of updateTextureFeverMode() to start it.
        frames(12);
        EXPECT_EQ(tex(c.part), f + "1") << "and the cycle has stopped";
        ms->feverMode = false;
        bus->updateTextureLevel();
    }
}

TEST_F(BusDecorTest, ConcertHallFeverShowsItsShowAndHidesTheHall) {
    bus->myID = 3;
    // Level 1 has the parts shown before the fever, so that both hiding them and bringing them
    // back can be seen; GOMeja, for one, is hidden here while item 6 is at level 0.
    for (auto* u : items) u->level = 1;
    bus->updateTextureLevel();
    ms->feverMode = true;
    bus->updateTextureFeverMode();
    for (const char* p : {"GOLantaiA", "GOIntBRoof", "GOIntAWall", "GOMeja"}) EXPECT_FALSE(shown(p)) << p;
    EXPECT_TRUE(shown("GODekorD"));
    // One second is longer than three steps of 0.3 s, so a running cycle would have replaced the
    // built texture by now.
    frames(20);
    EXPECT_EQ(tex("GOLantaiA"), "GOLantaiA0") << "no cycle here";
    ms->feverMode = false;
    bus->updateTextureLevel();
    for (const char* p : {"GOLantaiA", "GOIntBRoof", "GOIntAWall", "GOMeja"}) EXPECT_TRUE(shown(p)) << p;
    EXPECT_FALSE(shown("GODekorD"));
}

TEST_F(BusDecorTest, TelevisionShowsOnceWon) {
    // The last 0 shows that the check also hides the television again, not just that it can show
    // it.
    for (int won : {0, 1, 0}) {
        prefs->setInt("LintParDataTV", won);
        bus->checkTVAvailable();
        EXPECT_EQ(shown("GOTV"), won > 0);
    }
}

TEST_F(BusDecorTest, ChangeTextureIgnoresAnEmptyNameAndChangesAWholePart) {
    // A child follows the change when it is shown and had the same texture as the part before.
    // Child 0 meets both conditions; child 1 has another texture and child 2 is hidden, so these
    // two keep theirs.
    GameObject* seats = part["GOKursi"];
    seats->child(0)->getComponent<eng::MeshRenderer>()->material.mainTexture = "GOKursi0";  // same material
    seats->child(1)->getComponent<eng::MeshRenderer>()->material.mainTexture = "Metal";
    seats->child(2)->setActive(false);
    seats->child(2)->getComponent<eng::MeshRenderer>()->material.mainTexture = "GOKursi0";
    game::BusScript::changeTexture(seats, "");
    EXPECT_EQ(tex("GOKursi"), "GOKursi0");
    game::BusScript::changeTexture(seats, "Velvet");
    EXPECT_EQ(tex("GOKursi"), "Velvet");
    EXPECT_EQ(seats->child(0)->getComponent<eng::MeshRenderer>()->material.mainTexture, "Velvet");
    EXPECT_EQ(seats->child(1)->getComponent<eng::MeshRenderer>()->material.mainTexture, "Metal");
    EXPECT_EQ(seats->child(2)->getComponent<eng::MeshRenderer>()->material.mainTexture, "GOKursi0") << "hidden";
    game::BusScript::changeTexture(nullptr, "Velvet");  // no part: nothing
}

TEST_F(BusDecorTest, SceneryTurnsAndScrolls) {
    GameObject* fan = rt->scene().createObject("Fan", stage);
    fan->setLocalEuler({10, 20, 0});
    auto* rot = fan->addComponent<game::Rotate>();
    GameObject* ball = rt->scene().createObject("Ball", stage);
    auto* roty = ball->addComponent<game::RotateY>();
    roty->speed = 90;
    GameObject* sky = rt->scene().createObject("Sky", stage);
    auto* mr = sky->addComponent<eng::MeshRenderer>();
    auto* scroll = sky->addComponent<game::MoveTextureOffset>();
    scroll->speed = 0.25f;
    // Ten frames of 0.05 s make 0.5 s, counted from time 0: RotateY turns 90 * 0.5 = 45 degrees,
    // and the texture scrolls 0.25 * 0.5 = 0.125 along y.
    rt->time().time = 0;
    for (int i = 0; i < 10; ++i) {
        rt->time().deltaTime = 0.05f;
        rt->time().time += 0.05f;
        rot->update();
        roty->update();
        scroll->update();
    }
    EXPECT_NEAR(fan->localEuler().x, 10.0f, 1e-4f) << "its first angles are kept";
    // Rotate is left at its default speed, which comes to 100 degrees a second: 50 in half a
    // second, added to the starting 20.
    EXPECT_NEAR(fan->localEuler().y, 20.0f + 50.0f, 1e-3f);
    EXPECT_NEAR(ball->localEuler().y, 45.0f, 1e-3f);
    EXPECT_NEAR(mr->material.textureOffset.x, 0.0f, 1e-6f);
    EXPECT_NEAR(mr->material.textureOffset.y, 0.125f, 1e-4f);
}

}  // namespace
