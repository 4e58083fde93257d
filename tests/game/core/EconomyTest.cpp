// Gold and stars, fares, popularity and amount texts.
#include <cstdint>
#include <limits>

#include "CoreFixture.h"
#include "engine/Numeric.h"
#include "game/stage/CharacterScript.h"
#include "game/stage/ClickAndGetMoney.h"

namespace coretest {
namespace {

// Sets balances, upgrade items and audience templates by hand, calls the money methods of the
// database and main scripts, and compares both the values in memory and the texts in the
// preferences. Those two can differ: addGold and addStars store at once, while a like token
// changes only the memory until the next save. The fare methods also leave state behind, the
// audience size and a stored total for each stage, so the order of calls matters in their tests.
class Economy : public CoreFixture {};

// Between an amount and its unit: a no-break space (U+00A0), so wrapping keeps them together.
#define NBSP "\xC2\xA0"

// One amount with its text in both languages. The digits agree and only the unit differs, and "M"
// is not the same unit in both: it marks a thousand million in Indonesian and a million in
// English.
struct AmountCase {
    std::int64_t n;
    const char* id;  // Indonesian units
    const char* en;
};

TEST_F(Economy, FormatNumberWritesUnitsWithOneDecimal) {
    const AmountCase cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {-999, "-999", "-999"},
        {1000, "1" NBSP "rb", "1" NBSP "K"},
        {1250, "1.3" NBSP "rb", "1.3" NBSP "K"},      // 1.25 rounds up
        {1150, "1.2" NBSP "rb", "1.2" NBSP "K"},      // decided on the 15-digit form, not the binary 1.1499...
        {999950, "1000" NBSP "rb", "1000" NBSP "K"},  // rounds up to 1000 in the thousands row
        {-2500, "-2.5" NBSP "rb", "-2.5" NBSP "K"},
        {1500000, "1.5" NBSP "jt", "1.5" NBSP "M"},
        {1000000000, "1" NBSP "M", "1" NBSP "B"},
        {1000000000000, "1" NBSP "T", "1" NBSP "T"},
        {1000000000000000, "1" NBSP "Kd", "1" NBSP "Qa"},
        {1000000000000000000, "1" NBSP "Kt", "1" NBSP "Qi"},
        {std::numeric_limits<std::int64_t>::max(), "9.2" NBSP "Kt", "9.2" NBSP "Qi"},
        {std::numeric_limits<std::int64_t>::min(), "-9.2" NBSP "Kt", "-9.2" NBSP "Qi"},
    };
    for (const auto& c : cases) EXPECT_EQ(db->formatNumber(c.n), c.id) << c.n;
    // The language is looked up on each call: the same object answers in English from here on,
    // with no restart.
    prefs->setInt("LintParLangID", 1);
    for (const auto& c : cases) EXPECT_EQ(db->formatNumber(c.n), c.en) << c.n;
}

// Stage item: value 2 at steps 3 -> 4 per passenger. Route items: steps 2 of
// value 1.5 -> 1 (+ fare 3 of type 0), steps 6 of value 0.5 -> 2 (+ fare 7 of type 1).
class Fares : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        db->arrayGOUpgStage = {item(2, 2.0f, 1, 3), item(2, 50.0f, 0, 5)};
        // Steps are (level - 1) * 5 + sublevel, and for fares the first step adds nothing. So 1.5
        // * (2 - 1) = 1.5 is cut to 1, and level 2, sublevel 1 is step 6, giving 0.5 * 5 = 2.5,
        // cut to 2. The level 0 items are not bought; their large values, like the fare of 90,
        // would stand out in a total that counted them.
        db->arrayGOUpgRoute = {item(3, 1.5f, 1, 2), item(3, 0.5f, 2, 1), item(3, 40.0f, 0, 5)};
        db->arrayGOPenonton = {audienceTemplate(0, 3), audienceTemplate(1, 7), audienceTemplate(2, 90)};
    }
};

TEST_F(Fares, TotalCountsBoughtItemsAndIsStoredPerStage) {
    // The leading 1 is the base fare, and 3 passengers each bring the stage bonus of 4: 1 + 12 + 4
    // + 9 = 26.
    EXPECT_EQ(db->getGoldTotalTarif(), 1 + 3 * 4 + (1 + 3) + (2 + 7));
    EXPECT_EQ(db->penumpangMax, 3);
    EXPECT_EQ(prefs->getInt("LintParTotalTarif0"), 26);
    // A minute brings twelve times the total: 12 * 26 = 312.
    EXPECT_EQ(db->getGoldPerMinute(), 312);

    // Only the key follows the stage here; the same items give the same 26.
    db->stageID = 2;
    db->getGoldTotalTarif();
    EXPECT_EQ(prefs->getInt("LintParTotalTarif2"), 26);
}

