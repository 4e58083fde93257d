// Audience members: payment, forced removal, replacement, seating limits, the
// filling rule, look variants, the label's place, like tokens, comment texts
// and dancing in step.
#include "StageFixture.h"

#include <algorithm>
#include <fstream>

#include "engine/Resources.h"
#include "game/ui/TutorialScript.h"

namespace {

using stagetest::StageFixture;
namespace fs = std::filesystem;

// Adds helpers to the shared stage fixture for reading who is seated, in list order, and for
// choosing which seat is free.
class AudienceTest : public StageFixture {
protected:
    std::vector<int> types() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < ms->arrayPenonton.size(); ++i) out.push_back(member(i)->myID);
        return out;
    }
    int freeSeats() const {
        return static_cast<int>(std::count_if(seats.begin(), seats.end(), [](eng::GameObject* s) {
            return !s->getComponent<game::SeatScript>()->isTaken;
        }));
    }
    void takeAllSeatsBut(std::size_t keep) {
        // Sets the flags alone, with nobody on the seats, and also frees the kept seat, so the
        // next member has one place to go.
        for (std::size_t i = 0; i < seats.size(); ++i) seats[i]->getComponent<game::SeatScript>()->isTaken = i != keep;
    }
};

TEST_F(AudienceTest, RidePaysFarePlusFlooredSatisfactionThenOneOfItsKindReplacesIt) {
    ms->addPenonton(0);
    ASSERT_EQ(ms->arrayPenonton.size(), 1u);
    game::PenontonScript* p = member(0);
    p->addKepuasan(7.9f);
    EXPECT_EQ(labelText(p->textUI), "17");
    const std::int64_t before = db->gold;

    advance(4.95f);
    ASSERT_EQ(ms->arrayPenonton.size(), 1u) << "still riding just before five seconds";
    EXPECT_EQ(db->gold, before);
    // The ride ends within this step; look before the member is gone.
    rt->tweens().step(0.1f);
    EXPECT_TRUE(ms->arrayPenonton.empty());
    EXPECT_EQ(p->goldValueDefault, 10);
    EXPECT_EQ(p->kepuasanBonus, 7) << "the second credit is the floor of the satisfaction";
    EXPECT_EQ(db->gold - before, 17);
    EXPECT_EQ(freeSeats(), 4);
    rt->scene().flushDestroyed(0.1f);

    // The two steps bracket the wait: nobody after 0.9 s, a replacement by 2.0 s.
    advance(0.9f);
    EXPECT_TRUE(ms->arrayPenonton.empty()) << "no replacement within the first second";
    advance(1.1f);
    ASSERT_EQ(ms->arrayPenonton.size(), 1u) << "replaced within two seconds";
    EXPECT_EQ(member(0)->myID, 0);
    EXPECT_EQ(ms->arrayPenonton[0]->name(), "Penonton0");
}

TEST_F(AudienceTest, ForcedRemovalPaysTheSameOnceWithoutFlightTokenOrReplacement) {
    eng::GameObject* token = rt->scene().createObject("LikeForMoney", holder);
    // The prefab is set so that tokens could appear; without it the empty token list checked at
    // the end would prove nothing.
    ms->likeForMoneyPrefab = token;
    db->penumpangMax = 3;
    ms->fillAudience();
    ASSERT_EQ(types(), (std::vector<int>{0, 0, 1}));
    for (std::size_t i = 0; i < 3; ++i) member(i)->addKepuasan(7.9f);
    const std::int64_t before = db->gold;

    // Copied so that both passes go over the same members, whatever a removal does to
    // arrayPenonton. The second pass must pay nothing more.
    const std::vector<eng::GameObject*> leaving = ms->arrayPenonton;
    for (eng::GameObject* m : leaving) m->getComponent<game::PenontonScript>()->fungsiSelesaiForceRemove(false);
    for (eng::GameObject* m : leaving) m->getComponent<game::PenontonScript>()->fungsiSelesaiForceRemove(false);
    ms->arrayPenonton.clear();
    // Two members of type 0 pay 10 + 7 each and the one of type 1 pays 20 + 7, together 61; paying
    // twice would make it 122.
    EXPECT_EQ(db->gold - before, 17 + 17 + 27) << "each paid once, fare plus floor of 7.9";

    advance(0.05f);
    EXPECT_EQ(ui->MainUI->childCount(), 1u) << "labels destroyed at once, only the gold counter is left";
    advance(5);
    EXPECT_TRUE(ms->arrayPenonton.empty());
    EXPECT_TRUE(ms->arrayLikeForMoney.empty());
    EXPECT_EQ(freeSeats(), 4);
    EXPECT_EQ(db->gold - before, 61);
}

