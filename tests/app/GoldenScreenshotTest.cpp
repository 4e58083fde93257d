// Golden screenshots: the real game drawn headless, compared with stored
// pictures within a tolerance (fonts and edge smoothing may move a few pixels).
// LP_UPDATE_GOLDEN=1 rewrites the stored pictures from the current build.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GoldenCompare.h"

namespace {

namespace fs = std::filesystem;

using lptest::compare;
using lptest::Difference;
using lptest::loadRgba;
using lptest::SurfacePtr;

int runGame(const fs::path& dir, const std::string& script, const std::string& size, const char* scene) {
    std::ofstream(dir / "golden.lps") << script;
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (!freopen((dir / "stdout.txt").c_str(), "w", stdout) || !freopen((dir / "stderr.txt").c_str(), "w", stderr))
            _exit(126);
        std::vector<std::string> args = {LP_GAME_BINARY,
                                         "--seed",
                                         "7",
                                         "--clock",
                                         "2026-03-05T10:00:00",
                                         "--size",
                                         size,
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--script",
                                         (dir / "golden.lps").string()};
        if (scene) args.insert(args.end(), {"--scene", scene});
        std::vector<char*> argv;
        for (auto& s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct GoldenCase {
    const char* name;              // tests/golden/NAME.png
    const char* script;            // ends with "screenshot shot.png"
    const char* size = "960x540";  // the window: wide unless the case is about another shape
    const char* scene = nullptr;   // the scene the run starts in (the game's own by default)
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenScreenshot : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScreenshot, MatchesTheStoredPicture) {
    const GoldenCase& c = GetParam();
    fs::path dir = fs::temp_directory_path() / ("lp-golden-" + std::to_string(getpid()) + "-" + c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(runGame(dir, c.script, c.size, c.scene), 0) << "the game run failed; see " << dir / "stderr.txt";

    fs::path golden = fs::path(LP_TESTS_DIR) / "golden" / (std::string(c.name) + ".png");
    if (const char* update = std::getenv("LP_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        fs::copy_file(dir / "shot.png", golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden picture rewritten: " << golden;
    }
    SurfacePtr want = loadRgba(golden), got = loadRgba(dir / "shot.png");
    ASSERT_TRUE(want) << "no golden picture " << golden << " (run with LP_UPDATE_GOLDEN=1 to make it)";
    ASSERT_TRUE(got) << "the game wrote no readable screenshot";
    ASSERT_EQ(want->w, got->w);
    ASSERT_EQ(want->h, got->h);

    Difference d = compare(want.get(), got.get(), 40);
    EXPECT_LT(d.meanAbs, 2.5) << "picture differs from " << golden << "; this run's picture: " << dir / "shot.png";
    EXPECT_LT(d.differentShare, 0.015) << "picture differs from " << golden
                                       << "; this run's picture: " << dir / "shot.png";
    if (!HasFailure()) fs::remove_all(dir);
}

// The comparison itself: a changed block of 5% of the picture is over the limit.
TEST(GoldenCompare, ChangedBlockIsOverTheLimit) {
    SurfacePtr a(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    SurfacePtr b(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    SDL_FillRect(a.get(), nullptr, SDL_MapRGBA(a->format, 90, 160, 220, 255));
    SDL_FillRect(b.get(), nullptr, SDL_MapRGBA(b->format, 90, 160, 220, 255));
    EXPECT_EQ(compare(a.get(), b.get(), 40).differentShare, 0.0);
    SDL_Rect block{10, 10, 25, 20};  // 500 of 10,000 pixels
    SDL_FillRect(b.get(), &block, SDL_MapRGBA(b->format, 250, 200, 40, 255));
    Difference d = compare(a.get(), b.get(), 40);
    EXPECT_DOUBLE_EQ(d.differentShare, 0.05);
    EXPECT_GT(d.differentShare, 0.015);
}

// Every stage item of the bus at its top and the first five stops at level 2: six passengers paying thousands.
#define FULL_BUS                                                                                                      \
    "store UpgGOManager20 \"1000; 5; 5\"\nstore UpgGOManager21 \"1000; 5; 5\"\nstore UpgGOManager22 \"1000; 5; 5\"\n" \
    "store UpgGOManager23 \"1000; 5; 5\"\nstore UpgGOManager24 \"1000; 5; 5\"\nstore UpgGOManager25 \"1000; 5; 5\"\n" \
    "store UpgGOManager26 \"1000; 5; 5\"\nstore UpgGOManager30 \"1000; 2; 5\"\nstore UpgGOManager31 \"1000; 2; 5\"\n" \
    "store UpgGOManager32 \"1000; 2; 5\"\nstore UpgGOManager33 \"1000; 2; 5\"\nstore UpgGOManager34 \"1000; 2; 5\"\n"
// The same for the warung (its records carry the stage's number).
#define FULL_WARUNG                                                                                                 \
    "store UpgGOManager301 \"1000; 2; 5\"\nstore UpgGOManager311 \"1000; 2; 5\"\nstore UpgGOManager321 \"1000; 2; " \
    "5\"\n"                                                                                                         \
    "store UpgGOManager331 \"1000; 2; 5\"\nstore UpgGOManager341 \"1000; 2; 5\"\n"

// A running bus: passengers seated, labels popping after a few shakes and taps.
// Then a message popup over it: the device clock set back while playing.
// The drummer waits on the bus to be tapped.
#define DRUMMER_WAITS "store LintParDataWait \"0; 0; 0\"\nkill\nwait 1\n"
// A first launch: the loading scene, the language choice, the story's last panel in English.
#define TO_STORY "waitScene scn_language\npress LanguageUI/PanelLanguage/btn_english\nwaitScene scn_opening\nframes 1\n"
// The first run after the opening, tapped on to the tutorial's first dark step.
#define TUTORIAL_STEP_4 "store LintParDataOpening \"1\"\nkill\nframes 2\nwait 1\nrepeat 26 tap 480 225\n"
const GoldenCase kCases[] = {
    {"scene_loading", "frames 6\nscreenshot shot.png\n", "960x540", "scn_loading"},
    {"scene_language", "waitScene scn_language\nframes 1\nscreenshot shot.png\n", "960x540", "scn_loading"},
    {"scene_opening", TO_STORY "repeat 4 press StoryUI/btn_next\nwait 0.5\nscreenshot shot.png\n", "960x540",
     "scn_loading"},
    {"bus_running", "wait 1.5\nshake 4\ntap 640 380\nframes 3\nscreenshot shot.png\n"},
    {"popup_message", "wait 1.5\nshake 4\ntap 640 380\nwait 3\nclock -1m\nwait 5\nscreenshot shot.png\n"},
    {"upgrade_panel", "wait 1.5\npress MainUI/btn_tabUpgrade\nwait 1\nscreenshot shot.png\n"},
    {"mission_page",
     "wait 1.5\nstore LintParDataCurMission 5\nstore LintParDataCurMissionPoint 2\nrestart\nwait 1.5\n"
     "press MainUI/btn_tabMission\nwait 1\nscreenshot shot.png\n"},
    {"bus_decor_low", "wait 1.5\nscreenshot shot.png\n"},
    {"bus_decor_high",
     "store UpgGOManager20 \"1000; 5; 5\"\nstore UpgGOManager21 \"1000; 5; 5\"\n"
     "store UpgGOManager22 \"1000; 5; 5\"\nstore UpgGOManager23 \"1000; 5; 5\"\n"
     "store UpgGOManager24 \"1000; 5; 5\"\nstore UpgGOManager25 \"1000; 5; 5\"\n"
     "store UpgGOManager26 \"1000; 5; 5\"\nkill\nwait 1.5\nscreenshot shot.png\n"},
    {"bus_fever", "wait 1\nrepeat 201 tap 480 300\nwait 2.5\nscreenshot shot.png\n"},
    {"selection_popup",
     "wait 1.5\npress MainUI/btn_tabShop\nwait 0.5\npress MainUI/UpgradeUI/Content/UpgradeUIParent/"
     "UIPageIAPUpgrade/panelUIIAPUpgrade/SelectionButtons/btn_pilihPenyanyi\n"
     "press PopupUI/UIPopupCharacterSelect/btn_next\nwait 1\nscreenshot shot.png\n"},
    // The shop's lower entries: the calendar prize says how it is won, an owned performer's use label sits in the
    // middle of its button, and the thumbnails are the performers' own portraits.
    {"shop_entries",
     "wait 1.5\npress MainUI/btn_tabShop\nwait 0.5\n"
     "deactivate MainUI/UpgradeUI/Content/UpgradeUIParent/UIPageIAPUpgrade/panelUIIAPUpgrade/SelectionButtons\n"
     "deactivate MainUI/UpgradeUI/Content/UpgradeUIParent/UIPageIAPUpgrade/panelUIIAPUpgrade/UIContentCharacter0\n"
     "deactivate MainUI/UpgradeUI/Content/UpgradeUIParent/UIPageIAPUpgrade/panelUIIAPUpgrade/UIContentCharacter1\n"
     "deactivate MainUI/UpgradeUI/Content/UpgradeUIParent/UIPageIAPUpgrade/panelUIIAPUpgrade/UIContentCharacter2\n"
     "frames 2\nscreenshot shot.png\n"},
    // The stage page of the concert hall: its title, line and tab name the venue.
    {"stage_page_venue",
     "store LintParDataStageID 3\nkill\nwait 1.5\npress MainUI/btn_tabBus\nwait 1\nscreenshot shot.png\n"},
    // A full bus paying about two thousand a ride: neighbouring labels climb alternate rows, the comment
    // balloon stays under the counters.
    {"bus_full_labels", FULL_BUS "kill\nwait 3\nshake 3\nframes 2\nscreenshot shot.png\n"},
    // The warung's close view with a full audience: the performer under the fever gauge and every guest in the
    // part of the screen the counters, the columns and the panel leave free.
    {"warung_close_view", "store LintParDataStageID 1\n" FULL_WARUNG "kill\nwait 3\npress MainUI/btn_tabUpgrade\n"
                          "wait 1\nscreenshot shot.png\n"},
    // The panel's notice after a purchase, over the panel's title bar rather than its list.
    {"upgrade_notice",
     "store LintParDataGold \"500\"\nkill\nwait 1.5\npress MainUI/btn_tabUpgrade\nwait 1\npress "
     "MainUI/UpgradeUI/Content/UpgradeUIParent/UIPageCharUpgrade/panelUICharUpgrade/UIContentUpgrade/"
     "btn_upgrade\nwait 0.5\nscreenshot shot.png\n"},
    // The likes mini-game after a few taps: the singer's three vlog pictures, likes of every kind, bursts and
    // floating scores, the time bar a third full.
    {"minigame_likes",
     "store LintParTM1 0\nkill\nframes 2\npress MainUI/btnMiniGame1\n"
     "press PopupUI/UIPopupTutorialMiniGame1/btn_ok\nrepeat 14 tapLike\nframes 2\nscreenshot shot.png\n"},
    // The horn game just after a hit in the green: the child cheering, the floating score and burst over the
    // band, the bar green inside it.
    {"minigame_horn",
     "store LintParTM2 0\nkill\nframes 2\npress MainUI/btnMiniGame2\n"
     "press PopupUI/UIPopupTutorialMiniGame2/btn_ok\nhold 850ms\nframes 8\nscreenshot shot.png\n"},
    // The cockroach's first visit 45 s into a game past its tutorial, on the bus's side under the driver, with
    // like tokens lying before the singer.
    {"kecoa_and_tokens", "store LintParDataOpening \"2\"\nkill\nwait 46\nscreenshot shot.png\n"},
    // The arisan's box just opened: the lid sprung, the glow, coins and stars over the popup, the prize and
    // the "Arisan Jitu" button.
    {"arisan_opened",
     "wait 91\ntap 396 248\nframes 2\npress PopupUI/UIPopupYesNo/btn_ok\nadvert watch\n"
     "press PopupUI/UIPopupTutorialArisan/btn_ok\nshake 20\nframes 12\nscreenshot shot.png\n"},
    // The wheel of fortune stopped on its prize: the segment under the pointer, the glow, the claim and
    // spin-again buttons.
    {"wheel_result",
     "frames 2\nactivate PopupUI/UIWheelOfFortune\nframes 1\npress PopupUI/UIWheelOfFortune/btnSpin\nwait 6\n"
     "screenshot shot.png\n"},
    // A tall window: the HUD along the edges, the whole bus across the middle, then the close view.
    {"portrait_bus", "wait 1.5\nshake 4\nframes 3\nscreenshot shot.png\n", "720x1280"},
    {"portrait_close_view", "wait 1.5\npress MainUI/btn_tabUpgrade\nwait 1\nscreenshot shot.png\n", "720x1280"},
    // The house advert over the game, on a wide and on a tall window.
    {"house_advert", DRUMMER_WAITS "tap 559 232\npress PopupUI/UIPopupYesNo/btn_ok\nwait 1\nscreenshot shot.png\n"},
    {"portrait_house_advert",
     DRUMMER_WAITS "tap 418 610\npress PopupUI/UIPopupYesNo/btn_ok\nwait 1\nscreenshot shot.png\n", "720x1280"},
    // The options on a tall window, vibration switched off; the statistics over them with an hour of play in
    // the chart; the credits with the build's version.
    {"options_popup",
     "wait 1.5\npress MainUI/btnOptions\npress PopupUI/UIPopupOption/btn_vibrate\nwait 1\nscreenshot shot.png\n",
     "720x1280"},
    {"stats_popup",
     "store LintParStatsGoldPerMinute \"600; 699; 793; 879; 952; 1009; 1049; 1070; 1072; 1058; 1029; 989; 942; "
     "892; 844; 803; 772; 756; 756; 775; 1712; 1767; 938; 1022; 1116; 1215; 1314; 1410; 1497; 1571; 1631; 1673; "
     "1696; 1701; 1689; 1662; 1623; 1577; 1527; 1479; 1436; 1404; 1386; 1384; 2300; 1434; 1487; 1556; 1639; 1731; "
     "1830; 1929; 2026; 2114; 2191; 2252; 2297; 2323; 2330\"\nstore LintParStatsPlayTime \"7384\"\n"
     "store LintParStatsGoldEarned \"123456\"\nkill\nwait 1.5\npress MainUI/btnOptions\n"
     "press PopupUI/UIPopupOption/btn_stats\nwait 1\nscreenshot shot.png\n"},
    {"credits_popup",
     "wait 1.5\npress MainUI/btnOptions\npress PopupUI/UIPopupOption/btn_credits\nwait 1\nscreenshot shot.png\n"},
    // The tutorial: the dark background's hole over the gold, then the hand shaking the phone.
    {"tutorial_hole", TUTORIAL_STEP_4 "wait 0.6\nscreenshot shot.png\n"},
    {"tutorial_hand", TUTORIAL_STEP_4 "press Tutorial/Tut04/btn_next\nrepeat 50 tap 480 225\n"
                                      "press Tutorial/Tut06/btn_next\nwait 0.4\nscreenshot shot.png\n"},
};

INSTANTIATE_TEST_SUITE_P(Game, GoldenScreenshot, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
