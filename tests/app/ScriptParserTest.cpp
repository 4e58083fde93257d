// The scenario script language: durations, commands, comparisons, errors with lines.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Script.h"
#include "engine/Clock.h"

namespace {

using app::CommandKind;
using app::CompareOp;

// Units add up, so 1h30m is 3600 + 1800 = 5400 seconds. A number without a unit counts as seconds,
// and a fraction may start with its point, as in .5s.
TEST(ScriptDuration, ReadsUnitsAndPlainSeconds) {
    struct Case {
        const char* text;
        double seconds;
    } cases[] = {
        {"90m", 5400},   {"30h", 108000}, {"20s", 20},    {"1.5s", 1.5}, {"2d", 172800},
        {"250ms", 0.25}, {"1h30m", 5400}, {"12.5", 12.5}, {"0", 0},      {".5s", 0.5},
    };
    for (auto& c : cases) {
        auto d = app::parseDuration(c.text);
        // An empty optional must end the test here, before the next line dereferences it.
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*d, c.seconds) << c.text;
    }
}

TEST(ScriptDuration, RejectsWhatIsNotADuration) {
    // inf, nan and 0x10 are forms that strtod accepts, so a parser that leaned on it alone would
    // let them through. A sign is refused here too, although clock, restart and kill take one in a
    // script.
    for (const char* bad : {"", "m", "5x", "-5", "5 m", "1..2s", "inf", "nan", "0x10", "5sm", "+5s"})
        EXPECT_FALSE(app::parseDuration(bad).has_value()) << '"' << bad << '"';
}

TEST(ScriptParse, ReadsEveryCommand) {
    // The last line starts with a tab and ends in a carriage return; neither may end up in a word
    // or a value.
    auto s = app::parseScript(
        "# a scenario\n"
        "\n"
        "frames 10\n"
        "wait 1.5s   # trailing comment\n"
        "tap\n"
        "tap 100 200.5\n"
        "shake\n"
        "shake 3\n"
        "back\n"
        "press HUD/btnReset\n"
        "clock +90m\n"
        "clock -30h\n"
        "restart\n"
        "kill -10m\n"
        "print taps frame\n"
        "expect taps >= 10\n"
        "text HUD/txtTaps\n"
        "active HUD/btnReset\n"
        "screenshot out/first.png\n"
        "\texpect text:HUD/txtTaps == \"3 songs\"\r\n");
    ASSERT_EQ(s.size(), 18u);
    EXPECT_EQ(s[0].kind, CommandKind::Frames);
    EXPECT_EQ(s[0].count, 10);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[1].kind, CommandKind::Wait);
    EXPECT_DOUBLE_EQ(s[1].seconds, 1.5);
    // A bare tap is told from one with coordinates by hasPoint, not by x and y being zero, since 0
    // 0 is a valid point.
    EXPECT_FALSE(s[2].hasPoint);
    EXPECT_TRUE(s[3].hasPoint);
    EXPECT_FLOAT_EQ(s[3].x, 100);
    EXPECT_FLOAT_EQ(s[3].y, 200.5f);
    // Without a number, shake means one shake.
    EXPECT_EQ(s[4].count, 1);
    EXPECT_EQ(s[5].count, 3);
    EXPECT_EQ(s[6].kind, CommandKind::Back);
    EXPECT_EQ(s[7].kind, CommandKind::Press);
    EXPECT_EQ(s[7].path, "HUD/btnReset");
    // The sign ends up in the seconds: +90m is 90 * 60 = 5400, and -30h is -30 * 3600 = -108000.
    EXPECT_DOUBLE_EQ(s[8].seconds, 5400);
    EXPECT_DOUBLE_EQ(s[9].seconds, -108000);
    EXPECT_EQ(s[10].kind, CommandKind::Restart);
    EXPECT_EQ(s[11].kind, CommandKind::Kill);
    // A restart without a duration leaves the clock where it is.
    EXPECT_DOUBLE_EQ(s[10].seconds, 0);
    EXPECT_DOUBLE_EQ(s[11].seconds, -600);  // closed while the clock went back ten minutes
    EXPECT_EQ(s[12].names, (std::vector<std::string>{"taps", "frame"}));
    EXPECT_EQ(s[13].kind, CommandKind::Expect);
    EXPECT_EQ(s[13].names[0], "taps");
    EXPECT_EQ(s[13].op, CompareOp::Ge);
    EXPECT_EQ(s[13].value, "10");
    // The command keeps its own text beside the parsed parts.
    EXPECT_EQ(s[13].source, "expect taps >= 10");
    EXPECT_EQ(s[14].kind, CommandKind::Text);
    EXPECT_EQ(s[15].kind, CommandKind::Active);
    EXPECT_EQ(s[16].path, "out/first.png");
    EXPECT_EQ(s[17].names[0], "text:HUD/txtTaps");
    EXPECT_EQ(s[17].value, "3 songs");  // quotes dropped, inner space kept
    EXPECT_EQ(s[17].line, 20);
    // A single point is held twice, in x and y and as the one entry of points; a bare tap leaves
    // points empty.
    EXPECT_EQ(s[3].points.size(), 1u);
    EXPECT_TRUE(s[2].points.empty());
}

