// The performer and stage selection on the real main scene: what the popups
// offer for each kind of item, buying with gold or stars (and failing to),
// the rule that performer 4 never performs on stage 0, paging, and the
// entries of the shop page with their confirmed switch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PagedScroller.h"
#include "engine/ui/RectTransform.h"
#include "engine/Resources.h"
#include "engine/render/PictureCamera.h"
#include "engine/sdl/SdlBackend.h"
#include "game/core/GameScene.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/progression/PopupSelectionScript.h"
#include "game/progression/SelectionPortrait.h"
#include "game/progression/UIContentSelection.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"
#include "game/ui/UIManager.h"
#include "platform/Analytics.h"

#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;
using game::LEManager;
using game::PopupSelectionScript;

// How an item is offered in a test: owned, price and currency, prize, promotion.
struct Offer {
    // The order of these members matters, because the cases fill them by position and leave the
    // tail at false. {false, 25000} is an item not owned that costs 25000 gold, and {false, 60,
    // true, true} is a calendar prize that carries a price of 60 stars.
    bool owned = false;
    long long price = 0;
    // Picks the currency of `price`: stars when true, gold when false.
    bool stars = false;
    bool prize = false;
    bool promo = false;
};

// Starts a whole game for each test and changes the live scene directly. The helpers below set up
// an item, open a popup, press its buttons and read back what is drawn, so a test goes through the
// same handlers as a player.
class SelectionScene : public ::testing::Test {
public:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    // These three point into the current GameScene and are not owned here. SetUp fills them in,
    // and they must not be used once TearDown has reset `game`.
    game::UIManager* ui = nullptr;
    game::MainScript* ms = nullptr;
    game::DatabaseScript* db = nullptr;
    int width = 0, height = 0;  // the screen; 0: the default

    // A failed ASSERT in here makes gtest skip the test body, so the tests can use ui, ms and db
    // without checking them again.
    void SetUp() override {
        dir = testgame::freshDataDir("selection");
        game = testgame::mainSceneGame(dir, 7, width, height);
        ASSERT_TRUE(game->start()) << game->lastError();
        // Half a second of game time, for the main scene to come up before its pointers are taken.
        frames(30);
        game::GameScene* scene = game::GameScene::current();
        ASSERT_NE(scene, nullptr);
        ms = &scene->hub;
        ui = &scene->ui;
        db = &scene->db;
        ASSERT_TRUE(ui->UIPopupCharacterSelect && ui->UIPopupStageSelect);
        // The tests index performers 0 to 4 and stages 0 to 3 without a bounds check. These two
        // sizes are what makes that valid, so adding a performer or a stage means changing them
        // too.
        ASSERT_EQ(ms->mainCharArray.size(), 5u);
        ASSERT_EQ(ms->mainStageArray.size(), 4u);
        // Drops what was logged while starting up, so that logged() answers for the test's own
        // actions.
        platform::clearLoggedAnalyticsEvents();
    }
    void TearDown() override {
        // The game is destroyed before the directory it was given is removed.
        game.reset();
        fs::remove_all(dir);
    }
    // Steps the game by hand at a fixed 1/60 s, so waits don't depend on the real clock:
    // frames(12) is 0.2 s of game time. It runs the game's logic but draws no picture, which the
    // portrait test relies on.
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(1.0f / 60.0f);
    }

    // A template because CharacterScript and BusScript carry the same five fields, and one body
    // can fill in either. All five are written each time, so nothing from an earlier offer of the
    // same item is left over.
    template <class Script>
    static void apply(Script* s, const Offer& o) {
        // An ASSERT leaves this helper alone: the test that called it goes on, with the failure
        // recorded.
        ASSERT_NE(s, nullptr);
        s->isUnlocked = o.owned;
        s->price = o.price;
        s->isStarsPrize = o.stars;
        s->isPrize = o.prize;
        s->showPromoPrice = o.promo;
    }
    game::CharacterScript* performer(int i) { return ms->mainCharArray[i]->getComponent<game::CharacterScript>(); }
    game::BusScript* stage(int i) { return ms->mainStageArray[i]->getComponent<game::BusScript>(); }
    // Overwrites the item's live fields and redraws nothing. Call it before opening the popup or
    // the shop page, or refresh the entries afterwards, as the label test does with
    // refreshAllActive().
    void offer(bool isChar, int i, const Offer& o) {
        if (isChar) apply(performer(i), o);
        else apply(stage(i), o);
    }

    // Opens the popup of that kind on page `id`, drawn.
    PopupSelectionScript* open(bool isChar, int id) {
        // Goes through the UIManager call instead of activating the popup by hand, because that
        // call also logs the opening event that one test looks for.
        if (isChar) ui->showPopupCharSelect();
        else ui->showPopupStageSelect();
        eng::GameObject* p = isChar ? ui->UIPopupCharacterSelect : ui->UIPopupStageSelect;
        auto* s = p->getComponent<PopupSelectionScript>();
        // EXPECT followed by a return, since ASSERT can't be used in a function that returns a
        // value. Callers get null when the script is missing.
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        s->scroller->setPage(id, false);
        // Paging only takes effect in the next frame: without this step currentID and the buttons
        // would still be those of the page before.
        frames(1);
        EXPECT_EQ(s->currentID, id);
        return s;
    }
    // A button counts as shown only if its parents are active as well, so one left active inside a
    // closed popup reads as hidden. Null reads as hidden too.
    static bool shown(eng::Button* b) { return b && b->gameObject()->activeInHierarchy(); }
    static bool shown(eng::GameObject* o) { return o && o->activeInHierarchy(); }
    // Calls the button's own press(), with no pointer event or screen position involved. What the
    // handler does at once can be checked on the next line; what is drawn later needs frames().
    static void press(eng::Button* b) {
        ASSERT_NE(b, nullptr);
        b->press();
    }
    // Finds the button by its path below `o`. A null `o` and a wrong path both end in a failure
    // that prints the path.
    static void press(eng::GameObject* o, const char* path) {
        eng::GameObject* b = o ? o->find(path) : nullptr;
        ASSERT_NE(b, nullptr) << path;
        press(b->getComponent<eng::Button>());
    }
    // A missing object or text comes back as "<missing>", so the comparison in the test fails with
    // a readable value instead of crashing on a null.
    static std::string textOf(eng::GameObject* base, const char* path) {
        eng::GameObject* o = base ? base->find(path) : nullptr;
        auto* t = o ? o->getComponentInChildren<eng::Text>(true) : nullptr;
        return t ? t->text : "<missing>";
    }
    static std::string spriteOf(eng::GameObject* base, const char* path) {
        eng::GameObject* o = base ? base->find(path) : nullptr;
        auto* img = o ? o->getComponent<eng::Image>() : nullptr;
        return img ? img->sprite : "<missing>";
    }
    // Whether entry `i` of a stored flag list is set.
    bool storedFlag(const char* key, int i) {
        // Reads the preference store and not the script's isUnlocked, which shows that a purchase
        // was saved and not just set in memory.
        const std::string text = game->runtime().prefs().getString(key);
        const auto entries = eng::num::splitEntries(text);
        // A list too short to have entry `i` counts as not set, and the size is tested before the
        // entry is read. An entry is set when it contains a '1'.
        return i < static_cast<int>(entries.size()) && entries[i].find('1') != std::string_view::npos;
    }
    // All three parts must match. With the defaults, logged("click_char_selection") finds an event
    // with an empty parameter and the value 0, not just any event of that name.
    bool logged(const std::string& name, const std::string& param = {}, long long value = 0) {
        for (const auto& e : platform::loggedAnalyticsEvents())
            if (e.name == name && e.param == param && e.value == value) return true;
        return false;
    }
    // A stage switch makes the riding audience pay; without one, the gold tells only the price.
    void dismissAudience() {
        // The array is emptied along with the objects, so that later code doesn't walk over
        // pointers to destroyed audience members.
        for (eng::GameObject* m : ms->arrayPenonton) game->runtime().scene().destroy(m);
        ms->arrayPenonton.clear();
    }
    // Moves to stage `s` with performer `c` without the selection rules.
    void placeAt(int s, int c) {
        // The stage comes first, written straight into the database and then applied, and the
        // performer follows. This way performer 4 can be put on stage 1 without passing through a
        // popup or its checks.
        db->stageID = s;
        ms->refreshCurrentStage();
        ms->fungsiGantiKarakter(c);
        // Long enough for the announcement that a switch brings up. It is hidden below, so a popup
        // seen later in the test comes from what the test did itself.
        frames(12);
        ASSERT_EQ(db->stageID, s);
        ASSERT_EQ(db->characterID, c);
        ui->UIPopupYes->setActive(false);
    }
};

