// The capture button on a small scene: the bonus offered from the fare total,
// storage access asked for and refused, and the bonus paid once and stored at
// once; the real main scene writes a picture of its frame.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "engine/ScreenCapture.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/UpgradeGOManager.h"

#include "../MainSceneGame.h"
#include "../ui/UiFixture.h"
#include "MediaDoubles.h"

namespace {

namespace fs = std::filesystem;
using game::LEManager;

// Takes the capture button from the bonus offer to the shared picture, first on a small scene
// built by hand and then once on the real main scene. prepareCapture() offers the bonus, the
// confirmed popup brings up the shutter, and clickCapture() asks for a picture that is written
// only when a frame is served. The picture then goes to the recording share, and the bonus follows
// a little later. The stored daily value ties these steps together: "0" before the offer, "1" once
// it is accepted, "2" once the bonus is paid.
class CaptureButton : public uitest::UiFixture {
protected:
    mediatest::RecordingShare share;
    std::unique_ptr<mediatest::UserFoldersIn> folders;
    eng::GameObject* badge = nullptr;

    void SetUp() override {
        // The base has to be set up first: the runtime, the popup root, the preferences and the
        // directory used below come from it.
        UiFixture::SetUp();
        folders = std::make_unique<mediatest::UserFoldersIn>(dir);
        eng::Scene& s = rt->scene();
        ui->MainUICaptureButton = s.createObject("MainUICaptureButton", ui->MainUI);
        badge = s.createObject("icon_new", ui->MainUICaptureButton);
        ui->panelButtonCapture = s.createObject("panelButtonCapture", popupRoot);
        ui->panelButtonCapture->setActive(false);
        ui->UIPopupPermission = popup("UIPopupPermission", "Text");
        prefs->setString(game::keys::kDailySharing, "0");
        // One route stop worth 2,499,999: with the base fare of 1 the stage's fares total 2,500,000.
        eng::GameObject* stop = s.createObject("Stop");
        auto* u = stop->addComponent<game::UpgradeGOManager>();
        // A float holds whole numbers exactly up to 16,777,216, so this value and the total with
        // the base fare carry no rounding error.
        u->value = 2'499'999.0f;
        u->level = 1;
        u->sublevel = 2;
        db->arrayGOUpgRoute.push_back(u);
    }
    void TearDown() override {
        folders.reset();
        UiFixture::TearDown();
    }
    // The front end's part: the asked frame written as a small file.
    void drawFrame() {
        // The callback gets the path the game chose and returns true for a written picture. The
        // file holds only the text "png", so tests using it can check paths and existence but not
        // image content.
        rt->screenCapture().serve([](const fs::path& png) {
            std::ofstream(png) << "png";
            return true;
        });
        rt->frame(0.05f);
    }
    void shutter() {
        ui->clickCapture();
        // Two steps of 0.05 s pass between the click and the served frame. With the frame of
        // drawFrame() a whole picture takes 0.15 s.
        seconds(0.1f, 0.05f);
        drawFrame();
    }
};

TEST_F(CaptureButton, AFareTotalOf2500000OffersAndPays250000000OnceStoredAtOnce) {
    ui->prepareCapture();
    // A hundred times the fare total: 2,500,000 * 100 = 250,000,000.
    EXPECT_EQ(ui->bonusShareHarian, 250'000'000);
    ASSERT_TRUE(ui->UIPopupYesNo->activeSelf());
    EXPECT_EQ(textOf(ui->UIPopupYesNo, "txt_content"),
              LEManager::text("popupShareBonus") + db->formatNumber(250'000'000));
    press(ui->UIPopupYesNo);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(prefs->getString(game::keys::kDailySharing), "1");
    EXPECT_TRUE(ui->panelButtonCapture->activeSelf());

    shutter();
    EXPECT_FALSE(ui->panelButtonCapture->activeSelf());
    ui->prepareCapture();  // the second picture of the day: straight to the shutter
    EXPECT_FALSE(ui->UIPopupYesNo->activeSelf());
    shutter();
    ASSERT_EQ(share.sent.size(), 2u);
    // Two pictures have been shared and nothing is paid yet; the payment needs the second that
    // passes next. A total of 500,000,000 after it would mean that each picture had been paid.
    EXPECT_EQ(db->gold, 0);
    seconds(1.0f, 0.05f);
    EXPECT_EQ(db->gold, 250'000'000);
    EXPECT_EQ(prefs->getString(game::keys::kDailySharing), "2");
    EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"),
              LEManager::text("popupThanksShare") + db->formatNumber(250'000'000));
    // Reaches 2 after the two pictures, although the bonus came only once.
    EXPECT_EQ(game::GameScene::get().missions.progress[8], 2);

    // Killed now: what was flushed is what a restart reads.
    const fs::path file = prefs->path();
    prefs.reset();
    auto reopened = eng::PrefStore::open(file);
    EXPECT_EQ(reopened->getString(game::keys::kGold), "250000000");
    EXPECT_EQ(reopened->getString(game::keys::kDailySharing), "2");
}