TEST(ScriptParse, RepeatHoldsOneCommand) {
    // The outer command carries the number of rounds and the inner one its own arguments. The
    // inner command also has a line number, the one of the repeat it stands on.
    auto s = app::parseScript("repeat 199 tap 640 300\n");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].kind, CommandKind::Repeat);
    EXPECT_EQ(s[0].count, 199);
    ASSERT_EQ(s[0].body.size(), 1u);
    EXPECT_EQ(s[0].body[0].kind, CommandKind::Tap);
    EXPECT_FLOAT_EQ(s[0].body[0].y, 300);
    EXPECT_EQ(s[0].body[0].line, 1);
}

TEST(ScriptParse, TapWithSeveralFingers) {
    // Each pair of numbers is one finger, so four numbers make two points. An odd count is a usage
    // error, as ErrorsNameTheLine checks.
    auto s = app::parseScript("tap 100 200 300 400.5\n");
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(s[0].points[1].first, 300);
    EXPECT_FLOAT_EQ(s[0].points[1].second, 400.5f);
}

TEST(ScriptParse, StoreTakesAQuotedTextOrAWholeNumber) {
    auto s = app::parseScript(
        "store LintParDataGold \"1500; 2; 3\"\n"
        "store LintParDataCharID -2\n"
        "activate Cats/EventCat\n"
        "deactivate Cats/EventCat\n");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].kind, CommandKind::Store);
    EXPECT_EQ(s[0].path, "LintParDataGold");
    // textValue says which field holds the data: value for a quoted text, count for a whole
    // number. The semicolons and blanks inside the quotes belong to the text.
    EXPECT_TRUE(s[0].textValue);
    EXPECT_EQ(s[0].value, "1500; 2; 3");
    EXPECT_FALSE(s[1].textValue);
    EXPECT_EQ(s[1].count, -2);
    EXPECT_EQ(s[2].kind, CommandKind::SetActive);
    EXPECT_TRUE(s[2].on);
    EXPECT_EQ(s[3].path, "Cats/EventCat");
    EXPECT_FALSE(s[3].on);

    // Words part at spaces and tabs only: a form feed is a word (here the key), and the value
    // is what follows the words, also for type and expect.
    auto f = app::parseScript("store \f 7\ntype \f \"x\"\nexpect \f == 1\n");
    ASSERT_EQ(f.size(), 3u);
    // The C function isspace counts a form feed as blank, so splitting words with it would lose
    // this key and leave store one word short.
    EXPECT_EQ(f[0].path, "\f");
    EXPECT_EQ(f[0].count, 7);
    EXPECT_EQ(f[1].value, "x");
    EXPECT_EQ(f[2].value, "1");
}