// One page of a popup and what it should show. The four bools ok, buy, prize and promo are the
// expected visibility of the four parts, in the order the test checks them.
struct ButtonsCase {
    const char* name;
    bool isChar;
    int id;
    Offer offer;
    bool ok, buy, prize, promo;
    const char* icon;  // the buy button's sprite when it shows
};

// Joins the scene fixture with a parameter, so each case runs in a game of its own and no offer
// carries over to the next.
class SelectionButtons : public SelectionScene, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(SelectionButtons, DrawTheButtonsOfThePageShown) {
    const ButtonsCase& c = GetParam();
    // Set before the popup opens, so the page is drawn from this offer.
    offer(c.isChar, c.id, c.offer);
    PopupSelectionScript* p = open(c.isChar, c.id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(shown(p->btn_ok), c.ok);
    EXPECT_EQ(shown(p->btn_buy), c.buy);
    EXPECT_EQ(shown(p->btn_dailyreward), c.prize);
    EXPECT_EQ(shown(p->promoGO), c.promo);
    // The page of the item in use says so instead.
    EXPECT_EQ(shown(p->gameObject()->find("txt_current")), !c.ok && !c.buy && !c.prize);
    // The icon and the price are compared only for a page that sells, which is why the other cases
    // can leave `icon` empty.
    if (c.buy) {
        eng::GameObject* b = p->btn_buy->gameObject();
        EXPECT_EQ(spriteOf(b, "icon"), c.icon);
        // The expected text comes from the game's own formatNumber, so this checks that the right
        // price reaches the button, not how digits are grouped.
        EXPECT_EQ(textOf(b, "txt_price"), db->formatNumber(c.offer.price));
    }
}

// Performer 0 and stage 0 are in use at the start, which makes them the "current" cases.
// OwnedPerformer has its promotion flag set and still expects no promotion mark: that mark goes
// with something that can be bought. The lambda names each case after its first field; gtest needs
// these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Selection, SelectionButtons,
    ::testing::Values(
        // The item in use offers nothing, even when the data would sell it.
        ButtonsCase{"CurrentPerformer", true, 0, {false, 500, false, false, true}, false, false, false, false, ""},
        ButtonsCase{"CurrentStage", false, 0, {true, 0, false, false, false}, false, false, false, false, ""},
        ButtonsCase{"OwnedPerformer", true, 2, {true, 150000, false, false, true}, true, false, false, false, ""},
        ButtonsCase{
            "GoldPerformer", true, 1, {false, 25000, false, false, false}, false, true, false, false, "art/coin"},
        ButtonsCase{
            "StarStageOnPromotion", false, 3, {false, 200, true, false, true}, false, true, false, true, "art/star"},
        ButtonsCase{"CalendarPrize", true, 3, {false, 60, true, true, false}, false, false, true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionScene, ThePrizeButtonPointsToTheCalendarAndSellsNothing) {
    // The price is 60 stars and the player gets 1000, so the purchase can't fail for lack of
    // money. If nothing is sold, it is because the item is a prize.
    offer(true, 3, {false, 60, true, true});
    db->stars = 1000;
    PopupSelectionScript* p = open(true, 3);
    press(p->btn_dailyreward);
    frames(1);
    EXPECT_TRUE(ui->UINotif->gameObject()->activeInHierarchy());
    EXPECT_EQ(ui->UINotif->text, LEManager::text("selectionPrizeNotice"));
    EXPECT_TRUE(ui->UIPopupDailyReward->activeInHierarchy()) << "the calendar it is won in";
    // The calendar takes the place of the selection popup, which must be closed and not left
    // underneath.
    EXPECT_FALSE(p->gameObject()->activeInHierarchy());
    p->buyCurrent();  // even a stale buy action
    EXPECT_FALSE(performer(3)->isUnlocked);
    EXPECT_EQ(db->stars, 1000);
}

TEST_F(SelectionScene, AStarPricedStageTakesStarsNotGold) {
    // 250 stars less 200 leaves 50. The 1000 gold would cover the same number, so a purchase that
    // took the wrong currency would show up as 800 gold.
    offer(false, 3, {false, 200, true});
    db->gold = 1000;
    db->stars = 250;
    // The purchase also moves to the new stage, and riders paying at that switch would change the
    // gold that is checked below.
    dismissAudience();
    PopupSelectionScript* p = open(false, 3);
    press(p->btn_buy);
    EXPECT_EQ(db->stars, 50);
    EXPECT_EQ(db->gold, 1000);
    EXPECT_TRUE(stage(3)->isUnlocked);
    EXPECT_EQ(db->stageID, 3);
}

// A purchase that must fail: the offer, and the gold and stars the player holds when pressing the
// buy button.
struct ShortCase {
    const char* name;
    bool isChar;
    int id;
    Offer offer;
    long long gold;
    int stars;
};

class SelectionShortfall : public SelectionScene, public ::testing::WithParamInterface<ShortCase> {};

// The buy button is there even when the money is not: the shortage is found on the press, which
// then closes the selection popup and opens UIPopupDuitKurang.
TEST_P(SelectionShortfall, UnlocksNothingAndClosesThePopup) {
    const ShortCase& c = GetParam();
    offer(c.isChar, c.id, c.offer);
    db->gold = c.gold;
    db->stars = c.stars;
    PopupSelectionScript* p = open(c.isChar, c.id);
    press(p->btn_buy);
    frames(1);
    EXPECT_FALSE(c.isChar ? performer(c.id)->isUnlocked : stage(c.id)->isUnlocked);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_TRUE(shown(ui->UIPopupDuitKurang));
    // Neither currency may move, not even partly, when the purchase fails.
    EXPECT_EQ(db->gold, c.gold);
    EXPECT_EQ(db->stars, c.stars);
    // Performer 0 and stage 0 were in use before, so 0 in both shows that no switch took place.
    EXPECT_EQ(db->characterID, 0);
    EXPECT_EQ(db->stageID, 0);
    // The purchase event must be logged for a completed purchase alone, otherwise the figures
    // would count failed attempts.
    EXPECT_FALSE(logged("sukses_beli_baru", c.isChar ? "character" : "stage", c.id));
}

// Each case is one unit short, 24999 of 25000 gold and 199 of 200 stars, with plenty of the other
// currency. It fails if the comparison is off by one or if the other currency is used to fill the
// gap.
INSTANTIATE_TEST_SUITE_P(Selection, SelectionShortfall,
                         ::testing::Values(ShortCase{"Gold", true, 1, {false, 25000}, 24999, 900},
                                           ShortCase{"Stars", false, 3, {false, 200, true}, 1000000, 199}),
                         [](const auto& info) { return std::string(info.param.name); });

// An item to buy, with the preference key its ownership is stored under and the text key of the
// popup that announces it.
struct BuyCase {
    const char* name;
    bool isChar;
    int id;
    const char* storeKey;
    const char* newPopupKey;
};

class SelectionPurchase : public SelectionScene, public ::testing::WithParamInterface<BuyCase> {};

// Follows one purchase to its end: payment, ownership in memory and in the store, the switch, the
// event and then the announcement. Everything up to frames(12) must have happened within the press
// itself, as no frame runs in between.
TEST_P(SelectionPurchase, UnlocksStoresSwitchesAndAnnounces) {
    const BuyCase& c = GetParam();
    offer(c.isChar, c.id, {false, 50000});
    // Item 2 is made unowned at a price of 1, well within the gold held, so its unset flag below
    // shows that the purchase stored item 1 and nothing else.
    offer(c.isChar, 2, {false, 1});
    db->gold = 60000;
    dismissAudience();
    PopupSelectionScript* p = open(c.isChar, c.id);
    press(p->btn_buy);
    // 60000 less the price of 50000. It is exact only because the audience was dismissed before
    // the switch.
    EXPECT_EQ(db->gold, 10000);
    EXPECT_TRUE(c.isChar ? performer(c.id)->isUnlocked : stage(c.id)->isUnlocked);
    EXPECT_TRUE(storedFlag(c.storeKey, c.id));
    EXPECT_FALSE(storedFlag(c.storeKey, 2));  // an item not bought stays unset
    EXPECT_EQ(c.isChar ? db->characterID : db->stageID, c.id);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_TRUE(logged("sukses_beli_baru", c.isChar ? "character" : "stage", c.id));
    frames(12);  // the switch announces the new item a moment later
    EXPECT_TRUE(shown(ui->UIPopupYes));
    EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), LEManager::text(c.newPopupKey));
    // The announcement uses up the "new" flag. If it stayed set, the next ordinary switch could be
    // announced as a new item.
    EXPECT_FALSE(c.isChar ? ms->isNewChar : ms->isNewStage);
}