TEST_F(AudienceTest, RequestsBeyondTheAudienceSizeOrTheSeatsSeatNobody) {
    struct Case {
        int penumpangMax, requests;
        std::size_t seated;
    };
    // The first case stops at the audience size of 2, the second at the four seats although six
    // members are allowed.
    for (Case c : {Case{2, 5, 2}, Case{6, 8, 4}}) {
        SCOPED_TRACE(c.penumpangMax);
        db->penumpangMax = c.penumpangMax;
        for (int i = 0; i < c.requests; ++i) ms->addPenonton(0);
        EXPECT_EQ(ms->arrayPenonton.size(), c.seated);
        // Goes over a copy because removal with true takes members out of arrayPenonton, which
        // would upset a loop running over the list itself.
        for (eng::GameObject* m : std::vector<eng::GameObject*>(ms->arrayPenonton))
            m->getComponent<game::PenontonScript>()->fungsiSelesaiForceRemove(true);
        EXPECT_TRUE(ms->arrayPenonton.empty());
        advance(0.05f);
    }
    // With the audience empty and four members allowed, the inactive object is the one reason left
    // to refuse the request.
    db->penumpangMax = 4;
    ms->gameObject()->setActive(false);
    ms->addPenonton(0);
    EXPECT_TRUE(ms->arrayPenonton.empty()) << "nothing is seated while the controller is inactive";
}

TEST_F(AudienceTest, FillingRuleSeatsTwoOfTypeZeroThenOneOfEachUnlockedType) {
    struct Case {
        int penumpangMax;
        std::vector<int> types;
    };
    // Each case starts from an empty audience: a size of 2 is used up by type 0, and 4 leaves room
    // for types 1 and 2.
    for (const Case& c : {Case{1, {0}}, Case{2, {0, 0}}, Case{4, {0, 0, 1, 2}}}) {
        SCOPED_TRACE(c.penumpangMax);
        db->penumpangMax = c.penumpangMax;
        ms->fillAudience();
        EXPECT_EQ(types(), c.types);
        for (eng::GameObject* m : std::vector<eng::GameObject*>(ms->arrayPenonton))
            m->getComponent<game::PenontonScript>()->fungsiSelesaiForceRemove(true);
        advance(0.05f);
    }
}

TEST_F(AudienceTest, LookVariantWidensWithTheRouteLevelAndStaysInRange) {
    db->arrayGOPenonton = {audienceTemplate("Penonton0", 0, 10, 3)};
    game::UpgradeGOManager* route = routeItem(0);
    db->arrayGOUpgRoute = {route};
    struct Case {
        int level, highest;
    };
    // Levels 0 and 1 allow body0 alone, level 2 adds body1, and level 10 goes no further than
    // body2.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{10, 2}}) {
        SCOPED_TRACE(c.level);
        route->level = c.level;
        int seen = -1;
        // The look varies from draw to draw, hence the 40 tries: if three looks were equally
        // likely, missing one of them throughout would have a chance of about 1 in 10 million.
        for (int draw = 0; draw < 40; ++draw) {
            ms->addPenonton(0);
            ASSERT_EQ(ms->arrayPenonton.size(), 1u);
            const std::string tex = member(0)->myBody->material.mainTexture;
            // rfind() from position 0 tests for the prefix. The check is fatal because the number
            // after "body" is parsed next, and std::stoi throws on text without digits.
            ASSERT_EQ(tex.rfind("body", 0), 0u) << "a variant is always applied: " << tex;
            const int v = std::stoi(tex.substr(4));
            EXPECT_LE(v, c.highest);
            seen = std::max(seen, v);
            member(0)->fungsiSelesaiForceRemove(true);
            advance(0.05f);
        }
        EXPECT_EQ(seen, c.highest) << "the widest variant allowed comes up";
    }
}