TEST(ScriptParse, AdvertTakesAModeOrWhatToDoWithTheOneShowing) {
    auto s = app::parseScript("advert fail-show\nadvert watch\n");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].kind, CommandKind::Advert);
    // The word after advert is kept as written in path, for a mode as well as for an action on the
    // one showing.
    EXPECT_EQ(s[0].path, "fail-show");
    EXPECT_EQ(s[1].path, "watch");
}

TEST(ScriptParse, TypeTakesAQuotedTextAndNetworkAWait) {
    auto s = app::parseScript("type PopupUI/Box/Field \"KODE  2\"\ntype F \"\"\nnetwork\nnetwork 2.5\n");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].kind, CommandKind::Type);
    EXPECT_EQ(s[0].path, "PopupUI/Box/Field");
    EXPECT_EQ(s[0].value, "KODE  2");  // blanks inside the quotes count
    // Empty quotes are a text that happens to be empty. Leaving the text out altogether is an
    // error.
    EXPECT_EQ(s[1].value, "");
    EXPECT_EQ(s[2].kind, CommandKind::Network);
    // A network command without a number waits 20 seconds; one with a number may ask for more, up
    // to 120.
    EXPECT_EQ(s[2].seconds, 20);
    EXPECT_EQ(s[3].seconds, 2.5);
}

TEST(ScriptParse, WaitSceneTakesANameAndAtMostTenMinutes) {
    auto s = app::parseScript("waitScene MainScene\nwaitScene scn_opening 90s\n");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].kind, CommandKind::WaitScene);
    EXPECT_EQ(s[0].path, "MainScene");
    // Ten seconds is the wait when none is given. The limit of 600 seconds rules out 11m, which is
    // 660.
    EXPECT_EQ(s[0].seconds, 10);
    EXPECT_EQ(s[1].seconds, 90);
}

