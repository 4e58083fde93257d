// What the player sees of the real main scene at several window shapes: the
// HUD's pieces apart and on screen, the whole bus in view, the close view of
// the open panel showing the performer and every seat clear of the HUD, the
// fever banner off the performer after its moment, the notice off the list it
// announces a purchase from, and the speech balloon under the counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiQuery.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/stage/CameraControler.h"
#include "game/ui/FeverBanner.h"
#include "game/ui/UIManager.h"

#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;

// Runs the real main scene through GameApp at four window shapes and judges the layout by
// comparing rectangles. A test calls start() first, since ms and ui are null until it has built
// the game and let it settle. box() then measures interface objects, while screen() and
// performer() project world positions, so both kinds of thing land in the same pixel space with y
// growing downwards. Box answers whether two rectangles collide or a point lies inside.
struct Box {
    float left, top, right, bottom;  // screen pixels, y down
    // Strict comparisons, so boxes that merely share an edge do not overlap: {0, 0, 10, 10} and
    // {10, 0, 20, 10} fail on 10 < 10.
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    // Edges count as inside, so a piece flush with the screen border still passes as on screen.
    bool contains(eng::Vec2 p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

struct Shape {
    int width, height;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shape;
// a failure then reports 720x1280 rather than raw bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// Two 16:9 windows of different size, one upright 9:16 and one 4:3, so both a change of scale and
// a change of proportion are covered.
const Shape kShapes[] = {{1280, 720}, {720, 1280}, {1920, 1080}, {960, 720}};

class HudLayout : public ::testing::TestWithParam<Shape> {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    game::MainScript* ms = nullptr;
    game::UIManager* ui = nullptr;

    // A non-zero stage is written to the preference file before the game is built, so that the
    // game finds it at start-up. Stage 0 writes nothing and leaves the fresh directory as a new
    // player would have it.
    void start(int stage = 0) {
        dir = testgame::freshDataDir("hudlayout");
        if (stage != 0) {
            fs::create_directories(dir);
            auto store = eng::PrefStore::open(dir / "preferences.sqlite");
            store->setInt("LintParDataStageID", stage);
            store->flush();
        }
        game = testgame::mainSceneGame(dir, 7, GetParam().width, GetParam().height);
        ASSERT_TRUE(game->start()) << game->lastError();
        // Sixty frames of 1/60 s give the scene one second to start and settle before anything is
        // measured.
        frames(60);
        ASSERT_NE(game::GameScene::current(), nullptr);
        // Plain pointers into the running scene: they are good until game.reset() and are set
        // again by the next start().
        ms = &game::GameScene::get().hub;
        ui = &game::GameScene::get().ui;
    }
    void TearDown() override {
        // The game goes before its data directory does. Both steps do nothing when a test has
        // already done them itself.
        game.reset();
        fs::remove_all(dir);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(1.0f / 60.0f);
    }
    eng::GameObject* find(const std::string& path) const { return game->runtime().scene().find(path); }
    // Takes x from two opposite corners and y from two neighbouring ones, which bounds the quad
    // only while it is not rotated. Min and max make the corner order irrelevant. A missing object
    // is reported as a failure and yields an empty box instead of a null access.
    Box box(const std::string& path) const {
        eng::GameObject* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        eng::Vec2 q[4];
        if (!o || !o->rect() || !eng::ui::screenQuad(*o->rect(), q)) return {0, 0, 0, 0};
        return {std::min(q[0].x, q[2].x), std::min(q[1].y, q[0].y), std::max(q[0].x, q[2].x), std::max(q[1].y, q[0].y)};
    }
    eng::Vec2 screen(eng::Vec3 world) const {
        const eng::Vec3 s = eng::Camera::main()->worldToScreen(world);
        return {s.x, s.y};
    }
    Box screenBox() const {
        return {0, 0, float(game->runtime().screenWidth()), float(game->runtime().screenHeight())};
    }
    // The performer on screen, from the feet to the top of a hat.
    Box performer() const {
        // Projects two opposite corners of an upright rectangle 0.8 units wide at the depth of the
        // feet; min and max then put them in order, because world y grows upwards and screen y
        // downwards.
        const eng::Vec3 feet = ms->mainChar->position();
        const eng::Vec2 a = screen(feet + eng::Vec3{-0.4f, 0, 0});
        const eng::Vec2 b = screen(feet + eng::Vec3{0.4f, game::CameraControler::kPerformerHeight, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // Paths are looked up by box(), so renaming one of these objects in the scene fails the test.
    // The left panel is represented by its three buttons, not by its own rectangle.
    const std::vector<std::string> hudPieces = {"MainUI/ui_Duit",
                                                "MainUI/ui_Stars",
                                                "MainUI/ui_Fever",
                                                "MainUI/btnOptions",
                                                "MainUI/btnExternalMusic",
                                                "MainUI/btnLanguage",
                                                "MainUI/btnLeftPanel/btnDailyRewards",
                                                "MainUI/btnLeftPanel/btnIconKendang",
                                                "MainUI/btnLeftPanel/MainUICaptureButton",
                                                "MainUI/btn_tabUpgrade",
                                                "MainUI/btn_tabBus",
                                                "MainUI/btn_tabRoute",
                                                "MainUI/btn_tabShop",
                                                "MainUI/btn_tabMission"};
};

TEST_P(HudLayout, TheHudsPiecesKeepApartOnScreenAndTheWholeBusShows) {
    start();
    const Box all = screenBox();
    std::vector<Box> boxes;
    for (const std::string& p : hudPieces) {
        const Box b = box(p);
        // Two opposite corners are enough, because the box is aligned with the screen.
        EXPECT_TRUE(all.contains({b.left, b.top}) && all.contains({b.right, b.bottom})) << p << " leaves the screen";
        boxes.push_back(b);
    }
    // Starting j at i + 1 compares each pair once and no piece with itself: 14 pieces make 91
    // pairs.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << hudPieces[i] << " overlaps " << hudPieces[j];
    // Every seat, the performer and the driver inside the screen.
    for (eng::GameObject* seat : ms->arraySeat) EXPECT_TRUE(all.contains(screen(seat->position()))) << seat->path();
    EXPECT_TRUE(all.contains(screen(find("Cast/PakSupir")->position()))) << "the driver";
    const Box p = performer();
    EXPECT_TRUE(all.contains({p.left, p.top}) && all.contains({p.right, p.bottom})) << "the performer";
}

TEST_P(HudLayout, TheCloseViewShowsThePerformerAndEverySeatClearOfTheHud) {
    // Both stages run inside one test, so each pass builds its own game and clears it away at the
    // end; the trace names the stage in a failure.
    for (int stage : {0, 1}) {
        SCOPED_TRACE(stage);
        start(stage);
        // Proves that the stage written by start() was really loaded; otherwise the second pass
        // would measure the first stage again.
        ASSERT_EQ(game::GameScene::get().db.stageID, stage);
        // Measured before the panel opens, as the yardstick for the performer's size in the close
        // view.
        const Box normal = performer();
        ui->tabCharBtn->getComponent<eng::Button>()->press();
        frames(60);
        ASSERT_TRUE(ui->UpgradeUI->activeSelf());
        const Box panel = box("MainUI/UpgradeUI");
        // Measured with the panel open. The bottom tabs and the other two buttons of the left
        // panel are not among the covers here, unlike in hudPieces.
        const Box covers[] = {box("MainUI/ui_Duit"),
                              box("MainUI/ui_Stars"),
                              box("MainUI/ui_Fever"),
                              panel,
                              box("MainUI/btnLeftPanel/btnDailyRewards"),
                              box("MainUI/btnOptions"),
                              box("MainUI/btnExternalMusic"),
                              box("MainUI/btnLanguage")};
        const Box p = performer();
        for (const Box& c : covers) EXPECT_FALSE(c.overlaps(p)) << "the performer is behind the HUD";
        // A performer 200 pixels tall before the panel opened must stay taller than 120 with it
        // open, so the view cannot clear the HUD just by shrinking everything.
        EXPECT_GT(p.bottom - p.top, 0.6f * (normal.bottom - normal.top)) << "the performer is too small to see";
        for (eng::GameObject* seat : ms->arraySeat) {
            const eng::Vec2 s = screen(seat->position() + eng::Vec3{0, 1.0f, 0});  // a seated passenger's head
            EXPECT_TRUE(screenBox().contains(s)) << seat->path();
            for (const Box& c : covers) EXPECT_FALSE(c.contains(s)) << seat->path() << " is behind the HUD";
        }
        game.reset();
        fs::remove_all(dir);
    }
}

TEST_P(HudLayout, TheFeverBannerLeavesThePerformerInSightAfterItsMoment) {
    start();
    // With the timer already at its maximum, a single shake is enough to enter fever mode.
    ms->feverTimer = ms->feverTimerMax;
    ms->fungsiShaking(1);
    ASSERT_TRUE(ms->feverMode);
    frames(15);
    ASSERT_TRUE(ui->UIPopupFeverMode->activeInHierarchy());
    EXPECT_FALSE(ui->UIPopupFeverMode->getComponent<game::FeverBanner>()->small()) << "big at first";
    EXPECT_TRUE(find("MainUI/UIPopupFeverMode/Burst")->activeInHierarchy());
    // Together with the 15 frames above this is about 2.4 seconds: long enough for the banner to
    // shrink, while the fever itself must still be running.
    frames(130);
    ASSERT_TRUE(ms->feverMode);
    EXPECT_TRUE(ui->UIPopupFeverMode->getComponent<game::FeverBanner>()->small());
    EXPECT_FALSE(find("MainUI/UIPopupFeverMode/Burst")->activeInHierarchy());
    EXPECT_FALSE(find("MainUI/UIPopupFeverMode/txt_sub")->activeInHierarchy());
    // The ribbon is measured separately because a child's rectangle may reach beyond its parent's.
    for (const char* part : {"MainUI/UIPopupFeverMode", "MainUI/UIPopupFeverMode/Ribbon"}) {
        EXPECT_FALSE(box(part).overlaps(performer())) << part;
        EXPECT_FALSE(box(part).overlaps(box("MainUI/ui_Duit"))) << part;
        EXPECT_FALSE(box(part).overlaps(box("MainUI/ui_Stars"))) << part;
    }
    // The next fever starts big again.
    ms->feverTimer = 0;
    frames(2);
    ASSERT_FALSE(ms->feverMode);
    ms->feverTimer = ms->feverTimerMax;
    // The banner object is used again, so its small state from the first fever must have been
    // undone by the time it shows.
    ms->fungsiShaking(1);
    frames(5);
    EXPECT_FALSE(ui->UIPopupFeverMode->getComponent<game::FeverBanner>()->small());
}

TEST_P(HudLayout, ThePurchaseNoticeStaysOffTheList) {
    start();
    // Enough gold for the first entry; the text asserted below confirms that the notice comes from
    // a successful purchase.
    game::GameScene::get().db.gold = 100000;
    ui->tabCharBtn->getComponent<eng::Button>()->press();
    frames(30);
    eng::GameObject* list = ui->panelUICharUpgrade;
    ASSERT_GE(list->childCount(), 2u);
    list->child(0)->find("btn_upgrade")->getComponent<eng::Button>()->press();
    frames(10);
    ASSERT_TRUE(ui->UINotif->gameObject()->activeInHierarchy());
    ASSERT_EQ(ui->UINotif->text, "Upgrade berhasil!");
    const Box notice = box("MainUI/UINotif");
    // Checks the first two entries, hence the assertion above that the list holds at least two.
    for (std::size_t i = 0; i < 2; ++i) {
        eng::Vec2 q[4];
        ASSERT_TRUE(eng::ui::screenQuad(*list->child(i)->rect(), q));
        const Box entry{std::min(q[0].x, q[2].x), std::min(q[1].y, q[0].y), std::max(q[0].x, q[2].x),
                        std::max(q[1].y, q[0].y)};
        EXPECT_FALSE(notice.overlaps(entry)) << "entry " << i;
    }
    EXPECT_FALSE(notice.overlaps(box("MainUI/UpgradeUI/btnClose")));
    EXPECT_TRUE(notice.overlaps(box("MainUI/UpgradeUI"))) << "seen over the panel";
    // Closed panel: back to its own place, low over the road.
    ui->hideUpgradeUI();
    frames(2);
    // With y growing downwards, a larger top means lower: the notice must now begin beneath where
    // it ended while the panel was open.
    EXPECT_GT(box("MainUI/UINotif").top, notice.bottom);
}

TEST_P(HudLayout, TheBalloonOfAPassengerHighOnTheLeftStaysUnderTheCounters) {
    start();
    // A speaker whose balloon would reach up into the counters.
    const Box gold = box("MainUI/ui_Duit");
    const float unit = eng::ui::canvasOf(find("MainUI"))->scaleFactor();  // pixels per canvas unit
    eng::GameObject* speaker = game->runtime().scene().createObject("Speaker");
    const auto* cam = eng::Camera::main();
    // Starts at mid-height, away from the counters, so that the first measurement shows the
    // balloon at its natural distance from the speaker.
    speaker->setPosition(cam->screenToWorld({gold.right, screenBox().bottom * 0.5f}, 20.0f));
    ui->showBalloonText(speaker, "Mantap!");
    frames(30);
    // Its own height and its lift over the speaker: it would reach 40 pixels up into the counters.
    const Box first = box("MainUI/UIBalloonText");
    const float reach = screen(speaker->position()).y - first.top;
    // Places the speaker so that an unrestricted balloon would end 40 canvas units inside the
    // counter. With unit 1, gold.bottom 100 and reach 150 the speaker goes to y 210, and the
    // balloon's top would be at 60.
    speaker->setPosition(cam->screenToWorld({gold.right, gold.bottom - 40 * unit + reach}, 20.0f));
    frames(2);
    ASSERT_TRUE(ui->UIBalloonText->activeInHierarchy());
    const Box balloon = box("MainUI/UIBalloonText");
    EXPECT_FALSE(balloon.overlaps(gold));
    EXPECT_FALSE(balloon.overlaps(box("MainUI/ui_Stars")));
    EXPECT_LT(balloon.bottom, screen(speaker->position()).y) << "still over its speaker";
}

// Runs the five tests once per shape. The suffix, such as 1280x720, has to be unique and may hold
// only letters, digits and underscores, which is why an x joins the numbers.
INSTANTIATE_TEST_SUITE_P(Game, HudLayout, ::testing::ValuesIn(kShapes), [](const ::testing::TestParamInfo<Shape>& i) {
    return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
});

}  // namespace