INSTANTIATE_TEST_SUITE_P(Selection, SelectionPurchase,
                         ::testing::Values(BuyCase{"Performer", true, 1, "LintParDataMainCharUnlocked", "popupNewChar"},
                                           BuyCase{"Stage", false, 1, "LintParDataStageUnlocked", "popupPanggungBaru"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tries the rule in three ways within one game: using an owned performer 4, buying her, and moving
// the stage under her. Each part builds on the state left by the one before, so their order
// matters.
TEST_F(SelectionScene, PerformerFourOnStageZeroIsRefusedWithThePopup) {
    const std::string refusal = LEManager::text("popupMbaKorvinBus");
    // An empty text would make the comparisons below pass against an empty popup.
    ASSERT_FALSE(refusal.empty());

    // Using performer 4 on stage 0.
    offer(true, 4, {true});
    PopupSelectionScript* p = open(true, 4);
    press(p->btn_ok);
    frames(1);
    EXPECT_EQ(db->characterID, 0);
    EXPECT_TRUE(shown(ui->UIPopupYes));
    EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), refusal);
    // Hidden by hand, so the next part has to bring the popup up itself.
    ui->UIPopupYes->setActive(false);

    // Buying performer 4 on stage 0: paid and owned, but not switched, and no "new" flag left over.
    offer(true, 4, {false, 150, true});
    db->stars = 200;
    p = open(true, 4);
    press(p->btn_buy);
    // Waits as long as the purchase test does for its announcement. The refusal must still be the
    // text at the end, not replaced by a "new performer" message.
    frames(12);
    // 200 stars less 150. The purchase stands although the switch is refused, so the player keeps
    // what was paid for.
    EXPECT_EQ(db->stars, 50);
    EXPECT_TRUE(performer(4)->isUnlocked);
    EXPECT_TRUE(storedFlag("LintParDataMainCharUnlocked", 4));
    EXPECT_EQ(db->characterID, 0);
    EXPECT_FALSE(ms->isNewChar);
    EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), refusal);
    ui->UIPopupYes->setActive(false);

    // Moving to stage 0 while performer 4 sings elsewhere.
    offer(false, 1, {true});
    // The selection would not allow setting this up from stage 0, where performer 4 is refused, so
    // she is placed directly.
    placeAt(1, 4);
    p = open(false, 0);
    // The page of stage 0 still offers its button. The rule is applied when it is pressed, not by
    // hiding the choice.
    ASSERT_TRUE(shown(p->btn_ok));
    press(p->btn_ok);
    frames(1);
    EXPECT_EQ(db->stageID, 1);
    EXPECT_TRUE(shown(ui->UIPopupYes));
    EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), refusal);
}

