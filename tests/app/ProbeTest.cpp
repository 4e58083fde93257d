// Named state values for scripts: replacement, owned removal, unknown names.
#include <gtest/gtest.h>

#include "engine/Probe.h"

namespace {

// Registers named getters and checks which of them are left after removals by name, by owner and
// without an owner. An owner is just an address, so plain local ints serve. Adding a name again
// replaces its getter and its owner, and that decides whose later removal counts.
TEST(Probes, OwnerRemovesOnlyItsOwnGetter) {
    eng::Probes p;
    int oldOwner = 0, newOwner = 0;
    int value = 3;
    p.add("taps", &oldOwner, [&] { return std::to_string(value); });
    EXPECT_EQ(p.value("taps"), "3");
    value = 4;
    EXPECT_EQ(p.value("taps"), "4") << "read when asked, not when added";

    p.add("taps", &newOwner, [] { return std::string("new"); });  // a replacement registers first
    // The name now belongs to newOwner, so this call must change nothing; otherwise a late
    // clean-up would take the replacement away.
    p.remove("taps", &oldOwner);                                  // then the old one goes away
    EXPECT_EQ(p.value("taps"), "new");
    p.remove("taps", &newOwner);
    EXPECT_FALSE(p.value("taps").has_value());
    EXPECT_FALSE(p.has("taps"));
}

TEST(Probes, AnOwnerRemovesAllItsGettersAndNoOtherOnes) {
    eng::Probes p;
    int shaker = 0, hud = 0, replacement = 0;
    p.add("shakeCount", &shaker, [] { return std::string("1"); });
    p.add("comboShake", &shaker, [] { return std::string("2"); });
    p.add("gold", &hud, [] { return std::string("3"); });
    // Takes comboShake over from shaker, so removing shaker's getters drops only shakeCount.
    p.add("comboShake", &replacement, [] { return std::string("new"); });
    p.removeOwner(&shaker);
    EXPECT_EQ(p.names(), (std::vector<std::string>{"comboShake", "gold"}));
    EXPECT_EQ(p.value("comboShake"), "new") << "the replacement's getter stays";
    p.removeOwner(nullptr);  // no owner: nothing is removed
    EXPECT_EQ(p.names().size(), 2u);
    p.removeOwner(&hud);
    p.removeOwner(&replacement);
    EXPECT_EQ(p.namesText(), "(none)");
}

// The names go in as time, frame, taps and must come out in alphabetical order, whatever the order
// of registration.
TEST(Probes, NamesAreListedSortedForErrorMessages) {
    eng::Probes p;
    EXPECT_EQ(p.namesText(), "(none)");
    p.add("time", [] { return std::string("0"); });
    p.add("frame", [] { return std::string("0"); });
    p.add("taps", [] { return std::string("0"); });
    EXPECT_EQ(p.namesText(), "frame, taps, time");
    EXPECT_EQ(p.names(), (std::vector<std::string>{"frame", "taps", "time"}));
    p.remove("frame");  // without an owner: whoever registered it
    EXPECT_EQ(p.namesText(), "taps, time");
    EXPECT_FALSE(p.value("gold").has_value());
}

}  // namespace
