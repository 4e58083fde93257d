// The script commands that hold and let go of the horn (the Space key).
#include <gtest/gtest.h>

#include <string>

#include "app/Script.h"

namespace {

using app::CommandKind;

// Parses short scripts and checks the commands that come out, or the error and its line. A hold
// without a duration is untimed; "0.5" and "750ms" both end up as seconds. The repeat counts as
// one command with the hold in its body, so the five lines give five commands.
TEST(HoldCommand, HoldsUntilReleaseOrForADuration) {
    auto s = app::parseScript("hold\nrelease\nhold 0.5\nhold 750ms\nrepeat 3 hold 1s\n");
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].kind, CommandKind::Hold);
    EXPECT_FALSE(s[0].timed);
    EXPECT_EQ(s[1].kind, CommandKind::Release);
    EXPECT_TRUE(s[2].timed);
    EXPECT_DOUBLE_EQ(s[2].seconds, 0.5);
    EXPECT_DOUBLE_EQ(s[3].seconds, 0.75);
    EXPECT_EQ(s[4].body[0].kind, CommandKind::Hold);
}

TEST(HoldCommand, BadArgumentsAreErrorsOfTheirLine) {
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"hold soon", "hold needs a duration"}, {"hold -1s", "hold needs a duration"},
        {"hold 25h", "from 0 to 24h"},          {"hold 1 2", "usage: hold [D]"},
        {"release now", "usage: release"},      {"repeat 100000 hold 1s", "24h of waiting"},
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

}  // namespace