TEST_F(SelectionScene, OpeningLogsAndPagingRedrawsOnTheNextFrame) {
    offer(true, 1, {false, 25000});
    // Page 0 is the performer in use, whose page has no buy button, so the button's later
    // appearance must come from the move to page 1.
    PopupSelectionScript* p = open(true, 0);
    EXPECT_TRUE(logged("click_char_selection"));
    EXPECT_FALSE(shown(p->btn_buy));
    p->scroller->setPage(1);
    EXPECT_FALSE(shown(p->btn_buy));  // nothing is drawn before the frame
    frames(1);
    EXPECT_EQ(p->currentID, 1);
    // lastID has caught up with currentID, which shows that the redraw for page 1 is done.
    EXPECT_EQ(p->lastID, 1);
    EXPECT_TRUE(shown(p->btn_buy));

    open(false, 0);
    EXPECT_TRUE(logged("click_stage_selection"));
}

// The same scene on an upright screen of 540 by 960. The size is set in the constructor because
// gtest runs SetUp after it, and SetUp is where the game is created with that size.
class SelectionTallScreen : public SelectionScene {
public:
    SelectionTallScreen() {
        width = 540;
        height = 960;
    }
};

// The picture goes above the texts when the popup is narrower than it is tall, and beside them otherwise.
TEST_F(SelectionTallScreen, PagesStackThePictureOnANarrowPopup) {
    PopupSelectionScript* p = open(true, 1);
    eng::GameObject* page = p->scroller->content->child(1);
    auto* layout = page->getComponent<game::SelectionPageLayout>();
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->stacked());
    // In the corners that worldCorners fills in, 0 is the bottom left, 1 the top left and 2 the
    // top right, with y growing upwards.
    eng::Vec3 card[4], des[4];
    page->find("Card")->rect()->worldCorners(card);
    page->find("txt_des")->rect()->worldCorners(des);
    EXPECT_GE(card[0].y, des[2].y);  // the card's bottom over the description's top
}