TEST_F(Fares, NothingBoughtIsOne) {
    for (auto* u : db->arrayGOUpgStage) u->level = 0;
    for (auto* u : db->arrayGOUpgRoute) u->level = 0;
    EXPECT_EQ(db->getGoldTotalTarif(), 1);
    // The audience never drops to 0 here, which matters because the average fare divides by it.
    EXPECT_EQ(db->penumpangMax, 1);
}

TEST_F(Fares, AverageUsesTheAudienceSizeBeforeRefreshingIt) {
    db->penumpangMax = 1;  // stale: the sum is formed with 1 passenger, then divided by 3
    // 18 / 3 = 6. The next call uses the refreshed size of 3 in the sum too, and 26 / 3 is cut to
    // 8.
    EXPECT_EQ(db->getGoldRata2Penumpang(), (1 + 4 + 4 + 9) / 3);
    EXPECT_EQ(db->penumpangMax, 3);
    EXPECT_EQ(db->getGoldRata2Penumpang(), 26 / 3);
    // Unlike getGoldTotalTarif, the average leaves the stored total alone.
    EXPECT_FALSE(prefs->hasKey("LintParTotalTarif0"));
}

TEST_F(Fares, CombinedTotalPairsStagesZeroAndOne) {
    // Stage 0 adds the total stored for stage 1 and the other way round; stages 2 and 3 stand
    // alone.
    const struct {
        int stage;
        int expected;
    } cases[] = {{0, 26 + 100}, {1, 26 + 50}, {2, 26}, {3, 26}};
    for (const auto& c : cases) {
        // Written again in each pass because getGoldTotalTarif stores under the current stage's
        // key: a 26 left by stage 0 could otherwise stand where stage 1 expects 50.
        prefs->setInt("LintParTotalTarif0", 50);
        prefs->setInt("LintParTotalTarif1", 100);
        db->stageID = c.stage;
        EXPECT_EQ(db->getGoldTotalAllTarif(), c.expected) << "stage " << c.stage;
        EXPECT_EQ(db->getGoldPerMinuteAll(), 12 * c.expected);
    }
    prefs->deleteAll();
    db->stageID = 0;
    EXPECT_EQ(db->getGoldTotalAllTarif(), 26);  // the other stage's key is absent
}

TEST_F(Economy, PopularityIsRoundedHalfToEven) {
    eng::GameObject* performer = rt->scene().createObject("Char");
    ms->mainChar = performer;
    auto* cs = performer->addComponent<game::CharacterScript>();
    // Base plus value times steps, rounded to one decimal. Every step counts here, unlike in the
    // fares: 0.05 * 5 gives 1.25, and level 2, sublevel 3 is 8 steps, giving 1.8. Ties go to the
    // even digit, whereas formatNumber turns 1.25 into 1.3.
    const struct {
        float base, value;
        int level, sublevel;
        float expected;
    } cases[] = {
        {1.0f, 0.05f, 1, 5, 1.2f},  // 1.25 -> 1.2
        {0.5f, 0.05f, 1, 5, 0.8f},  // 0.75 -> 0.8
        {1.0f, 0.1f, 2, 3, 1.8f},   // steps 8
    };
    for (const auto& c : cases) {
        cs->popularitasDefault = c.base;
        db->arrayGOUpgChar = {item(1, c.value, c.level, c.sublevel)};
        db->updateCharacterStats();
        EXPECT_FLOAT_EQ(db->characterBonusMultiplier, c.expected);
        // The default keeps the base without the upgrades.
        EXPECT_FLOAT_EQ(db->characterBonusMultiplierDefault, c.base);
    }
}

TEST_F(Economy, PaymentsSucceedUpToTheExactBalanceAndStoreThePayment) {
    db->gold = 500;
    db->stars = 7;
    // Despite its name the call also pays: on success the price leaves the balance, on refusal the
    // balance stays whole.
    EXPECT_FALSE(db->checkDuitCukup(501));
    EXPECT_EQ(db->gold, 500);
    EXPECT_TRUE(db->checkDuitCukup(500));
    EXPECT_EQ(db->gold, 0);
    EXPECT_EQ(prefs->getString("LintParDataGold"), "0");

    EXPECT_FALSE(db->checkStarsCukup(8));
    EXPECT_EQ(db->stars, 7);
    // The 7 was set only in memory, so its presence here shows that a save has run since.
    EXPECT_EQ(prefs->getString("LintParDataRes"), "7");
    EXPECT_TRUE(db->checkStarsCukup(7));
    EXPECT_EQ(db->stars, 0);
    EXPECT_EQ(prefs->getString("LintParDataRes"), "0");
}

