// The upgrade panel on the real main scene: how an entry draws its item, what
// buying a step does (prices, level-ups with their announcement, new
// passengers, missions and achievements in both languages), the tabs and the
// camera's close view.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiQuery.h"
#include "game/core/GameScene.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/progression/UIContentUpgrade.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/CameraControler.h"
#include "game/stage/PenontonScript.h"
#include "game/ui/UIManager.h"
#include "platform/GameService.h"

#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;
using game::LEManager;
using game::UIContentUpgrade;
using game::UpgradeGOManager;

// The members are public because the tables below pass a PanelScene& to their callbacks. Code in a
// derived test class could not reach protected members through a reference to the base.
class PanelScene : public ::testing::Test {
public:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    game::UIManager* ui = nullptr;
    game::MainScript* ms = nullptr;
    game::DatabaseScript* db = nullptr;
    // Declared after the game, so it would be destroyed before it. TearDown therefore ends the
    // game and unregisters the service while both still exist.
    platform::RecordingGameService service;

    void SetUp() override { startAt(1280, 720); }
    // Can be called again within a test to start over with another window size. The old game goes
    // first, then the recording service is set before the new game starts, so that no report goes
    // elsewhere. ui, ms and db point into the scene and are stale once the game is reset; they are
    // filled in again here.
    void startAt(int width, int height) {
        game.reset();
        platform::setGameService(&service);
        dir = testgame::freshDataDir("panel");
        game = testgame::mainSceneGame(dir, 7, width, height);
        ASSERT_TRUE(game->start()) << game->lastError();
        frames(30);
        game::GameScene* scene = game::GameScene::current();
        ASSERT_NE(scene, nullptr);
        ms = &scene->hub;
        ui = &scene->ui;
        db = &scene->db;
        // Forgets whatever was reported during the start, so a test sees just the reports that its
        // own actions cause.
        service.clear();
    }
    void TearDown() override {
        game.reset();
        platform::setGameService(nullptr);
        fs::remove_all(dir);
    }
    // A fixed step of a sixtieth of a second keeps the timing independent of how fast the machine
    // runs the test.
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(1.0f / 60.0f);
    }
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 2.9 seconds are 174 frames,
    // 0.2 seconds are 12.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The tests name a page by its kind: 1 is the performer, 2 the stage and 3 the route. items()
    // and tab() use the same numbers, so one kind picks the list, the data and the button that
    // belong together.
    eng::GameObject* list(int kind) const {
        return kind == 1 ? ui->panelUICharUpgrade : kind == 2 ? ui->panelUIStageUpgrade : ui->panelUIRouteUpgrade;
    }
    // Refers to the database's own list, so after a stage switch it has to be asked again; items
    // taken from it earlier may belong to the stage before.
    const std::vector<UpgradeGOManager*>& items(int kind) const {
        return kind == 1 ? db->arrayGOUpgChar : kind == 2 ? db->arrayGOUpgStage : db->arrayGOUpgRoute;
    }
    // The entry showing items(kind)[i], after the panel opened on its page.
    UIContentUpgrade* entry(int kind, std::size_t i) {
        // Finds the entry by the item it shows and not by its position among the children.
        // Destroyed children can still be in the list and are passed over. The result is null when
        // no entry shows the item.
        eng::GameObject* l = list(kind);
        if (!l) return nullptr;
        for (auto& ch : l->children()) {
            auto* e = ch->isDestroyed() ? nullptr : ch->getComponent<UIContentUpgrade>();
            if (e && e->sourceGO == items(kind)[i]->gameObject()) return e;
        }
        return nullptr;
    }
    eng::GameObject* tab(int kind) const {
        return kind == 1 ? ui->tabCharBtn : kind == 2 ? ui->tabBusBtn : ui->tabRouteBtn;
    }
    // Works like a player's tap, so pressing the tab of the page that is already open closes the
    // panel. Tests that want the page open must first make sure that it is not. The two frames let
    // the page settle before its entries are read.
    void openTab(int kind) {
        tab(kind)->getComponent<eng::Button>()->press();
        frames(2);
    }
    // A missing object or text gives "<missing>" and not an empty string. Otherwise a check for an
    // empty label would also pass when the label is gone.
    static std::string textOf(eng::GameObject* base, const char* path) {
        eng::GameObject* o = base ? base->find(path) : nullptr;
        auto* t = o ? o->getComponent<eng::Text>() : nullptr;
        return t ? t->text : "<missing>";
    }
    // Looks at the whole chain of parents, so everything in a closed panel counts as hidden, and
    // so does a path that does not exist.
    static bool shown(eng::GameObject* base, const char* path) {
        eng::GameObject* o = base ? base->find(path) : nullptr;
        return o && o->activeInHierarchy();
    }
    static std::string priceSprite(UIContentUpgrade* e) {
        eng::GameObject* o = e->gameObject()->find("btn_upgrade/icon");
        auto* img = o ? o->getComponent<eng::Image>() : nullptr;
        return img ? img->sprite : "<missing>";
    }
    // The item's route predecessor is at the level it needs, so its button shows.
    static void clearRouteRequirement(UpgradeGOManager& u) { u.reqToUnlockFromPreviousUpdate = 0; }
    // Searches by key because the visible name changes with the language. Gives null when the
    // current list has no such item.
    UpgradeGOManager* itemWithKey(int kind, const std::string& key) {
        for (UpgradeGOManager* u : items(kind))
            if (u && u->NamaLocalizedID == key) return u;
        return nullptr;
    }
    // Keeps the order in which the reports came in; the tests compare the whole list, order
    // included.
    std::vector<std::string> reportedIds() const {
        std::vector<std::string> ids;
        for (const auto& r : service.reports()) ids.push_back(r.achievementId);
        return ids;
    }
};