TEST(ScriptParse, ErrorsNameTheLine) {
    // Each case gives a script, the line its error must name and a part of the message. Only a
    // part is compared, so the rest of the wording can change freely.
    struct Case {
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"frames 1\njump\n", 2, "unknown command \"jump\""},
        {"frames\n", 1, "usage: frames N"},
        {"frames -3\n", 1, "whole number"},
        {"frames 2.5\n", 1, "whole number"},
        {"\n\nwait soon\n", 3, "duration"},
        {"tap 10\n", 1, "usage: tap [X Y"},
        {"tap 1 2 3\n", 1, "usage: tap [X Y"},
        {"tap a b\n", 1, "pairs of numbers"},
        {"shake 0\n", 1, "at least 1"},
        {"back now\n", 1, "usage: back"},
        {"press\n", 1, "usage: press PATH"},
        {"clock 90m\n", 1, "signed duration"},
        {"clock +later\n", 1, "signed duration"},
        {"print\n", 1, "usage: print NAME"},
        {"expect taps\n", 1, "usage: expect"},
        {"expect taps =< 3\n", 1, "unknown comparison"},
        {"expect taps ==\n", 1, "usage: expect"},
        {"screenshot shot.jpg\n", 1, ".png"},
        {"store LintParDataGold\n", 1, "usage: store"},
        {"store LintParDataCharID 2.5\n", 1, "32-bit whole number"},
        {"store LintParDataCharID 4294967296\n", 1, "32-bit whole number"},
        {"activate\n", 1, "usage: activate PATH"},
        {"repeat 3\n", 1, "usage: repeat N COMMAND"},
        {"repeat 0 tap\n", 1, "at least 1"},
        {"repeat 2 kill\n", 1, "cannot repeat kill"},
        {"restart 90m\n", 1, "signed duration"},
        {"kill +1h 2h\n", 1, "usage: kill"},
        {"frames 1\nrepeat 2 tap 5\n", 2, "usage: tap"},
        {"advert\n", 1, "usage: advert normal | fail-load"},
        {"advert sometimes\n", 1, "not \"sometimes\""},
        {"type PopupUI/Box\n", 1, "usage: type PATH"},
        {"type PopupUI/Box LEBARAN\n", 1, "in double quotes"},
        {"network 0\n", 1, "at most 120 seconds"},
        {"network 1e9\n", 1, "at most 120 seconds"},
        {"network 5 6\n", 1, "usage: network"},
        {"waitScene\n", 1, "usage: waitScene"},
        {"waitScene MainScene 11m\n", 1, "at most 600 seconds"},
        {"waitScene MainScene 0\n", 1, "at most 600 seconds"},
    };
    for (auto& c : cases) {
        try {
            app::parseScript(c.script);
            // ADD_FAILURE records the failure and does not throw, so the loop goes on to the
            // remaining cases. A different exception type is not caught here and fails the whole
            // test.
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const app::ScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << c.script;
            std::string what = e.what();
            // rfind with position 0 can only match at the very start, so this asks whether the
            // message begins with its line number. In the repeat case the fault lies in the inner
            // tap, and the line named is still that of the repeat.
            EXPECT_EQ(what.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

// Every number of the language has a range; outside it the line is an error
// that says the range, never a number quietly turned into another (a wait of
// 1e300 seconds that ran no frame, 2147483648 shakes that were none).
TEST(ScriptParse, NumbersOutsideTheirRangeAreErrorsThatSayTheRange) {
    // Repeats are limited by their product, though each number is in range by itself: 2 * 60000000
    // frames is 120000000, over 100000000; 100000 waits of 1s are 100000 seconds, over the 86400
    // of a day; 1000 * 101 shakes are 101000, over 100000.
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"frames 100000001", "from 0 to 100000000"},
        {"frames 99999999999999999999", "from 0 to 100000000"},
        {"wait 1e300", "from 0 to 24h"},
        {"wait 24.01h", "from 0 to 24h"},
        {"wait 2d", "from 0 to 24h"},
        {"shake 2147483648", "at most 100000"},
        {"shake 100001", "at most 100000"},
        {"clock +1e12", "at most 3650d"},
        {"clock -3651d", "at most 3650d"},
        {"restart +1e12", "at most 3650d"},
        {"kill -99999d", "at most 3650d"},
        {"repeat 100001 tap", "at most 100000"},
        {"repeat 2 frames 60000000", "at most 100000000 frames"},
        {"repeat 100000 wait 1s", "24h of waiting"},
        {"repeat 1000 shake 101", "100000 shakes"},
        {"tap 1280 300", "0 <= X < 1280, 0 <= Y < 720"},
        {"tap 640 -1", "0 <= X < 1280, 0 <= Y < 720"},
        {"tap 10 10 1e30 10", "0 <= X < 1280"},
        {"tap 1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 11 11", "at most 10 points"},
        {"store LintParDataGold 2147483648", "-2147483648 to 2147483647"},
        {"store LintParDataGold 1e20", "-2147483648 to 2147483647"},  // past what a cast to long long takes
    };
    for (auto& c : cases) {
        try {
            app::parseScript(std::string("frames 1\n") + c.script + "\n");
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const app::ScriptError& e) {
            EXPECT_EQ(e.line(), 2) << c.script;
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptParse, NumbersAtTheEndsOfTheirRangesAreAccepted) {
    // Each value sits exactly on its limit, so a comparison that is off by one shows up here. The
    // repeat of frames reaches 2 * 50000000 = 100000000, which is still allowed. The tap stays
    // just below 1280 and 720, because those bounds are exclusive while 0 is allowed.
    auto s = app::parseScript(
        "frames 0\nframes 100000000\nwait 0\nwait 24h\nshake 100000\nclock +3650d\nclock -3650d\n"
        "restart -3650d\nrepeat 100000 tap\ntap 0 0 1279.5 719.5\nrepeat 2 frames 50000000\n"
        "store LintParDataGold -2147483648\n");
    ASSERT_EQ(s.size(), 12u);
    EXPECT_EQ(s[1].count, 100000000);
    EXPECT_DOUBLE_EQ(s[3].seconds, 86400);
    EXPECT_EQ(s[4].count, 100000);
    EXPECT_DOUBLE_EQ(s[6].seconds, -3650 * 86400.0);
    EXPECT_EQ(s[8].count, 100000);
    // The screen is the run's: a larger --size allows taps further out.
    app::ScriptContext big;
    big.screenWidth = 1920;
    big.screenHeight = 1080;
    // The same tap passes with the larger screen and fails with the default context, whose bounds
    // are 1280 by 720.
    EXPECT_NO_THROW(app::parseScript("tap 1900 1000\n", big));
    EXPECT_THROW(app::parseScript("tap 1900 1000\n"), app::ScriptError);
}

TEST(ScriptCompare, NumbersWhenBothAreNumbersElseText) {
    // One side that is not wholly a number makes the comparison one of text: "10 songs" sorts
    // before "9 songs" because '1' comes before '9'. As numbers 3.0 equals 3, though the two texts
    // differ.
    struct Case {
        const char* actual;
        CompareOp op;
        const char* expected;
        bool holds;
    } cases[] = {
        {"10", CompareOp::Ge, "9", true},  // numeric: "10" < "9" as text
        {"10", CompareOp::Lt, "9", false},
        {"3.0", CompareOp::Eq, "3", true},
        {"-2", CompareOp::Lt, "1", true},
        {"3", CompareOp::Ne, "3", false},
        {"7", CompareOp::Le, "7", true},
        {"7", CompareOp::Gt, "7", false},
        {"abc", CompareOp::Lt, "abd", true},  // text
        {"10 songs", CompareOp::Lt, "9 songs", true},
        {"true", CompareOp::Eq, "true", true},
        {"true", CompareOp::Eq, "false", false},
        {"", CompareOp::Eq, "", true},
    };
    for (auto& c : cases)
        EXPECT_EQ(app::compareValues(c.actual, c.op, c.expected), c.holds)
            << c.actual << ' ' << app::compareOpText(c.op) << ' ' << c.expected;
}

TEST(CommandLineSize, ReadsWidthTimesHeight) {
    int w = 0, h = 0;
    EXPECT_TRUE(app::parseSize("1920x1080", w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    // 10x10 and 99999x720 are well formed and still refused, so the size has a lower and an upper
    // bound. 19a0x1080 shows that digits before a stray letter are not taken as the width.
    for (const char* bad : {"1920", "x1080", "1920x", "19a0x1080", "10x10", "99999x720", "-5x720"})
        EXPECT_FALSE(app::parseSize(bad, w, h)) << bad;
}

TEST(CommandLine, ParsesOptionsAndRejectsBadOnes) {
    const char* ok[] = {
        "lintarparuvel", "--script", "s.lps",  "--seed",  "7",          "--clock", "2026-03-05T10:00:00",
        "--fps",         "30",       "--size", "800x600", "--data-dir", "/tmp/x"};
    // 13 is the number of entries in ok and has to follow any change to that array.
    auto r = app::parseCommandLine(13, ok);
    ASSERT_TRUE(r.options.has_value());
    EXPECT_TRUE(r.options->headless);  // a script implies headless
    EXPECT_EQ(r.options->seed, 7u);
    EXPECT_EQ(r.options->fps, 30);
    EXPECT_EQ(r.options->width, 800);
    ASSERT_TRUE(r.options->clockTicks.has_value());
    // Formatting the ticks back to text checks the clock without writing a tick count into the
    // test.
    EXPECT_EQ(eng::Clock::formatIso(*r.options->clockTicks), "2026-03-05T10:00:00");

    const char* badClock[] = {"lintarparuvel", "--clock", "yesterday"};
    // A refused command line is reported through exitCode, with 2 for a wrong value and for an
    // unknown option alike.
    EXPECT_EQ(app::parseCommandLine(3, badClock).exitCode, 2);
    const char* badFps[] = {"lintarparuvel", "--fps", "0"};
    EXPECT_EQ(app::parseCommandLine(3, badFps).exitCode, 2);
    const char* unknown[] = {"lintarparuvel", "--fly"};
    EXPECT_EQ(app::parseCommandLine(2, unknown).exitCode, 2);
}

}  // namespace