TEST_F(SelectionScene, PagesKeepThePictureBesideTheTextsOnAWidePopup) {
    PopupSelectionScript* p = open(true, 1);
    eng::GameObject* page = p->scroller->content->child(1);
    // The counterpart on the default screen: same page, same objects, but laid out side by side.
    EXPECT_FALSE(page->getComponent<game::SelectionPageLayout>()->stacked());
    eng::Vec3 card[4], des[4];
    page->find("Card")->rect()->worldCorners(card);
    page->find("txt_des")->rect()->worldCorners(des);
    EXPECT_LE(card[2].x, des[0].x);  // the card's right edge left of the description
}

// --- the portraits

// Each portrait is a picture of the performer's own figure, drawn once and shared by the popup and the shop page.
TEST_F(SelectionScene, PortraitsArePicturesOfThePerformersOwnFigures) {
    ASSERT_TRUE(eng::sdl::initSdl(true));
    // The shop page is opened as well, so that its thumbnails have been shown and have their
    // cameras before they are compared with those of the popup.
    ui->ShowUpgradeUI(ui->panelUIIAPUpgrade->parent());
    PopupSelectionScript* p = open(true, 1);
    ASSERT_NE(p, nullptr);
    std::vector<eng::PictureCamera*> cams;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        eng::GameObject* pic = p->scroller->content->child(i)->find("Card/Picture");
        auto* portrait = pic ? pic->getComponent<game::SelectionPortrait>() : nullptr;
        ASSERT_TRUE(portrait && portrait->camera);
        eng::PictureCamera* cam = portrait->camera;
        EXPECT_EQ(cam->subject, ms->mainCharArray[i]) << "drawn from the performer itself";
        EXPECT_EQ(pic->getComponent<eng::Image>()->sprite, cam->image);
        // The entry of performer 4 doesn't follow the numbered naming of the other four.
        const char* entryName = i == 4 ? "UIContentCharacterRamadan" : nullptr;
        const std::string name = entryName ? entryName : "UIContentCharacter" + std::to_string(i);
        eng::GameObject* thumb = ui->panelUIIAPUpgrade->find(name + "/Thumb/Picture");
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(thumb->getComponent<game::SelectionPortrait>()->camera, cam) << "one picture for both screens";
        EXPECT_EQ(thumb->getComponent<eng::Image>()->sprite, cam->image);
        // Frames have run by now but nothing has been rendered, so the picture must still be
        // waiting. The render further down is what takes it.
        EXPECT_TRUE(cam->pending()) << "asked for when first shown";
        cams.push_back(cam);
    }
    eng::sdl::OffscreenTarget target{320, 180};
    ASSERT_TRUE(target.ok());
    eng::sdl::SceneRenderer renderer(target.renderer(), game->runtime().resources());
    // One render has to serve all five cameras, also those of the pages that are not the current
    // one.
    renderer.render(game->runtime());
    std::vector<const eng::PixelImage*> pictures;
    for (eng::PictureCamera* cam : cams) {
        SCOPED_TRACE(cam->image);
        // Two screens show this picture, yet it was taken once: the result of sharing the camera.
        EXPECT_EQ(cam->picturesTaken(), 1);
        const eng::PixelImage* img = game->runtime().resources().image(cam->image);
        ASSERT_TRUE(img && img->width == cam->width && img->height == cam->height);
        // Counts nearly opaque pixels, reading the top byte as alpha: above 0xf0, which is 240 of
        // 255. More than a fifth must be covered, so a picture of 100 by 100 needs over 2000 of
        // them. An empty or barely filled picture fails.
        const auto covered =
            std::count_if(img->pixels.begin(), img->pixels.end(), [](std::uint32_t px) { return (px >> 24) > 0xf0; });
        EXPECT_GT(covered, static_cast<long>(img->pixels.size() / 5)) << "the figure fills the picture";
        pictures.push_back(img);
    }
    // Five figures, five different pictures.
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            // Adds up the differences in the lowest colour byte, pixel by pixel, for each pair.
            // The sum must exceed four per pixel on average, so small differences in shading don't
            // pass for a different figure. For 10000 pixels that is more than 40000.
            long long diff = 0;
            for (std::size_t k = 0; k < pictures[a]->pixels.size(); ++k)
                diff += std::abs(static_cast<int>(pictures[a]->pixels[k] & 0xff) -
                                 static_cast<int>(pictures[b]->pixels[k] & 0xff));
            EXPECT_GT(diff, static_cast<long long>(pictures[a]->pixels.size()) * 4) << a << " and " << b;
        }
    // Shown again: drawn from the cache.
    p->gameObject()->setActive(false);
    // Opened on another page than before, to show that neither reopening nor paging asks for new
    // pictures.
    open(true, 3);
    renderer.render(game->runtime());
    for (eng::PictureCamera* cam : cams) EXPECT_EQ(cam->picturesTaken(), 1);
}