TEST_F(Economy, CreditsStoreAtOnceAndReportGoldAchievementsOncePerRun) {
    // Exactly a million is not enough; the report comes once the balance is above it.
    ms->addGold(1'000'000);
    EXPECT_TRUE(service.reports().empty());
    EXPECT_EQ(prefs->getString("LintParDataGold"), "1000000");

    ms->addGold(1);
    ASSERT_EQ(service.reports().size(), 1u);
    EXPECT_EQ(service.reports()[0].achievementId, platform::achievements::kMillionGold);
    EXPECT_EQ(service.reports()[0].progress, 100);
    ms->addGold(5);
    // This takes the balance to 999,996 and the next credit lifts it over the million again, yet
    // no second report follows.
    ms->addGold(-10);
    ms->addGold(10);
    EXPECT_EQ(service.reports().size(), 1u);

    ms->addGold(2'000'000'000'000);  // past a billion and a trillion at once
    ASSERT_EQ(service.reports().size(), 3u);
    EXPECT_EQ(service.reports()[1].achievementId, platform::achievements::kBillionGold);
    EXPECT_EQ(service.reports()[2].achievementId, platform::achievements::kTrillionGold);

    // The save document is rewritten with the credit and holds gold as the same text as the
    // preference.
    auto doc = nlohmann::json::parse(prefs->getString("LintParSaveDataJson"));
    EXPECT_EQ(doc["LintDG"], prefs->getString("LintParDataGold"));
}

TEST_F(Economy, OnlyCreditsWhileTheDrummerPlaysEnterHisHaul) {
    // Credited before the timer runs, so it stays out of the haul. Of the later amounts 25 - 5 =
    // 20 count, since a negative credit lowers the haul too.
    ms->addGold(40);
    ms->timerActiveTukangKendang = 10;
    ms->addGold(25);
    ms->addGold(-5);
    auto* token = rt->scene().createObject("LikeForMoney")->addComponent<game::ClickAndGetMoney>();
    token->moneyGet = 1000;
    token->getMoney();  // a direct addition: no haul, no save
    EXPECT_EQ(ms->hasilKendangan, 20);
    EXPECT_EQ(db->gold, 1060);
    EXPECT_EQ(prefs->getString("LintParDataGold"), "60");

    // Storing the stars stores the gold as well, which brings the token's 1000 into the
    // preferences: 60 becomes 1060.
    ms->addStars(3);
    EXPECT_EQ(prefs->getString("LintParDataRes"), "3");
    EXPECT_EQ(prefs->getString("LintParDataGold"), "1060");
}

// Credits hold at the ends of the currencies' types: a wrap would turn a fortune into a
// debt (and signed overflow is undefined behaviour).
TEST_F(Economy, CreditsSaturateAtTheEndsOfTheirTypes) {
    constexpr std::int64_t gMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t gMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int32_t sMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t sMin = std::numeric_limits<std::int32_t>::min();
    auto* token = rt->scene().createObject("LikeForMoney")->addComponent<game::ClickAndGetMoney>();
    const struct {
        const char* how;
        std::int64_t start, credit, want;
    } golds[] = {
        {"addGold", gMax - 10, 35, gMax},    {"addGold", gMin + 5, -10, gMin}, {"addGold", gMax, gMin, -1},
        {"like token", gMax - 1, 100, gMax}, {"like token", gMin, -1, gMin},
    };
    for (const auto& c : golds) {
        SCOPED_TRACE(c.how + std::string(" ") + std::to_string(c.start) + " + " + std::to_string(c.credit));
        db->gold = c.start;
        ms->timerActiveTukangKendang = 10;
        // One below the top, so a positive credit has to saturate the haul as well. Setting it
        // again for each case keeps the cases independent.
        ms->hasilKendangan = gMax - 1;
        // Compared as strings because == on two char pointers would compare addresses.
        if (std::string(c.how) == "addGold") ms->addGold(c.credit);
        else {
            token->moneyGet = c.credit;
            token->getMoney();
        }
        EXPECT_EQ(db->gold, c.want);
        if (std::string(c.how) == "addGold") {
            EXPECT_EQ(prefs->getString("LintParDataGold"), eng::num::formatInt(c.want));
            // The sum is formed only for negative credits; with a credit of 35 the expectation
            // itself would overflow.
            EXPECT_EQ(ms->hasilKendangan, c.credit > 0 ? gMax : gMax - 1 + c.credit);
        }
    }
    const struct {
        std::int32_t start, credit, want;
    } starsCases[] = {{sMax - 1, 5, sMax}, {sMin + 1, -5, sMin}, {sMax, sMin, -1}};
    for (const auto& c : starsCases) {
        db->stars = c.start;
        ms->addStars(c.credit);
        EXPECT_EQ(db->stars, c.want) << c.start << " + " << c.credit;
    }

    // A balance deep below zero cannot pay, and its shortfall does not overflow either.
    db->gold = gMin + 3;
    EXPECT_FALSE(db->checkDuitCukup(100));
    EXPECT_EQ(db->gold, gMin + 3);
}

}  // namespace
}  // namespace coretest
