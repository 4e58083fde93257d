// The HUD: the time formatter, the tab badges, the order of the gold labels,
// the back key's order of preference and taps on clickable objects.
#include "UiFixture.h"

#include <vector>

#include "engine/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/events/MiniGameManager.h"
#include "game/localisation/LEManager.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/CharacterScript.h"
#include "game/stage/PenontonScript.h"

namespace {

using game::UIManager;
using uitest::UiFixture;

// Checks the logic of the HUD on small hand-built scenes, either by calling UIManager directly or
// by feeding input and running a frame. The time formatter needs no scene; the other tests build
// on fixtures that extend one another, from HudTest with its items and tabs, through TapTest with
// a camera and a box, to BalloonTest with a speech balloon. Each SetUp calls its base first,
// because the scene and the ui object it adds to come from there. Most expectations read the state
// left on scene objects, such as active flags, texts and anchors.
TEST(FormatToHHMMSS, TwoDigitFieldsJoinedByColons) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. Hours do not wrap at a day and may take three digits, as
    // 360000 shows, and a fraction is kept after the padded seconds. The fractions are halves,
    // which a float holds exactly.
    const Case cases[] = {
        {0, "00:00:00"},       {59, "00:00:59"},     {60, "00:01:00"},      {3599, "00:59:59"},
        {3725, "01:02:05"},    {7200, "02:00:00"},   {36000, "10:00:00"},   {360000, "100:00:00"},
        {360061, "100:01:01"}, {5.5f, "00:00:05.5"}, {59.5f, "00:00:59.5"}, {3600.5f, "01:00:00.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(UIManager::formatToHHMMSS(c.seconds), c.text) << c.seconds;
}

class HudTest : public UiFixture {
protected:
    eng::GameObject* holder = nullptr;  // inactive: the items' own lifecycle stays out

    void SetUp() override {
        UiFixture::SetUp();
        holder = rt->scene().createObject("Holder");
        holder->setActive(false);
    }
    // Hangs the tab under MainUI, where init() looks for tab buttons, with its badge hidden, so a
    // badge seen later was switched on by updateUI().
    eng::GameObject* tab(const char* name) {
        eng::GameObject* t = rt->scene().createObject(name, ui->MainUI);
        rt->scene().createObject("icon_new", t)->setActive(false);
        return t;
    }
    // The cost that matters for the badge is the sum of price and unlock.
    game::UpgradeGOManager* item(std::int64_t price, std::int64_t unlock) {
        auto* u = rt->scene().createObject("item", holder)->addComponent<game::UpgradeGOManager>();
        u->level = 1;
        u->price = price;
        u->priceForUnlocking = unlock;
        return u;
    }
    eng::GameObject* character(std::int64_t price, bool unlocked) {
        eng::GameObject* o = rt->scene().createObject("char", holder);
        auto* c = o->addComponent<game::CharacterScript>();
        c->price = price;
        c->isUnlocked = unlocked;
        return o;
    }
};

TEST_F(HudTest, FirstFrameLeavesTheCoverWhenTheOpeningWasNeverPlayed) {
    ui->blackScreen = rt->scene().createObject("BlackScreen");
    rt->frame(0.25f);
    EXPECT_TRUE(ui->blackScreen->activeSelf()) << "the controller's start-up uncovers it";
    EXPECT_TRUE(ui->fbLink.empty());
}

TEST_F(HudTest, FirstFrameUncoversTheSceneAfterTheOpening) {
    ui->blackScreen = rt->scene().createObject("BlackScreen");
    // Set before the first frame, since that frame is where the start-up decides about the cover.
    prefs->setInt("LintParDataOpening", 1);
    rt->frame(0.25f);
    EXPECT_FALSE(ui->blackScreen->activeSelf());
    EXPECT_EQ(ui->fbLink, (std::vector<std::string>{ui->socialPageAddress, ui->socialPageAddress}));
}

TEST_F(HudTest, InitListsTheTabButtonsInChildOrder) {
    eng::GameObject* a = tab("btn_tabChar");
    rt->scene().createObject("btnOther", ui->MainUI);
    // The name shows that btn_tab may stand anywhere in it, while btnOther, created between the
    // two, must be skipped.
    eng::GameObject* b = tab("x_btn_tabBus");
    ui->init();
    EXPECT_EQ(ui->tabButtons, (std::vector<eng::GameObject*>{a, b}));
}

TEST_F(HudTest, UpgradeBadgeShowsWhenGoldCoversBothPricesCharacterBadgeOnlyAbovePrice) {
    ui->tabCharBtn = tab("btn_tabChar");
    ui->tabIAPBtn = tab("btn_tabIAP");
    db->arrayGOUpgChar = {item(5000, 0), item(800, 200)};  // second costs 1000 in all
    // The first character costs 0 but is already unlocked; if it counted, its badge would show at
    // 999 gold.
    ms->mainCharArray = {character(0, true), character(1000, false)};
    struct Case {
        std::int64_t gold;
        bool upgradeBadge, characterBadge;
    };
    // At exactly 1000 the two rules part: the upgrade badge accepts gold equal to the cost, 800 +
    // 200, while the character badge wants more than the price and first shows at 1001.
    const Case cases[] = {{999, false, false}, {1000, true, false}, {1001, true, true}};
    for (const Case& c : cases) {
        db->gold = c.gold;
        ui->updateUI();
        EXPECT_EQ(ui->tabCharBtn->find("icon_new")->activeSelf(), c.upgradeBadge) << c.gold;
        EXPECT_EQ(ui->tabIAPBtn->find("icon_new")->activeSelf(), c.characterBadge) << c.gold;
    }
    // Gold is still 1001 from the last case, so the lock state alone accounts for the badge going
    // away.
    ms->mainCharArray[1]->getComponent<game::CharacterScript>()->isUnlocked = true;
    ui->updateUI();
    EXPECT_FALSE(ui->tabIAPBtn->find("icon_new")->activeSelf()) << "an unlocked character needs no badge";
}

TEST_F(HudTest, UpdateUIChangesNothingDuringAMiniGame) {
    eng::GameObject* mg = rt->scene().createObject("MiniGames", holder);
    pieces.miniGames = mg->addComponent<game::MiniGameManager>();
    // Binds the scene again after the mini-game manager has been put into pieces.
    bindScene();
    pieces.miniGames->isMiniGameMode = true;
    ui->textStars->text = "before";
    db->stars = 12;
    ui->updateUI();
    EXPECT_EQ(ui->textStars->text, "before");
    // The counterpart: with the same 12 stars and only the flag cleared the label changes, so it
    // was the flag that held the update back.
    pieces.miniGames->isMiniGameMode = false;
    ui->updateUI();
    EXPECT_EQ(ui->textStars->text, "12");
}

TEST_F(HudTest, GoldLabelsAtLargerDepthGetLowerSiblingIndices) {
    db->penumpangMax = 3;
    eng::GameObject* labels = rt->scene().createObject("Labels");
    struct Member {
        const char* name;
        float z;
    };
    // Sorted from the largest z down: C at -2, A at -3, B at -4. The labels are created as A, B,
    // C, so leaving them untouched cannot pass.
    const Member members[] = {{"A", -3}, {"B", -4}, {"C", -2}};  // indices 1, 2, 0
    std::vector<eng::GameObject*> labelOf;
    for (const Member& m : members) {
        eng::GameObject* o = rt->scene().createObject(m.name, holder);
        auto* p = o->addComponent<game::PenontonScript>();
        p->currentSeat = rt->scene().createObject("seat", holder);
        // The depth is set on the seat, not on the passenger object, so the order has to come from
        // currentSeat.
        p->currentSeat->setLocalPosition({0, 0, m.z});
        // All labels share one parent, because sibling indices only order children of the same
        // object.
        p->textUI = rt->scene().createObject(m.name, labels);
        ms->arrayPenonton.push_back(o);
    }
    ui->updateSortingGoldGetUI();
    std::vector<std::string> order;
    for (auto& ch : labels->children()) order.push_back(ch->name());
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(HudTest, BackKeyClosesTheLatestPopupThenPanelsThenTogglesTheQuitPopup) {
    eng::GameObject* first = popup("PopupFirst", "Text");
    eng::GameObject* second = popup("PopupSecond", "Text");
    ui->UpgradeUI = rt->scene().createObject("UpgradeUI");
    ui->panelUIPlaylistMusic = rt->scene().createObject("Playlist");
    first->setActive(true);
    second->setActive(true);
    // The key press is acted on during the frame that follows, and one press must close one thing
    // only. The six calls below go through second popup, first popup, upgrade panel, playlist,
    // quit popup shown, quit popup hidden.
    auto back = [&] {
        rt->input().pressBack();
        rt->frame(0.25f);
    };
    back();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf()) << "the later child of PopupUI closes first";
    back();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(ui->UpgradeUI->activeSelf());
    back();
    EXPECT_FALSE(ui->UpgradeUI->activeSelf());
    EXPECT_TRUE(ui->panelUIPlaylistMusic->activeSelf());
    back();
    EXPECT_FALSE(ui->panelUIPlaylistMusic->activeSelf());
    EXPECT_FALSE(ui->UIPopupQuit->activeSelf());
    back();
    EXPECT_TRUE(ui->UIPopupQuit->activeSelf()) << "nothing open: the quit popup";
    back();
    EXPECT_FALSE(ui->UIPopupQuit->activeSelf()) << "a second press closes it";
}

TEST_F(HudTest, QuitPopupOutsidePopupRootClosesOnTheSecondPress) {
    // Takes the popup out of PopupUI, so the search through the children of that root cannot be
    // what closes it.
    ui->UIPopupQuit->setParent(nullptr);
    rt->input().pressBack();
    rt->frame(0.25f);
    EXPECT_TRUE(ui->UIPopupQuit->activeSelf());
    rt->input().pressBack();
    rt->frame(0.25f);
    EXPECT_FALSE(ui->UIPopupQuit->activeSelf());
}

TEST_F(HudTest, GenericPopupUsesTheDefaultLabelForMantebAndOneCloseAction) {
    auto* ok = ui->UIPopupYes->find("btn_ok")->getComponent<eng::Button>();
    // Still attached when the popup is first shown; it would fail the test at the press below if
    // showPopupGeneric() kept old listeners.
    ok->addListener([] { FAIL() << "an earlier caller's action must be gone"; });
    ui->showPopupGeneric("Hello", "Manteb!");
    EXPECT_TRUE(ui->UIPopupYes->activeSelf());
    EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), "Hello");
    // The label Manteb! is replaced by the localised default, whereas Sip further down is shown as
    // given.
    EXPECT_EQ(textOf(ui->UIPopupYes, "btn_ok/Label"), game::LEManager::text("btnDefaultOk"));
    ui->showPopupGeneric("Again", "Sip");
    EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), "Again");
    EXPECT_EQ(textOf(ui->UIPopupYes, "btn_ok/Label"), "Sip");
    // Two calls have been made by now, so a count of 1 means each call replaces the close action
    // instead of adding another.
    EXPECT_EQ(ok->listenerCount(), 1);
    ok->press();
    EXPECT_FALSE(ui->UIPopupYes->activeSelf());
}