TEST_F(PanelScene, AnEntryDrawsItsItemInEveryState) {
    struct Case {
        const char* what;
        int kind;
        std::size_t index;
        // Puts the item into the state under test, before its entry is drawn again.
        std::function<void(UpgradeGOManager&)> setUp;
        // Runs after the entry was drawn. It gets the scene too, because some states depend on
        // more than the item, such as the gold or another stop.
        std::function<void(PanelScene&, UIContentUpgrade*, UpgradeGOManager&)> check;
    };
    const Case cases[] = {
        {"locked stage item: unlock price and the buy label", 2, 1,
         [](UpgradeGOManager& u) {
             u.level = 0, u.priceBase = 100, u.price = 100;
             u.updatePriceForUnlocking();
         },
         [](PanelScene& t, UIContentUpgrade* e, UpgradeGOManager&) {
             // The button shows price and surcharge together: 100 for the item and 900 for
             // unlocking it make 1000.
             EXPECT_EQ(textOf(e->gameObject(), "btn_upgrade/txt_price"), t.db->formatNumber(1000));
             EXPECT_EQ(textOf(e->gameObject(), "btn_upgrade/Text"), LEManager::text("btnUpgradeBuy"));
             EXPECT_EQ(textOf(e->gameObject(), "txt_lvl"), "");
         }},
        {"free locked route item costs nothing", 3, 2,
         [](UpgradeGOManager& u) {
             u.level = 0, u.gratisan = true, u.price = 600, u.priceForUnlocking = 5400;
             clearRouteRequirement(u);
         },
         [](PanelScene&, UIContentUpgrade* e, UpgradeGOManager& u) {
             EXPECT_EQ(textOf(e->gameObject(), "btn_upgrade/txt_price"), LEManager::text("labelFree"));
             // The item began with 600 + 5400, so drawing a free item also sets its cost to zero.
             // The label and the amount that gets charged cannot differ.
             EXPECT_EQ(u.price + u.priceForUnlocking, 0);
             EXPECT_TRUE(shown(e->gameObject(), "icon_new"));
         }},
        {"level 5 has one sublevel, so the next step is a level-up", 1, 0,
         [](UpgradeGOManager& u) { u.level = 5, u.levelMax = 7, u.sublevel = 1, u.sublevelMax = 5; },
         [](PanelScene&, UIContentUpgrade* e, UpgradeGOManager& u) {
             // The item was given five sublevels on purpose. Drawing it at level 5 cuts them to
             // one, so the text says "(1/1)" and the step after it is a level-up.
             EXPECT_EQ(textOf(e->gameObject(), "txt_lvl"), "(1/1)");
             EXPECT_EQ(u.sublevelMax, 1);
             EXPECT_TRUE(shown(e->gameObject(), "icon_baru"));
             EXPECT_EQ(textOf(e->gameObject(), "txt_name"), u.nama + " Lv.5");
         }},
        {"an item of one level never shows its level in the name", 2, 0,
         [](UpgradeGOManager& u) { u.level = 1, u.levelMax = 1, u.sublevel = 2, u.sublevelMax = 5; },
         [](PanelScene&, UIContentUpgrade* e, UpgradeGOManager& u) {
             // With levelMax 1 there is no other level to tell apart, so the name stands alone,
             // whereas the item of the case above gets " Lv.5" after it.
             EXPECT_EQ(textOf(e->gameObject(), "txt_name"), u.nama);
             EXPECT_EQ(textOf(e->gameObject(), "txt_name").find(" Lv."), std::string::npos);
         }},
        {"star-paid level-up: star price and star icon", 2, 2,
         [](UpgradeGOManager& u) {
             u.level = 3, u.myID = 2, u.sublevel = 5, u.sublevelMax = 5, u.unlockLevelWithStars = true;
             u.updatePriceForUnlocking();
         },
         [](PanelScene&, UIContentUpgrade* e, UpgradeGOManager& u) {
             // The button shows just the 45 of the surcharge; the item's ordinary gold price is
             // not added to a price in stars.
             EXPECT_EQ(u.priceForUnlocking, 45);
             EXPECT_EQ(textOf(e->gameObject(), "btn_upgrade/txt_price"), "45");
             EXPECT_EQ(priceSprite(e), "art/star");
         }},
        {"route stop before its predecessor's level: no button, no mark", 3, 3,
         [](UpgradeGOManager& u) { u.level = 0, u.reqToUnlockFromPreviousUpdate = 2, u.price = 1; },
         [](PanelScene& t, UIContentUpgrade* e, UpgradeGOManager&) {
             // The predecessor is at level 1 and 2 is needed. A price of 1 against a million gold
             // rules out money as the reason for the missing button. The entry was drawn before
             // this change, so it has to be drawn again.
             t.db->arrayGOUpgRoute[2]->level = 1;
             t.db->gold = 1000000;
             e->updateMyUI();
             EXPECT_FALSE(shown(e->gameObject(), "btn_upgrade"));
             EXPECT_FALSE(shown(e->gameObject(), "icon_new"));
             // The text ends with the level that the previous stop has to reach.
             EXPECT_EQ(textOf(e->gameObject(), "txt_des"), LEManager::text("textRequiredLevelAudience") + "2");
         }},
        {"finished item: Max, no price, no action", 1, 1,
         [](UpgradeGOManager& u) { u.level = 5, u.levelMax = 5, u.sublevel = 1; },
         [](PanelScene&, UIContentUpgrade* e, UpgradeGOManager&) {
             EXPECT_EQ(textOf(e->gameObject(), "btn_upgrade/Text"), LEManager::text("btnUpgradeMax"));
             EXPECT_EQ(textOf(e->gameObject(), "btn_upgrade/txt_price"), "");
             EXPECT_EQ(textOf(e->gameObject(), "txt_des"), LEManager::text("textMaxUpgrade"));
             // A finished item is closed off twice: the button cannot be pressed, and no listener
             // is left on it that could start a purchase.
             EXPECT_FALSE(e->btn_upgrade->interactable);
             EXPECT_EQ(e->btn_upgrade->listenerCount(), 0);
             EXPECT_FALSE(shown(e->gameObject(), "icon_new"));
             EXPECT_FALSE(shown(e->gameObject(), "icon_baru"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openTab(c.kind);
        // Taken as a reference, because setUp changes the game's own item and the entry has to
        // draw exactly that one.
        UpgradeGOManager& u = *items(c.kind).at(c.index);
        c.setUp(u);
        UIContentUpgrade* e = entry(c.kind, c.index);
        ASSERT_NE(e, nullptr);
        e->updateMyUI();
        c.check(*this, e, u);
        // Closes the panel so that the next openTab opens it. The fourth and fifth cases both use
        // the stage tab, and without this the second press would close the page.
        ui->hideUpgradeUI();
        frames(1);
    }
}

TEST_F(PanelScene, BuyingASublevelPaysAndRaisesThePrice) {
    openTab(2);
    UpgradeGOManager& u = *db->arrayGOUpgStage[0];
    // Sublevel 3 of 5 is in the middle of a level, so the purchase is an ordinary step without a
    // level-up.
    u.level = 2, u.sublevel = 3, u.sublevelMax = 5, u.priceBase = 100, u.priceDivider = 0.5f, u.price = 1000;
    u.updatePriceForUnlocking();
    db->gold = 5000;
    UIContentUpgrade* e = entry(2, 0);
    ASSERT_NE(e, nullptr);
    e->updateMyUI();
    EXPECT_FALSE(shown(e->gameObject(), "icon_baru"));
    // Slot 5 counts purchases for the stage; performers and routes count in 4 and 6, as the test
    // of missions and achievements shows.
    const int before = game::GameScene::get().missions.progress[5];
    e->btn_upgrade->press();
    EXPECT_TRUE(e->bought());
    // Exactly the price of 1000 is gone, which means that no surcharge was taken in the middle of
    // a level.
    EXPECT_EQ(db->gold, 4000);
    EXPECT_EQ(u.sublevel, 4);
    EXPECT_EQ(u.price, 1450);
    EXPECT_EQ(game::GameScene::get().missions.progress[5], before + 1);
    EXPECT_TRUE(ui->UpgradeUI->activeSelf()) << "a sublevel keeps the panel open";
    // The entry is not redrawn by the test, so the purchase itself must have put the new price on
    // the button.
    EXPECT_EQ(textOf(e->gameObject(), "btn_upgrade/txt_price"), db->formatNumber(1450));
}

TEST_F(PanelScene, NotEnoughGoldChangesNothing) {
    openTab(1);
    UpgradeGOManager& u = *db->arrayGOUpgChar[0];
    // 499 gold against a price of 500 is the closest miss, so a comparison that is off by one
    // would show up here.
    u.level = 1, u.sublevel = 2, u.price = 500;
    db->gold = 499;
    UIContentUpgrade* e = entry(1, 0);
    ASSERT_NE(e, nullptr);
    e->btn_upgrade->press();
    EXPECT_FALSE(e->bought());
    EXPECT_EQ(db->gold, 499);
    EXPECT_EQ(u.sublevel, 2);
    EXPECT_EQ(u.price, 500);
    EXPECT_TRUE(ui->UIPopupDuitKurang->activeSelf());
}

TEST_F(PanelScene, ALevelUpClosesThePanelAndAnnouncesItAfterThreeSeconds) {
    struct Case {
        int kind;
        std::size_t index;
        int level;  // before the purchase
        // Builds the announcement expected for the item. The wording depends on the kind, and for
        // a route also on whether the stop is opened or raised.
        std::function<std::string(UpgradeGOManager&)> popup;
    };
    const Case cases[] = {
        {1, 1, 1, [](UpgradeGOManager& u) { return u.nama + " " + LEManager::text("popupNewItemChar"); }},
        {2, 1, 1, [](UpgradeGOManager& u) { return u.nama + " " + LEManager::text("popupNewItemStage"); }},
        {3, 2, 0, [](UpgradeGOManager& u) { return LEManager::text("popupNewItemPenonton") + " " + u.nama; }},
        {3, 0, 1,
         [](UpgradeGOManager& u) { return LEManager::text("popupNewItemPenontonBaru") + "\n" + u.fiturUnlock.at(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " item " << c.index << " level " << c.level);
        openTab(c.kind);
        UpgradeGOManager& u = *items(c.kind).at(c.index);
        clearRouteRequirement(u);
        // Sublevel 5 of 5 makes the next purchase a level-up, or the opening for the case that
        // starts at level 0. The free offer is switched off so that the cost is really paid.
        u.level = c.level, u.gratisan = false, u.sublevelMax = 5, u.sublevel = 5, u.price = 1000;
        u.updatePriceForUnlocking();
        db->gold = 10000;
        UIContentUpgrade* e = entry(c.kind, c.index);
        ASSERT_NE(e, nullptr);
        e->updateMyUI();
        // The surcharge of 1500 on a price of 1000 holds for items that are already open. Opening
        // a locked item is priced differently, so level 0 is left out here.
        if (c.level > 0) {
            EXPECT_EQ(textOf(e->gameObject(), "btn_upgrade/txt_price"), db->formatNumber(1000 + 1500));
            EXPECT_TRUE(shown(e->gameObject(), "icon_baru"));
        }
        // Text and cost are taken before the press, because the purchase changes the item's level
        // and its prices.
        const std::string expected = c.popup(u);
        const std::int64_t cost = u.price + u.priceForUnlocking;
        e->btn_upgrade->press();
        EXPECT_EQ(db->gold, 10000 - cost);
        EXPECT_EQ(u.level, c.level + 1);
        EXPECT_EQ(u.sublevel, 1);
        EXPECT_FALSE(ui->UpgradeUI->activeSelf()) << "the player sees the effect";
        // The two waits enclose the delay: nothing after 2.9 seconds, the popup after 3.1. An
        // announcement that comes too early fails as surely as one that comes too late.
        seconds(2.9f);
        EXPECT_FALSE(ui->UIPopupYes->activeSelf());
        seconds(0.2f);
        ASSERT_TRUE(ui->UIPopupYes->activeSelf());
        EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), expected);
        EXPECT_EQ(textOf(ui->UIPopupYes, "btn_ok/Text"), LEManager::text("btnDefaultOk")) << "the \"Manteb!\" button";
        // The popup must be gone before the next case, which starts by checking that none is shown
        // yet.
        ui->UIPopupYes->setActive(false);
        frames(1);
    }
}

// The stage page, its tab and a stage item's announcement name the venue in use, in both languages.
TEST_F(PanelScene, EveryStageNamesItselfOnItsPageItsTabAndItsLevelUps) {
    struct Case {
        int stage;
        int language;
        const char* title;  // also the tab's label
        const char* line;
        const char* levelUp;  // after the item's name
        const char* fare;     // the stage items' line of what they add
    };
    // Four stages in two languages make eight cases. The order ends with the bus in English, so
    // the way back from the last stage to the first is tried as well.
    const Case cases[] = {
        {0, 0, "Bus", "Percantik busmu biar penumpang mau bayar lebih!",
         "sudah terpasang! Penumpang makin betah di bus.", "Tarif semua penumpang"},
        {1, 0, "Warung", "Percantik warungmu biar pengunjung mau bayar lebih!",
         "sudah terpasang! Pengunjung makin betah di warung.", "Tarif semua pengunjung"},
        {2, 0, "Taman", "Percantik panggung tamanmu biar penonton mau bayar lebih!",
         "sudah terpasang! Penonton makin betah di taman.", "Tarif semua penonton"},
        {3, 0, "Konser", "Percantik gedung konsermu biar penonton mau bayar lebih!",
         "sudah terpasang! Penonton makin betah di gedung konser.", "Tarif semua penonton"},
        {1, 1, "Stall", "Make your stall nicer so customers pay more!", "is in! Customers love the stall even more.",
         "Fare of every customer"},
        {2, 1, "Park", "Make your park stage nicer so the crowd pays more!",
         "is in! The crowd loves the park even more.", "Fare of every listener"},
        {3, 1, "Concert", "Make your concert hall nicer so the audience pays more!",
         "is in! The audience loves the concert hall even more.", "Fare of every listener"},
        {0, 1, "Bus", "Make your bus nicer so passengers pay more!", "is in! Passengers love the ride even more.",
         "Fare of every passenger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " language " << c.language);
        ui->changeLanguage(c.language == 0 ? "indonesia" : "english");
        // Setting the number alone does not bring in the new stage; the refresh does. The items
        // must be fetched after it, or they would be those of the stage before.
        db->stageID = c.stage;
        ms->refreshCurrentStage();
        seconds(0.2f);
        // Starts each case without a popup, so that the one checked at the end is the announcement
        // of this purchase.
        ui->UIPopupYes->setActive(false);
        EXPECT_EQ(textOf(ui->tabBusBtn, "Label"), c.title);
        openTab(2);
        EXPECT_EQ(textOf(ui->UpgradeUI, "Content/BGLabel/txt_title"), c.title);
        EXPECT_EQ(textOf(ui->UpgradeUI, "Content/BGDes/txt_des"), c.line);

        UpgradeGOManager& u = *items(2).at(1);
        // The last sublevel again, so that a single purchase brings the level-up with its
        // announcement.
        u.level = 1, u.sublevelMax = 5, u.sublevel = 5, u.price = 1000;
        u.updatePriceForUnlocking();
        db->gold = 100000;
        UIContentUpgrade* e = entry(2, 1);
        ASSERT_NE(e, nullptr);
        e->updateMyUI();
        // The line break in front and the " + " behind make sure that the fare stands on a line of
        // its own, followed by an amount, and is not just mentioned somewhere in the description.
        EXPECT_NE(textOf(e->gameObject(), "txt_des").find(std::string("\n") + c.fare + " + "), std::string::npos)
            << textOf(e->gameObject(), "txt_des");
        e->btn_upgrade->press();
        // Just past the three seconds that a level-up waits before it is announced.
        seconds(3.1f);
        ASSERT_TRUE(ui->UIPopupYes->activeSelf());
        EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), u.nama + " " + c.levelUp);
        ui->UIPopupYes->setActive(false);
        frames(1);
    }
}

TEST_F(PanelScene, OpeningARouteSeatsItsNewPassengerAtOnce) {
    openTab(3);
    UpgradeGOManager& u = *db->arrayGOUpgRoute[2];
    clearRouteRequirement(u);
    u.level = 0, u.gratisan = true;
    // Taken before the purchase, since the test is about the differences: one more place and one
    // more passenger.
    const int maxBefore = db->penumpangMax;
    const std::size_t seatedBefore = ms->arrayPenonton.size();
    UIContentUpgrade* e = entry(3, 2);
    ASSERT_NE(e, nullptr);
    e->updateMyUI();
    const std::int64_t goldBefore = db->gold;
    e->btn_upgrade->press();
    EXPECT_EQ(db->gold, goldBefore) << "a free stop";
    // The offer is used up by the purchase, so the stop's next level has to be paid for.
    EXPECT_FALSE(u.gratisan);
    EXPECT_EQ(db->penumpangMax, maxBefore + 1);
    // Checked without running a frame in between. It is an ASSERT because back() below needs a
    // passenger in the list.
    ASSERT_EQ(ms->arrayPenonton.size(), seatedBefore + 1) << "no frame needed";
    auto* newest = ms->arrayPenonton.back()->getComponent<game::PenontonScript>();
    ASSERT_NE(newest, nullptr);
    // penumpangMax is read after it has grown: with a new maximum of 4, the passenger just seated
    // has myID 2.
    EXPECT_EQ(newest->myID, db->penumpangMax - 2);
}

// The fare total is kept where fares change: a purchase and a stage switch
// store it at once, before any refresh of the view, and the panel shows it.
TEST_F(PanelScene, TheFareTotalIsKeptWhereFaresChange) {
    auto& prefs = game->runtime().prefs();
    // Reads the label anew at each call, so the same helper serves before and after the stage
    // switch.
    auto shownTotal = [this] { return textOf(ui->UpgradeUI->child(0)->find("BGOpt"), "ui_TotalTarif/txt_value"); };
    openTab(3);
    UpgradeGOManager& u = *db->arrayGOUpgRoute[2];
    clearRouteRequirement(u);
    u.level = 0, u.gratisan = true;
    const std::int32_t before = db->goldTotalTarif();
    UIContentUpgrade* e = entry(3, 2);
    ASSERT_NE(e, nullptr);
    e->updateMyUI();
    e->btn_upgrade->press();
    // Taken right after the press with no frame run, so a total that waits for the next refresh
    // would still equal the old one and fail.
    const std::int32_t bought = db->goldTotalTarif();
    EXPECT_GT(bought, before) << "the new stop's fare counts";
    // The key ends with the stage number, so each stage stores its own total: 0 is the bus, 1 the
    // stall.
    EXPECT_EQ(prefs.getInt("LintParTotalTarif0"), bought);
    EXPECT_EQ(shownTotal(), eng::num::formatInt(bought));
    // goldTotalTarif() gives the kept value and getGoldTotalTarif() the current one. If they
    // differ, a fare has changed somewhere without the kept total following.
    EXPECT_EQ(bought, db->getGoldTotalTarif()) << "the kept total is the current one";

    db->stageID = 1;
    ms->refreshCurrentStage();
    const std::int32_t warung = db->goldTotalTarif();
    EXPECT_EQ(prefs.getInt("LintParTotalTarif1"), warung) << "stored before the view refreshes";
    EXPECT_EQ(prefs.getInt("LintParTotalTarif0"), bought) << "the bus keeps its own";
    EXPECT_EQ(warung, db->getGoldTotalTarif());
    // The stored value was already checked above; the label on the panel gets this short time to
    // follow.
    seconds(0.2f);
    EXPECT_EQ(shownTotal(), eng::num::formatInt(warung));
}

// The achievements follow the item's key, so an English game earns them too.
TEST_F(PanelScene, MissionsAndAchievementsInBothLanguages) {
    struct Case {
        int kind;
        const char* key;
        const char* indonesianName;
        std::vector<std::string> achievements;
        // Positions in arrayAchievementsUnlocked that must be set after the purchase. The mission
        // below is a position in the mission progress.
        std::vector<std::size_t> slots;
        int mission;
    };
    namespace a = platform::achievements;
    // Buying Alun-alun with all slots empty reports two achievements, the town square first and
    // then the factory, and sets slots 3 and 4. The other three items report one each.
    const Case cases[] = {
        {3, "upgRutePabrik", "Pabrik", {a::kFactoryRoute}, {3}, 6},
        {3, "upgRuteAlunAlun", "Alun-alun", {a::kTownSquareRoute, a::kFactoryRoute}, {3, 4}, 6},
        {1, "upgCharLesVocal", "Les Vocal", {a::kVocalLessons}, {6}, 4},
        {1, "upgCharNyalon", "Nyalon", {a::kSalon}, {7}, 4},
    };
    for (const char* language : {"indonesia", "english"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << language << " " << c.key);
            ui->changeLanguage(language);
            // Both languages run in the same game. With slots still set from the Indonesian round,
            // the English one would report nothing.
            db->arrayAchievementsUnlocked.assign(9, 0);
            service.clear();
            UpgradeGOManager* u = itemWithKey(c.kind, c.key);
            ASSERT_NE(u, nullptr) << "the item exists";
            // The name must really differ in English; otherwise the round would not show that
            // achievements go by the key.
            if (std::string(language) == "english") EXPECT_NE(u->nama, c.indonesianName);
            else EXPECT_EQ(u->nama, c.indonesianName);
            openTab(c.kind);
            clearRouteRequirement(*u);
            // One purchase away: a route stop's opening, a performer item's last level.
            u->gratisan = false, u->unlockLevelWithStars = false, u->sublevelMax = 5, u->sublevel = 5;
            // A stop goes from level 0 to 1. A performer's item goes from levelMax - 1 to
            // levelMax, so with a levelMax of 5 it starts at 4.
            u->level = c.kind == 3 ? 0 : u->levelMax - 1;
            u->price = 10;
            u->updatePriceForUnlocking();
            db->gold = 1000000;
            const int missionBefore = game::GameScene::get().missions.progress[static_cast<std::size_t>(c.mission)];
            // entry() wants a position, so the item found by its key is looked up in its list
            // again.
            UIContentUpgrade* e =
                entry(c.kind, static_cast<std::size_t>(std::find(items(c.kind).begin(), items(c.kind).end(), u) -
                                                       items(c.kind).begin()));
            ASSERT_NE(e, nullptr);
            e->updateMyUI();
            e->btn_upgrade->press();
            ASSERT_TRUE(e->bought());
            EXPECT_EQ(reportedIds(), c.achievements);
            for (std::size_t s : c.slots) EXPECT_EQ(db->arrayAchievementsUnlocked[s], 1) << "slot " << s;
            EXPECT_EQ(game::GameScene::get().missions.progress[static_cast<std::size_t>(c.mission)], missionBefore + 1);
            // A second report never comes for a set slot.
            service.clear();
            e->cekMyAchievements();
            EXPECT_TRUE(service.reports().empty());
            // Lets the delayed announcement come up and then hides it, so that it does not appear
            // in the middle of the next case.
            seconds(3.2f);
            ui->UIPopupYes->setActive(false);
        }
    }
}

TEST_F(PanelScene, TabsShowTheirPagesAndTheVisiblePagesTabCloses) {
    struct Step {
        // A pointer to a member of UIManager, which lets the table name the tab; the object itself
        // is looked up in the running scene at each step.
        eng::GameObject* game::UIManager::*tab;
        bool open;
        const char* page;  // last child of the page parent, when open
        const char* title;
    };
    // The order matters, because each step starts from the state the last one left. Going from one
    // tab to another switches the page, while pressing the stage or mission tab a second time
    // closes the panel.
    const Step steps[] = {
        {&game::UIManager::tabCharBtn, true, "UIPageCharUpgrade", "labelChar"},
        {&game::UIManager::tabRouteBtn, true, "UIPageRouteUpgrade", "labelPenonton"},
        {&game::UIManager::tabBusBtn, true, "UIPageStageUpgrade", "labelStage"},
        {&game::UIManager::tabBusBtn, false, nullptr, nullptr},
        {&game::UIManager::tabMissionBtn, true, "UIPageMissionUpgrade", "labelMission"},
        {&game::UIManager::tabMissionBtn, false, nullptr, nullptr},
    };
    for (const Step& s : steps) {
        eng::GameObject* t = ui->*s.tab;
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->name());
        EXPECT_EQ(t->parent(), ui->MainUI) << "a HUD tab, with its badge";
        t->getComponent<eng::Button>()->press();
        frames(2);
        EXPECT_EQ(ui->UpgradeUI->activeSelf(), s.open);
        auto* img = t->getComponent<eng::Image>();
        // The tab's picture follows the panel: the active sprite while its page is open, the
        // normal one again after the second press.
        EXPECT_EQ(img->sprite, s.open ? ui->toggleTabActive : ui->toggleTabNormal);
        if (!s.open) continue;
        eng::GameObject* parent = ui->UpgradeUIParent;
        // The page in front is the last child of the parent, and all the pages before it must be
        // inactive. Code that needs the visible page can therefore take the last child.
        eng::GameObject* last = parent->child(parent->childCount() - 1);
        EXPECT_EQ(last->name(), s.page);
        for (std::size_t i = 0; i + 1 < parent->childCount(); ++i) EXPECT_FALSE(parent->child(i)->activeSelf());
        EXPECT_EQ(textOf(ui->UpgradeUI, "Content/BGLabel/txt_title"), LEManager::text(s.title));
        // Each change button belongs to a single page, so on the route and mission pages both must
        // be hidden.
        EXPECT_EQ(shown(ui->UpgradeUI, "Content/ui_gantiKarakter"), std::string(s.page) == "UIPageCharUpgrade");
        EXPECT_EQ(shown(ui->UpgradeUI, "Content/ui_gantiStage"), std::string(s.page) == "UIPageStageUpgrade");
    }
    // The change buttons of the performer and stage pages open the selection screens.
    for (auto [path, method] : {std::pair{"Content/ui_gantiKarakter", "UIManager.showPopupCharSelect"},
                                std::pair{"Content/ui_gantiStage", "UIManager.showPopupStageSelect"}}) {
        auto* b = ui->UpgradeUI->find(path)->getComponent<eng::Button>();
        // The count is checked with ASSERT before the first call is read, and it also rules out a
        // second action on the same button.
        ASSERT_EQ(b->persistentCalls.size(), 1u) << path;
        EXPECT_EQ(b->persistentCalls[0].method, method);
    }
}

TEST_F(PanelScene, OpeningZoomsTheCameraToThePerformerAndClosingReturnsIt) {
    auto* cam = ui->mainCamera->getComponent<game::CameraControler>();
    ASSERT_NE(cam, nullptr);
    // Noted before the panel opens, since this is the place the camera has to come back to.
    const eng::Vec3 normal = ui->mainCamera->localPosition();
    const eng::Vec3 close = cam->zoomPosition();
    // The two places must be clearly apart; if they were nearly the same, the checks below would
    // pass without any movement.
    ASSERT_GT(eng::length(close - normal), 1.0f);
    openTab(1);
    // The move takes time, so the position is compared after 0.7 seconds, which is 42 frames.
    // Position and angle must then match the target to within a thousandth.
    seconds(0.7f);
    EXPECT_LT(eng::length(ui->mainCamera->localPosition() - close), 1e-3f);
    EXPECT_LT(eng::length(ui->mainCamera->localEuler() - cam->rotZoomPlayer), 1e-3f);
    openTab(1);  // the visible page's tab
    EXPECT_FALSE(ui->UpgradeUI->activeSelf());
    seconds(0.7f);
    EXPECT_LT(eng::length(ui->mainCamera->localPosition() - normal), 1e-3f);
}

TEST_F(PanelScene, EveryItemHasAnEntryWithTheWidgetsItNeeds) {
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        openTab(kind);
        for (std::size_t i = 0; i < items(kind).size(); ++i) {
            UIContentUpgrade* e = entry(kind, i);
            ASSERT_NE(e, nullptr) << "item " << i;
            EXPECT_TRUE(e->txt_name && e->txt_des && e->txt_level && e->txt_price && e->txt_labelBtn);
            EXPECT_TRUE(e->icon && e->icon_new && e->icon_baru && e->btn_upgrade);
            // The entry must hold the very item of the list and not a copy, because a purchase
            // changes the item through it.
            EXPECT_EQ(e->sourceGOScript, items(kind)[i]);
            // rfind with position 0 tests whether the text begins with the name. An exact match
            // would fail for items that have " Lv." and a number after it.
            EXPECT_EQ(e->txt_name->text.rfind(items(kind)[i]->nama, 0), 0u);
        }
        ui->hideUpgradeUI();
        frames(1);
    }
}