TEST_F(CaptureButton, TwoPicturesInOneSecondGetTwoNamesAndTheShareCarriesTheText) {
    ui->prepareCapture();
    press(ui->UIPopupYesNo);
    // Both pictures take about 0.3 s together, so they fall into the same second and would get the
    // same name. The second one gets "_1" before the extension.
    shutter();
    shutter();
    ASSERT_EQ(share.sent.size(), 2u);
    const fs::path folder = folders->pictures / "LintarParuvel";
    EXPECT_EQ(share.sent[0].stream, folder / "Lintar_20260305100000.png");
    EXPECT_EQ(share.sent[1].stream, folder / "Lintar_20260305100000_1.png");
    EXPECT_TRUE(fs::is_regular_file(share.sent[1].stream));
    EXPECT_EQ(share.sent[0].type, "image/*");
    EXPECT_EQ(share.sent[0].subject, "Lintar Paruvel Tavirosa");
    // rfind from position 0 can match only at the start, so this is a test for the prefix. The
    // text between this prefix and the tags below is left open.
    EXPECT_EQ(share.sent[0].text.rfind("download gratis disini: ", 0), 0u);
    EXPECT_TRUE(share.sent[0].text.ends_with(" #LintarParuvel #Game #Indonesia #GameIndonesia "));
}

TEST_F(CaptureButton, DeclinedOrRefusedAccessTakesNoPicture) {
    using Reply = mediatest::ScriptedPermissions::Reply;
    struct Case {
        Reply reply;
        bool shutterShown;
    };
    for (const Case c : {Case{Reply::Grant, true}, Case{Reply::Deny, false}, Case{Reply::DenyForGood, false}}) {
        SCOPED_TRACE(static_cast<int>(c.reply));
        // The cases share one scene, so what the case before left visible is hidden again. With
        // the badge off, a granted request leads straight to the shutter without the bonus popup
        // in between.
        badge->setActive(false);
        ui->panelButtonCapture->setActive(false);
        ui->UIPopupYes->setActive(false);
        // Made anew for each case, so the list of asked permissions starts out empty.
        mediatest::ScriptedPermissions perms;
        perms.reply = c.reply;
        ui->requestPermissionBeforeCapture();
        ASSERT_TRUE(ui->UIPopupPermission->activeSelf());
        // The game's own popup comes first; the system is asked only after that popup is
        // confirmed.
        EXPECT_TRUE(perms.asked.empty());
        press(ui->UIPopupPermission);
        EXPECT_FALSE(ui->UIPopupPermission->activeSelf());
        ASSERT_EQ(perms.asked, std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE"});
        EXPECT_EQ(ui->panelButtonCapture->activeSelf(), c.shutterShown);
        EXPECT_EQ(ui->UIPopupYes->activeSelf(), !c.shutterShown);
        if (!c.shutterShown) {
            EXPECT_EQ(textOf(ui->UIPopupYes, "txt_content"), LEManager::text("popupAccessDenied"));
        }
    }
}

// --- the real main scene, its frame drawn off screen

std::uint32_t be32(const std::string& s, std::size_t at) {
    // A plain char may be signed: 0x80 would widen to 0xFFFFFF80 and spoil the sum, so each byte
    // becomes unsigned first. The bytes 00 00 02 80 then give 2 * 256 + 128 = 640.
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

TEST(CaptureScene, TheShutterWritesAnRgbPngOfTheFrameAndAKillKeepsTheBonus) {
    const fs::path dir = testgame::freshDataDir("capture");
    mediatest::UserFoldersIn folders(dir);
    mediatest::RecordingShare share;
    auto game = testgame::mainSceneGame(dir / "data", 7, 640, 360);
    ASSERT_TRUE(game->start()) << game->lastError();
    app::HeadlessDriver driver(*game, 60);
    driver.frames(2);
    ASSERT_TRUE(driver.activeAt("MainUI/btnLeftPanel/MainUICaptureButton/icon_new"));
    driver.press("MainUI/btnLeftPanel/MainUICaptureButton");
    driver.press("PopupUI/UIPopupYesNo/btn_ok");
    ASSERT_TRUE(driver.activeAt("PopupUI/panelButtonCapture"));
    const std::string goldBefore = driver.query("gold");
    driver.press("PopupUI/panelButtonCapture/btnShutter");
    driver.waitSeconds(0.2);

    const fs::path png = folders.pictures / "LintarParuvel" / "Lintar_20260305100000.png";
    ASSERT_TRUE(fs::is_regular_file(png));
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The PNG signature takes 8 bytes and the complete header chunk 25, so the reads up to byte 25
    // below stay inside the string.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(be32(bytes, 16), 640u);  // the header: the screen's size, 8-bit RGB
    EXPECT_EQ(be32(bytes, 20), 360u);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 2);
    SDL_Surface* img = IMG_Load(png.c_str());
    ASSERT_NE(img, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<std::uint32_t> colours;
    // Every eighth pixel both ways gives 80 * 45 = 3600 samples. The pitch counts bytes, so it is
    // divided by the 4 bytes of an RGBA pixel to step through 32-bit values.
    for (int y = 0; y < rgba->h; y += 8)
        for (int x = 0; x < rgba->w; x += 8)
            colours.insert(static_cast<const std::uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x]);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(img);
    EXPECT_GT(colours.size(), 20u);  // the bus, the sky, the HUD: a drawn frame
    ASSERT_EQ(share.sent.size(), 1u);
    EXPECT_EQ(share.sent[0].stream, png);

    driver.waitSeconds(1.0);  // the bonus, then a kill right after it
    const std::int64_t bonus = game->runtime().scene().find("UI")->getComponent<game::UIManager>()->bonusShareHarian;
    // With a bonus of 0 the comparison below would hold even if nothing had been paid.
    ASSERT_GT(bonus, 0);
    const std::int64_t paid = std::stoll(driver.query("gold"));
    // At least, not exactly: the running main scene may earn other gold during the waits.
    EXPECT_GE(paid, std::stoll(goldBefore) + bonus);
    driver.kill();
    driver.frames(1);
    EXPECT_EQ(std::stoll(driver.query("gold")), paid);
    EXPECT_EQ(driver.query("store:LintParDataDailyReward"), "2");
    game.reset();
    fs::remove_all(dir);
}

}  // namespace