TEST_F(HudTest, ShortfallMessageNamesTheMissingAmount) {
    using game::LEManager;
    // The expected text is put together from the same localisation keys and number formatter, so
    // the test holds whatever language is active.
    const std::string gold = LEManager::text("popupDuitKurangA") + " " + db->formatNumber(1500) + ". \n\n" +
                             LEManager::text("popupDuitKurangB");
    const std::string stars = LEManager::text("popupStarsKurangA") + " " + db->formatNumber(3) + ". \n\n" +
                              LEManager::text("popupStarsKurangB");
    ui->showPopupDuitKurang(1500, false);  // no popup of its own: the message popup says it
    EXPECT_TRUE(ui->UIPopupYes->activeSelf());
    EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), gold);

    // Once a dedicated popup is assigned, the message goes there instead of to the general one.
    // The flag true selects the wording for stars, false the one for gold.
    ui->UIPopupDuitKurang = popup("UIPopupDuitKurang", "Text");
    ui->showPopupDuitKurang(3, true);
    EXPECT_TRUE(ui->UIPopupDuitKurang->activeSelf());
    EXPECT_EQ(textOf(ui->UIPopupDuitKurang, "txt_content"), stars);
}

// A camera looking down +z at the arisan box five units away.
class TapTest : public HudTest {
protected:
    eng::GameObject* box = nullptr;
    void SetUp() override {
        HudTest::SetUp();
        eng::GameObject* cam = rt->scene().createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<eng::Camera>();
        box = rt->scene().createObject("BoxArisan");
        box->setLayer(eng::layerFromName("Clickable Objects"));
        // Straight ahead of the camera, so a ray through the middle of the screen meets it.
        box->setLocalPosition({0, 0, 5});
        box->addComponent<eng::BoxCollider>();
    }
    // Gives the tap both as touch 0 and as the mouse button at the same point. Press and release
    // fall in separate frames, so that each is seen as a change of its own.
    void tapCentre() {
        eng::Vec2 p{rt->screenWidth() * 0.5f, rt->screenHeight() * 0.5f};
        rt->input().setMousePosition(p);
        rt->input().beginTouch(0, p);
        rt->input().pressMouse();
        rt->frame(0.25f);
        rt->input().endTouch(0, p);
        rt->input().releaseMouse();
        rt->frame(0.25f);
    }
};