TEST_F(PanelScene, ALongListScrollsWithTheWheelAndADrag) {
    openTab(1);
    // The list itself holds the entries; the scroll view sits on the page around it.
    eng::GameObject* page = ui->panelUICharUpgrade->parent();
    auto* view = page->getComponent<eng::ScrollView>();
    ASSERT_NE(view, nullptr);
    frames(2);
    // Without something to scroll, the wheel and the drag could not move the list, and the checks
    // below would mean nothing.
    ASSERT_GT(view->maxScroll().y, 0.0f) << "the performer's list is longer than the panel";
    eng::Vec2 q[4];
    ASSERT_TRUE(eng::ui::screenQuad(*page->rect(), q));
    // Corners 0 and 2 lie opposite each other, so their middle is the centre of the page on the
    // screen.
    const eng::Vec2 centre{(q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2};
    auto& in = game->runtime().input();

    in.setMousePosition({centre.x, 5});  // over the HUD, not the list
    in.addMouseScroll({0, -1});
    frames(1);
    // The wheel acts on what is under the pointer, so turning it over the HUD must leave the list
    // at the start.
    EXPECT_EQ(view->scroll().y, 0.0f);
    in.setMousePosition(centre);
    in.addMouseScroll({0, -2});  // two notches towards the end
    frames(1);
    // A short list may end before two full notches, so the expected value is capped at the largest
    // scroll position.
    EXPECT_FLOAT_EQ(view->scroll().y, std::min(2 * view->wheelStep, view->maxScroll().y));
    // Five notches back after at most two forward would go past the start; the position has to
    // stop at 0.
    in.addMouseScroll({0, 5});
    frames(1);
    EXPECT_EQ(view->scroll().y, 0.0f) << "stops at the start";

    // A finger drags the list up by 120 pixels.
    in.setMousePosition(centre);
    in.pressMouse();
    frames(1);
    for (int i = 1; i <= 6; ++i) {
        // Six moves of 20 pixels with a frame after each, so the list sees a movement and not a
        // single jump.
        in.setMousePosition({centre.x, centre.y - 20.0f * static_cast<float>(i)});
        frames(1);
    }
    in.releaseMouse();
    frames(1);
    // The list was back at 0 before the drag. The limit of 30 is well below the 120 pixels
    // dragged, since the test asks for a clear movement and not for an exact distance.
    EXPECT_GT(view->scroll().y, 30.0f);
}

TEST_F(PanelScene, TheHudTabsCarryTheUpgradeBadges) {
    ASSERT_EQ(ui->tabButtons.size(), 5u) << "the HUD's tabs are the panel's";
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        // The lowest cost on the page, surcharge included, decides when the tab gets its badge.
        std::int64_t cheapest = -1;
        for (UpgradeGOManager* u : items(kind))
            if (cheapest < 0 || u->price + u->priceForUnlocking < cheapest) cheapest = u->price + u->priceForUnlocking;
        // One gold below the cheapest item must leave the badge off, and exactly its cost must
        // switch it on, so both sides of the limit are tested.
        db->gold = cheapest - 1;
        ui->updateUI();
        EXPECT_FALSE(shown(tab(kind), "icon_new"));
        db->gold = cheapest;
        ui->updateUI();
        EXPECT_TRUE(shown(tab(kind), "icon_new"));
    }
}