// --- the shop page

class SelectionShopPage : public SelectionScene {
public:
    // Looks an entry up by its object name below the shop panel. A missing one is reported with
    // its name and returned as null.
    eng::GameObject* entry(const char* name) {
        eng::GameObject* e = ui->panelUIIAPUpgrade ? ui->panelUIIAPUpgrade->find(name) : nullptr;
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    // Opens the upgrade window on the shop tab by passing the panel's parent, then gives the
    // entries two frames to draw. Offers should be set before this call.
    void openShop() {
        ui->ShowUpgradeUI(ui->panelUIIAPUpgrade->parent());
        frames(2);
        ASSERT_TRUE(shown(ui->panelUIIAPUpgrade));
    }
};

TEST_F(SelectionShopPage, EveryPerformerAndStageHasItsEntry) {
    for (int i = 0; i < 4; ++i) {
        auto* c = entry(("UIContentCharacter" + std::to_string(i)).c_str())->getComponent<game::UIContentCharacter>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->myID, i);
    }
    // Performer 4's entry is reached through its own field in UIManager, since its name carries no
    // number to build.
    ASSERT_NE(ui->UIContentCharacterRamadan, nullptr);
    EXPECT_EQ(ui->UIContentCharacterRamadan->getComponent<game::UIContentCharacter>()->myID, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(entry(("UIContentStage" + std::to_string(i)).c_str())->getComponent<game::UIContentStage>()->myID, i);
}

TEST_F(SelectionShopPage, CurrentOwnedAndNotOwnedEntries) {
    // Three stages in three states: stage 0 is in use, stage 1 is owned, and stage 2 is for sale
    // at more than the 1000 gold held. Its price and button are shown all the same.
    offer(false, 1, {true});
    offer(false, 2, {false, 400000});
    db->gold = 1000;
    openShop();
    eng::GameObject* current = entry("UIContentStage0");
    EXPECT_EQ(textOf(current, "txt_des"), "Sedang manggung disini");
    EXPECT_FALSE(shown(current->find("btn_upgrade")));
    EXPECT_EQ(textOf(entry("UIContentCharacter0"), "txt_des"), "Karakter sedang aktif");

    eng::GameObject* owned = entry("UIContentStage1");
    EXPECT_EQ(textOf(owned, "txt_des"), "Klik tombol untuk pindah panggung");
    EXPECT_EQ(textOf(owned, "btn_upgrade/Text"), "Pasang");
    // A button that only switches must show neither a coin nor a price, or it would look like
    // another purchase.
    EXPECT_FALSE(shown(owned->find("btn_upgrade/icon")));
    EXPECT_FALSE(shown(owned->find("btn_upgrade/txt_price")));

    eng::GameObject* locked = entry("UIContentStage2");
    EXPECT_EQ(textOf(locked, "btn_upgrade/Text"), "Beli");
    EXPECT_EQ(textOf(locked, "btn_upgrade/txt_price"), db->formatNumber(400000));
    EXPECT_TRUE(shown(locked->find("btn_upgrade/icon")));

    // The texts the entries write follow the language.
    ui->changeLanguage("english");
    // No frame runs after changeLanguage, so the open entries must have been rewritten within that
    // call.
    EXPECT_EQ(textOf(current, "txt_des"), "Performing here now");
    EXPECT_EQ(textOf(owned, "btn_upgrade/Text"), "Use");
    EXPECT_EQ(textOf(locked, "btn_upgrade/Text"), "Buy");
    EXPECT_EQ(textOf(locked, "txt_des"), "Tap the button to see and buy this stage");
}

// What an entry for an item not owned shows on the shop page, and what the popup it opens then
// offers.
struct ShopOpenCase {
    const char* name;
    const char* entryName;
    bool isChar;
    int id;
    Offer offer;
    const char* description;
    const char* label;
    bool priced;      // the button shows the price; else its label alone
    bool buy, prize;  // what the popup then offers
};

class SelectionShopOpens : public SelectionShopPage, public ::testing::WithParamInterface<ShopOpenCase> {};

// An item not owned is bought in the selection popup: the entry opens it on that item's page.
TEST_P(SelectionShopOpens, TheSelectionPopupOnTheEntrysPage) {
    const ShopOpenCase& c = GetParam();
    offer(c.isChar, c.id, c.offer);
    db->gold = 100;
    db->stars = 1000;
    openShop();
    eng::GameObject* e = entry(c.entryName);
    EXPECT_EQ(textOf(e, "txt_des"), c.description);
    EXPECT_EQ(textOf(e, "btn_upgrade/Text"), c.label);
    EXPECT_EQ(shown(e->find("btn_upgrade/txt_price")), c.priced);
    EXPECT_EQ(shown(e->find("btn_upgrade/icon")), c.priced);
    press(e, "btn_upgrade");
    frames(1);
    eng::GameObject* popup = c.isChar ? ui->UIPopupCharacterSelect : ui->UIPopupStageSelect;
    ASSERT_TRUE(shown(popup));
    auto* p = popup->getComponent<PopupSelectionScript>();
    EXPECT_EQ(p->currentID, c.id);
    // The script's page and the scroller's page are both checked, because the buttons are drawn
    // from the one and the player sees the other.
    EXPECT_EQ(p->scroller->currentPage(), c.id);
    EXPECT_EQ(shown(p->btn_buy), c.buy);
    EXPECT_EQ(shown(p->btn_dailyreward), c.prize);
    // Pressing the entry must only open the popup. The 1000 stars would cover both star prices, so
    // a purchase made by that press would show here and in the star count.
    EXPECT_FALSE(c.isChar ? performer(c.id)->isUnlocked : stage(c.id)->isUnlocked);
    EXPECT_EQ(db->stars, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Selection, SelectionShopOpens,
    ::testing::Values(ShopOpenCase{"Performer",
                                   "UIContentCharacter2",
                                   true,
                                   2,
                                   {false, 1500000},
                                   "Klik tombol untuk melihat dan membeli karakter ini",
                                   "Beli",
                                   true,
                                   true,
                                   false},
                      ShopOpenCase{"StarStage",
                                   "UIContentStage3",
                                   false,
                                   3,
                                   {false, 200, true},
                                   "Klik tombol untuk melihat dan membeli panggung ini",
                                   "Beli",
                                   true,
                                   true,
                                   false},
                      // The calendar prize is not sold: it says how it is won instead of a price in stars.
                      ShopOpenCase{"CalendarPrize",
                                   "UIContentCharacter3",
                                   true,
                                   3,
                                   {false, 60, true, true},
                                   "Tidak dijual: menangkan di kalender login harian",
                                   "Hadiah kalender login",
                                   false,
                                   false,
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// A button without a price has its label in its middle; with one, the label stands above the price.
TEST_F(SelectionShopPage, TheUseLabelSitsInTheMiddleOfItsButton) {
    offer(false, 1, {true});
    offer(false, 2, {false, 400000});
    openShop();
    frames(1);
    // Corner 0 is at the bottom and corner 1 at the top of the left edge, so their mean is the
    // vertical centre in world units.
    auto centreY = [](eng::GameObject* o) {
        eng::Vec3 c[4];
        o->rect()->worldCorners(c);
        return 0.5f * (c[0].y + c[1].y);
    };
    auto height = [](eng::GameObject* o) {
        eng::Vec3 c[4];
        o->rect()->worldCorners(c);
        return c[1].y - c[0].y;
    };
    eng::GameObject* use = entry("UIContentStage1")->find("btn_upgrade");
    // The label is centred on the face of the button, above the shadow, so it sits half a lip
    // higher than the middle of the whole rectangle. For a button 82 high the lip is 12, the label
    // is expected 6 above the middle, and the tolerance is 4.1.
    const float lip = 12.0f * height(use) / 82.0f;  // the button picture's shadow at its foot
    EXPECT_NEAR(centreY(use->find("Text")), centreY(use) + lip / 2, 0.05f * height(use));
    eng::GameObject* buy = entry("UIContentStage2")->find("btn_upgrade");
    // Above a price the label must be clearly higher: more than a fifth of the height over the
    // middle, or 16.4 for a button 82 high.
    EXPECT_GT(centreY(buy->find("Text")), centreY(buy) + 0.2f * height(buy));
    // An entry bought since keeps its label in the middle, and one sold again goes back over its price.
    offer(false, 2, {true});
    offer(false, 1, {false, 5});
    // Redraws the open entries at once, so the swapped offers can be checked without a frame. The
    // two entries trade places here, which shows that the label is moved both ways and not just
    // set up once.
    game::UIContentSelection::refreshAllActive();
    EXPECT_NEAR(centreY(buy->find("Text")), centreY(buy) + lip / 2, 0.05f * height(buy));
    EXPECT_GT(centreY(use->find("Text")), centreY(use) + 0.2f * height(use));
}

// Performer 4 does not perform on the bus: the shop page refuses her there before asking, and the bus while she sings.
TEST_F(SelectionShopPage, PerformerFourIsRefusedOnTheBusThroughTheEntries) {
    const std::string refusal = LEManager::text("popupMbaKorvinBus");
    offer(true, 4, {true});
    openShop();
    press(ui->UIContentCharacterRamadan, "btn_upgrade");
    frames(1);
    // The refusal comes instead of the question. Asking first would let the player confirm
    // something that is then turned down.
    EXPECT_FALSE(shown(ui->UIPopupYesNo));
    EXPECT_TRUE(shown(ui->UIPopupYes));
    EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), refusal);
    EXPECT_EQ(db->characterID, 0);
    ui->UIPopupYes->setActive(false);

    offer(false, 1, {true});
    // The shop is closed before the move and opened again after it, so its entries are drawn for
    // stage 1 and performer 4.
    ui->hideUpgradeUI();
    placeAt(1, 4);
    openShop();
    eng::GameObject* bus = entry("UIContentStage0");
    // Stage 0 is no longer in use, so its entry has a button again; the press is what gets
    // refused.
    ASSERT_TRUE(shown(bus->find("btn_upgrade")));
    press(bus, "btn_upgrade");
    frames(1);
    EXPECT_FALSE(shown(ui->UIPopupYesNo));
    EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), refusal);
    EXPECT_EQ(db->stageID, 1);
}

// Performer 1's offer, the money held, and whether both marks should light.
struct BadgeCase {
    const char* name;
    Offer offer;  // performer 1's; every other performer is owned
    long long gold;
    int stars;
    bool badge;
};

class SelectionShopBadge : public SelectionShopPage, public ::testing::WithParamInterface<BadgeCase> {};

// The shop tab's badge follows the entries' own mark.
TEST_P(SelectionShopBadge, LightsAsThePerformersEntryMarkDoes) {
    const BadgeCase& c = GetParam();
    // With all performers owned first, performer 1 is the only one left that could light the
    // badge.
    for (int i = 0; i < 5; ++i) offer(true, i, {true});
    offer(true, 1, c.offer);
    db->gold = c.gold;
    db->stars = c.stars;
    // The tab's badge must be right before the shop page has been opened, as it is what draws the
    // player there. The entry's own mark is then compared with the same expected value.
    ui->updateUI();
    ASSERT_NE(ui->tabIAPBtn, nullptr);
    EXPECT_EQ(shown(ui->tabIAPBtn->find("icon_new")), c.badge);
    openShop();
    EXPECT_EQ(shown(entry("UIContentCharacter1")->find("icon_new")), c.badge);
}

// The price must be strictly below the money: 500 against 501 lights the badge, 500 against 500
// does not. For a star price the stars decide, so 100000 gold doesn't help where 60 stars are
// asked and 10 are held.
INSTANTIATE_TEST_SUITE_P(Selection, SelectionShopBadge,
                         ::testing::Values(BadgeCase{"GoldBelow", {false, 500}, 501, 0, true},
                                           BadgeCase{"GoldEqual", {false, 500}, 500, 0, false},
                                           // A calendar prize of 60 stars is never bought, whatever the gold.
                                           BadgeCase{"PrizeWithGold", {false, 60, true, true}, 61, 1000, false},
                                           BadgeCase{"StarsShortGoldPlenty", {false, 60, true}, 100000, 10, false},
                                           BadgeCase{"StarsEnough", {false, 60, true}, 0, 61, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An owned item's entry, the question it asks, and the description that entry has once its item is
// in use.
struct ConfirmCase {
    const char* name;
    const char* entryName;
    bool isChar;
    const char* question;
    const char* currentAfter;  // the description of the entry switched to
};

class SelectionConfirm : public SelectionShopPage, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(SelectionConfirm, AskedThenSwitchedAndEveryEntryRedraws) {
    const ConfirmCase& c = GetParam();
    // Item 2 is owned, so its entry asks about switching and doesn't open the selection popup.
    offer(c.isChar, 2, {true});
    openShop();
    eng::GameObject* e = entry(c.entryName);
    press(e, "btn_upgrade");
    EXPECT_TRUE(shown(ui->UIPopupYesNo));
    EXPECT_EQ(textOf(ui->UIPopupYesNo, "txt_content"), c.question);
    EXPECT_EQ(c.isChar ? db->characterID : db->stageID, 0);  // nothing before the answer

    press(ui->UIPopupYesNo, "btn_ok");
    // The switch and the closing of both windows happen within the press on the answer, with no
    // frame in between.
    EXPECT_EQ(c.isChar ? db->characterID : db->stageID, 2);
    EXPECT_FALSE(ui->UIPopupYesNo->activeSelf());
    EXPECT_FALSE(ui->UpgradeUI->activeSelf());
    // Reopened so that the entries are drawn for the new state. `e` can still be used, because the
    // windows are hidden and not destroyed.
    openShop();
    EXPECT_EQ(textOf(e, "txt_des"), c.currentAfter);
    // The item that was in use has to offer its button again, or the player couldn't switch back.
    eng::GameObject* old = entry(c.isChar ? "UIContentCharacter0" : "UIContentStage0");
    EXPECT_EQ(textOf(old, "btn_upgrade/Text"), "Pasang");
}

INSTANTIATE_TEST_SUITE_P(Selection, SelectionConfirm,
                         ::testing::Values(ConfirmCase{"Performer", "UIContentCharacter2", true,
                                                       "Ganti dengan karakter ini?", "Karakter sedang aktif"},
                                           ConfirmCase{"Stage", "UIContentStage2", false, "Ganti dengan panggung ini?",
                                                       "Sedang manggung disini"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stage 1's offer and the money held, with the mark its entry should then show.
struct MarkCase {
    const char* name;
    Offer offer;
    long long gold;
    int stars;
    bool mark;
};

class SelectionNewMark : public SelectionShopPage, public ::testing::WithParamInterface<MarkCase> {};

// The same rule as for the performers' badge, checked on a stage entry, which has a script type of
// its own.
TEST_P(SelectionNewMark, ShowsWhenThePriceIsBelowWhatThePlayerHas) {
    const MarkCase& c = GetParam();
    offer(false, 1, c.offer);
    db->gold = c.gold;
    db->stars = c.stars;
    openShop();
    EXPECT_EQ(shown(entry("UIContentStage1")->find("icon_new")), c.mark);
}

// An owned stage and a prize stay unmarked even with 100000 gold, far above their prices of 500
// and 10: the mark stands for something that can be bought now.
INSTANTIATE_TEST_SUITE_P(Selection, SelectionNewMark,
                         ::testing::Values(MarkCase{"Below", {false, 500}, 501, 0, true},
                                           MarkCase{"Equal", {false, 500}, 500, 0, false},
                                           MarkCase{"Owned", {true, 500}, 100000, 0, false},
                                           // A star price is compared with the stars.
                                           MarkCase{"StarsShort", {false, 200, true}, 100000, 10, false},
                                           MarkCase{"StarsEnough", {false, 200, true}, 0, 201, true},
                                           MarkCase{"Prize", {false, 10, false, true}, 100000, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