TEST_F(TapTest, TapOnTheArisanBoxOpensItsOffer) {
    tapCentre();
    EXPECT_TRUE(ui->UIPopupYesNo->activeSelf());
    EXPECT_EQ(textOf(ui->UIPopupYesNo, "txt_content"), game::LEManager::text("popupBukaArisan"));
}

TEST_F(TapTest, TapOnAnObjectOffTheClickableLayerDoesNothing) {
    // The same box and the same tap as in the test before; the layer is the one difference.
    box->setLayer(0);
    tapCentre();
    EXPECT_FALSE(ui->UIPopupYesNo->activeSelf());
}

TEST_F(TapTest, TapOverTheInterfaceDoesNotReachTheBoxBehind) {
    eng::GameObject* canvas = rt->scene().createObject("Canvas");
    canvas->addComponent<eng::RectTransform>();
    canvas->addComponent<eng::Canvas>();
    eng::GameObject* button = rt->scene().createObject("btn_hud", canvas);
    // Large enough to cover the tapped point. The object has an Image but no Button component, so
    // a plain graphic must already keep the tap from the box.
    button->addComponent<eng::RectTransform>()->sizeDelta = {400, 400};
    button->addComponent<eng::Image>();
    rt->frame(0.25f);  // the canvas lays itself out
    tapCentre();
    EXPECT_FALSE(ui->UIPopupYesNo->activeSelf());
}