TEST_F(PanelScene, TheWaitingDrummerCannotBeTappedThroughThePanel) {
    eng::GameObject* drummer = ms->tukangKendang;
    ASSERT_TRUE(drummer && drummer->childCount() > 0);
    drummer->setActive(true);
    // At 0 the drummer is waiting and not playing, which is the state in which the panel has to
    // shield him.
    ms->timerActiveTukangKendang = 0;
    auto* collider = drummer->getComponent<eng::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    openTab(1);
    // While the panel is open, both the first child and the collider are off: hiding the child
    // alone would still leave him tappable. Closing the panel must bring both back.
    EXPECT_FALSE(drummer->child(0)->activeSelf());
    EXPECT_FALSE(collider->enabled());
    openTab(1);
    EXPECT_TRUE(drummer->child(0)->activeSelf());
    EXPECT_TRUE(collider->enabled());
    // While he plays he stays as he is.
    ms->timerActiveTukangKendang = 30;
    openTab(1);
    EXPECT_TRUE(collider->enabled());
}

// On every window shape the open panel stays on the screen, above the tab bar, with
// every buy button of the visible page inside it.
TEST_F(PanelScene, ThePanelFitsWideAndTallWindows) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{720, 1280}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        // Replaces the game from SetUp with one in this window size. ui and the other pointers are
        // new afterwards, so nothing may be carried over from the round before.
        startAt(w, h);
        openTab(1);
        frames(2);
        eng::Vec2 q[4];
        // Gives left, top, right and bottom in screen pixels. Taking the smaller and larger of two
        // opposite corners makes the result independent of the corner the quad starts with. The
        // check inside is an EXPECT, because ASSERT cannot be used in a function that returns a
        // value.
        auto box = [&q](eng::GameObject* o) {
            EXPECT_TRUE(eng::ui::screenQuad(*o->rect(), q));
            return std::array<float, 4>{std::min(q[0].x, q[2].x), std::min(q[0].y, q[2].y), std::max(q[0].x, q[2].x),
                                        std::max(q[0].y, q[2].y)};
        };
        const auto panel = box(ui->UpgradeUI);
        EXPECT_GE(panel[0], 0.0f);
        EXPECT_GE(panel[1], 0.0f);
        EXPECT_LE(panel[2], static_cast<float>(w));
        const auto tabs = box(ui->tabCharBtn);
        // Screen y grows downwards here, so the panel's lower edge must not go below the upper
        // edge of the tabs. One pixel is allowed for rounding.
        EXPECT_LE(panel[3], tabs[1] + 1.0f) << "the tab bar stays uncovered";
        // A fifth of the width is 256 pixels at 1280 and 144 at 720; the first tab must end there,
        // again with one pixel to spare.
        EXPECT_LE(tabs[2], static_cast<float>(w) / 5.0f + 1.0f) << "five tabs share the width";
        UIContentUpgrade* e = entry(1, 0);
        ASSERT_NE(e, nullptr);
        const auto button = box(e->btn_upgrade->gameObject());
        const auto name = box(e->txt_name->gameObject());
        EXPECT_GE(button[0], panel[0]);
        EXPECT_LE(button[2], panel[2]);
        // On the narrow window the two could overlap, so the right edge of the name is compared
        // with the left edge of the button.
        EXPECT_LE(name[2], button[0]) << "the name stops before the button";
    }
}

}  // namespace