TEST_F(AudienceTest, LabelMovesSidewaysOnlyOnTheBus) {
    struct Case {
        int stageID;
        std::size_t seat;
        float labelX;
    };
    // Seat 0 is at x -2, z -1; seat 1 at x 2, z -2 (both at y 0.5).
    for (Case c : {Case{0, 0, -0.5f}, Case{0, 1, 1.2f}, Case{1, 0, -2.0f}, Case{1, 1, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stageID << " seat " << c.seat);
        db->stageID = c.stageID;
        // One free seat fixes the member's place. On stage 0 the label moves inwards, from x -2 to
        // -0.5 and from 2 to 1.2; on stage 1 it keeps the seat's x.
        takeAllSeatsBut(c.seat);
        ms->addPenonton(0);
        ASSERT_EQ(ms->arrayPenonton.size(), 1u);
        game::PenontonScript* p = member(0);
        ASSERT_EQ(p->currentSeat, seats[c.seat]);
        p->updateGoldGetUI();
        const eng::Vec3 at = p->textUI->position();
        const float z = seats[c.seat]->position().z;
        EXPECT_NEAR(at.x, c.labelX, 1e-4f);
        // Seat 0 at z -1 gives 0.5 - 0.1 + 2.5 = 2.9, and seat 1 at z -2 gives 2.8.
        EXPECT_NEAR(at.y, 0.5f + z / 10.0f + 2.5f, 1e-4f);
        EXPECT_NEAR(at.z, z + 0.5f, 1e-4f);
        p->fungsiSelesaiForceRemove(true);
        advance(0.05f);
    }
}

TEST_F(AudienceTest, AtMostTenLikeTokensLandNearThePerformerAndNoneInTheTutorial) {
    eng::GameObject* token = rt->scene().createObject("LikeForMoney", holder);
    token->addComponent<eng::MeshRenderer>()->sortingLayer = "Foreground";
    ms->likeForMoneyPrefab = token;
    ms->mainChar = rt->scene().createObject("Performer");
    ms->mainChar->setPosition({1, 1, -3});
    ms->addPenonton(0);
    game::PenontonScript* p = member(0);

    for (int i = 0; i < 12; ++i) p->showLikeForMoney();
    ASSERT_EQ(ms->arrayLikeForMoney.size(), 10u);
    // By now the flights are over. The bounds below follow from the performer at (1, 1, -3): x
    // within 1.5 of 1, y the same, and z between 3.2 and 1.2 less than -3.
    advance(1.05f);
    for (eng::GameObject* t : ms->arrayLikeForMoney) {
        EXPECT_EQ(t->getComponent<eng::MeshRenderer>()->sortingLayer, "Default");
        const eng::Vec3 at = t->position();
        EXPECT_GE(at.x, -0.5f - 1e-4f);
        EXPECT_LE(at.x, 2.5f + 1e-4f);
        EXPECT_NEAR(at.y, 1.0f, 1e-4f);
        EXPECT_GE(at.z, -6.2f - 1e-4f);
        EXPECT_LE(at.z, -4.2f + 1e-4f);
    }

    // Removing the ten tokens rules out the limit as a reason, so the refusal that follows comes
    // from the tutorial.
    for (eng::GameObject* t : ms->arrayLikeForMoney) rt->scene().destroy(t);
    ms->arrayLikeForMoney.clear();
    ms->tutorialScript = rt->scene().createObject("Tutorial")->addComponent<game::TutorialScript>();
    p->showLikeForMoney();
    EXPECT_TRUE(ms->arrayLikeForMoney.empty());
}

TEST_F(AudienceTest, CommentTextsSplitAtLineFeedsOnlyInTheChosenLanguage) {
    fs::create_directories(dir / "assets/Texts");
    std::ofstream(dir / "assets/Texts/komentarEN.txt", std::ios::binary) << "x\ny";
    ms->arrayKomentarEN = "Texts/komentarEN";
    struct Case {
        int language;
        bool downloaded;
        std::vector<std::string> comments;
    };
    // A carriage return, an empty line and the empty piece after the last feed are all kept.
    // English takes its downloaded text if there is one and the file otherwise; language 2 leaves
    // the list empty, without the old entry.
    const std::vector<Case> cases = {
        {0, true, {"a", "b\r", "", "c", ""}},
        {1, false, {"x", "y"}},
        {1, true, {"en"}},
        {2, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Removes the texts an earlier case stored; the second case relies on finding no download.
        prefs->deleteAll();
        prefs->setInt("LintParLangID", c.language);
        if (c.downloaded) {
            prefs->setString("LintParArrKomID", "a\nb\r\n\nc\n");
            prefs->setString("LintParArrKomEN", "en");
        }
        ms->arrayKomentarPenonton = {"old"};
        ms->updateArrayKomentarPenonton();
        EXPECT_EQ(ms->arrayKomentarPenonton, c.comments);
    }
}

TEST_F(AudienceTest, MembersOfOneKindDanceInStepAndAnimationsFollowTheSwitch) {
    db->penumpangMax = 3;
    auto animatorOf = [](eng::GameObject* m) { return m->getComponentInChildren<eng::Animator>(true); };
    ms->addPenonton(0);
    // Set by hand, so that a later member of the same kind found in this state must have taken it
    // over from the first.
    animatorOf(ms->arrayPenonton[0])->play("DanceB");
    advance(0.5f);
    ms->addPenonton(0);
    ms->addPenonton(1);
    ASSERT_EQ(ms->arrayPenonton.size(), 3u);
    EXPECT_EQ(animatorOf(ms->arrayPenonton[1])->currentStateName(), "DanceB");
    EXPECT_EQ(animatorOf(ms->arrayPenonton[2])->currentStateName(), "Idle") << "another kind keeps its own";

    ms->toggleAllPenontonAnimation();
    EXPECT_FALSE(ms->penontonAnimations);
    for (eng::GameObject* m : ms->arrayPenonton) EXPECT_FALSE(animatorOf(m)->enabled());
    // The audience is at its limit of three, so one has to leave before a newcomer can be seated.
    member(2)->fungsiSelesaiForceRemove(true);
    advance(0.05f);
    ms->addPenonton(2);
    EXPECT_FALSE(animatorOf(ms->arrayPenonton.back())->enabled()) << "a newcomer stands still too";
    ms->toggleAllPenontonAnimation();
    for (eng::GameObject* m : ms->arrayPenonton) EXPECT_TRUE(animatorOf(m)->enabled());
}

}  // namespace