class BalloonTest : public TapTest {
protected:
    eng::GameObject* bg = nullptr;
    void SetUp() override {
        TapTest::SetUp();
        ui->UIBalloonText = rt->scene().createObject("UIBalloonText");
        ui->UIBalloonText->addComponent<eng::RectTransform>();
        text("txt_content", ui->UIBalloonText);
        bg = rt->scene().createObject("bg", ui->UIBalloonText);
        // Three different values, so a mirror that touched y or z as well as x would be noticed.
        bg->setLocalScale({1, 2, 3});
        // Hidden once its parts exist, so that a visible balloon is the work of showBalloonText().
        ui->UIBalloonText->setActive(false);
    }
    // A target ten units ahead that projects to the given viewport x.
    eng::GameObject* targetAt(float viewportX) {
        auto* cam = eng::Camera::main();
        float w = static_cast<float>(rt->screenWidth());
        // Inverts the projection: an offset of d pixels from the middle at depth 10 is d * 10 /
        // focal length in world units. On a screen 1000 wide, 0.3 means d = -200, and 0.5 gives x
        // = 0.
        float x = (viewportX * w - w * 0.5f) * 10.0f / cam->focalPixels();
        eng::GameObject* t = rt->scene().createObject("Passenger");
        t->setLocalPosition({x, 0, 10});
        return t;
    }
    float anchorX() const { return ui->UIBalloonText->rect()->anchorMin.x; }
};

TEST_F(BalloonTest, FollowsItsTargetInsideTheMiddleOfTheScreen) {
    struct Case {
        float viewportX, anchorX, bgScaleX;
    };
    // The anchor follows the target but is held between 0.2 and 0.8, so 0.95 becomes 0.8 and 0.1
    // becomes 0.2. The background is mirrored for targets at world x 0 or more. Two unmirrored
    // cases in a row show that the sign is set from the target and not toggled.
    const Case cases[] = {{0.95f, 0.8f, -1}, {0.1f, 0.2f, 1}, {0.3f, 0.3f, 1}, {0.5f, 0.5f, -1}};
    for (const Case& c : cases) {
        ui->showBalloonText(targetAt(c.viewportX), "Mantap!");
        rt->frame(0.25f);
        EXPECT_TRUE(ui->UIBalloonText->activeSelf());
        EXPECT_NEAR(anchorX(), c.anchorX, 1e-4f) << c.viewportX;
        // Both anchors move together, so the balloon is pinned to a point and not stretched.
        EXPECT_EQ(ui->UIBalloonText->rect()->anchorMax.x, anchorX());
        EXPECT_NEAR(ui->UIBalloonText->rect()->anchorMin.y, 0.5f, 1e-4f);
        EXPECT_EQ(bg->localScale(), (eng::Vec3{c.bgScaleX, 2, 3})) << "target at world x 0 flips too";
    }
    EXPECT_EQ(textOf(ui->UIBalloonText, "txt_content"), "Mantap!");
}

TEST_F(BalloonTest, HidesAfterFourSecondsOrWhenItsTargetIsDestroyed) {
    ui->showBalloonText(targetAt(0.5f), "Hai");
    // 3.5 seconds and then 4.5 bracket the four-second life without depending on the exact frame.
    seconds(3.5f);
    EXPECT_TRUE(ui->UIBalloonText->activeSelf());
    seconds(1);
    EXPECT_FALSE(ui->UIBalloonText->activeSelf());

    eng::GameObject* t = targetAt(0.4f);
    ui->showBalloonText(t, "Hai");
    seconds(0.5f);
    // Destroyed half a second in and checked one second later, well before the four seconds are
    // up, so the loss of the target is what hides the balloon.
    rt->scene().destroy(t);
    seconds(1);
    EXPECT_FALSE(ui->UIBalloonText->activeSelf());
    // The pointer must be cleared as well, since the object it named is gone.
    EXPECT_EQ(ui->balloonTarget, nullptr);
    EXPECT_EQ(ui->UIBalloonText->localScale(), eng::Vec3::one()) << "ready for the next bounce-in";
}

}  // namespace
