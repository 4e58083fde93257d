// The stage switch, the stage's fever look, the like token's payment, the
// performer's voice and dance states, and the figures' poses.
#include "StageFixture.h"

#include <fstream>

#include "engine/Registry.h"
#include "engine/audio/Audio.h"
#include "game/GameRegistry.h"
#include "game/events/MissionManager.h"
#include "game/stage/CharacterScript.h"
#include "game/stage/ClickAndGetMoney.h"
#include "game/stage/FigurePose.h"

namespace {

using stagetest::StageFixture;
namespace fs = std::filesystem;

// Checks parts of the stage one at a time on the fixture's small scene, without running game
// frames. Time moves either through advance(), which drives tweens, delayed calls and destruction,
// or by setting the frame time and calling a component's update() directly; start-up methods are
// called by hand where a test needs them. The tests cover a switch that settles the old audience
// before seating a new one, the colour cycle during fever, a token's single payment and flying
// label, the performer's animator parameters and the moving limbs.
class StageTest : public StageFixture {};

TEST_F(StageTest, SwitchPaysTheAudienceClearsTokensAndSeatsTheNewStage) {
    eng::registerEngineComponents();
    game::registerGameComponents();
    fs::create_directories(dir / "assets/Prefabs/10_GOPenonton_1");
    std::ofstream(dir / "assets/Prefabs/10_GOPenonton_1/a.json")
        << R"({"name": "PenontonKota", "components": [{"type": "PenontonScript", "myID": 0, "goldValueDefault": 5}]})";

    // Copied now because makeStage() replaces the fixture's seats with the new stage's row.
    std::vector<eng::GameObject*> busSeats = seats;
    eng::GameObject* city = makeStage("City", {0.0f, 1.0f});
    auto* cityBus = city->getComponent<game::BusScript>();
    cityBus->posChar = rt->scene().createObject("PosChar", city);
    cityBus->posChar->setPosition({3, 0, -2});
    cityBus->posSupir = rt->scene().createObject("PosSupir", city);
    cityBus->posSupir->setPosition({-4, 0, 1});
    ms->mainStageArray = {stage, city};
    ms->mainChar = rt->scene().createObject("Performer");
    ms->pakSupir = rt->scene().createObject("Driver");
    ms->kucingKeberuntungan = rt->scene().createObject("Cat");
    ms->likeForMoneyPrefab = rt->scene().createObject("LikeForMoney", holder);

    db->penumpangMax = 3;
    ms->fillAudience();
    for (std::size_t i = 0; i < 3; ++i) member(i)->addKepuasan(2.5f);
    member(0)->showLikeForMoney();
    ASSERT_EQ(ms->arrayLikeForMoney.size(), 1u);
    // Held weakly, since the token is destroyed after the switch and a plain pointer could no
    // longer be asked.
    std::weak_ptr<eng::GameObject> token = ms->arrayLikeForMoney[0]->weak();
    const std::int64_t before = db->gold;

    db->stageID = 1;
    ms->refreshCurrentStage();
    // Fares of 10, 10 and 20, each with floor(2.5) = 2 added, give 12 + 12 + 22 = 46.
    EXPECT_EQ(db->gold - before, 12 + 12 + 22) << "every seated member paid fare plus floor of 2.5";
    EXPECT_EQ(prefs->getInt("LintParDataStageID", -1), 1);
    EXPECT_FALSE(stage->activeSelf());
    EXPECT_EQ(ms->mainBus, city);
    EXPECT_EQ(ms->arraySeat, seats);
    EXPECT_TRUE(ms->arrayLikeForMoney.empty());
    for (eng::GameObject* s : busSeats) EXPECT_FALSE(s->getComponent<game::SeatScript>()->isTaken);

    ASSERT_EQ(ms->arrayPenonton.size(), 1u) << "no route items: one member of the new stage";
    EXPECT_EQ(ms->arrayPenonton[0]->name(), "PenontonKota");
    EXPECT_EQ(ms->mainChar->position(), (eng::Vec3{3, 0, -2}));
    EXPECT_EQ(ms->pakSupir->position(), (eng::Vec3{-4, 0, 1}));
    EXPECT_EQ(ms->pakSupir->eulerAngles().y, 180.0f) << "the driver faces the other way off the bus";
    const eng::Vec3 cat = ms->kucingKeberuntungan->position();
    // Compared with the performer's place (3, 0, -2) the cat is 1 lower in x and 1.2 lower in z.
    EXPECT_NEAR(cat.x, 2.0f, 1e-5f);
    EXPECT_NEAR(cat.z, -3.2f, 1e-5f);
    advance(0.05f);
    EXPECT_TRUE(token.expired()) << "tokens are destroyed";
}

TEST_F(StageTest, FeverLookCyclesColoursUntilTheLevelLookReturns) {
    auto* bus = stage->getComponent<game::BusScript>();
    eng::GameObject* lights = rt->scene().createObject("FeverLights", stage);
    auto* floor = rt->scene().createObject("Floor", stage)->addComponent<eng::MeshRenderer>();
    // Set before awake(), as this is the look that has to return after the fever; the alpha of 0.5
    // has to survive the fever colours, which give only red, green and blue.
    floor->material.color = {0.2f, 0.2f, 0.2f, 0.5f};
    bus->feverObjects = {lights};
    bus->feverRenderers = {floor};
    bus->feverColors = {"#ff0000", "#00ff00", "#0000ff"};
    bus->awake();
    EXPECT_FALSE(lights->activeSelf());

    ms->feverMode = true;
    bus->updateTextureFeverMode();
    EXPECT_TRUE(lights->activeSelf());
    EXPECT_EQ(floor->material.color, (eng::Color{1, 0, 0, 0.5f}));
    // Only the bus is updated, by 0.05 s a frame, so the counts below are times: 5 frames are 0.25
    // s and 7 are 0.35 s.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            rt->time().deltaTime = 0.05f;
            bus->update();
        }
    };
    frames(5);
    EXPECT_EQ(floor->material.color.r, 1.0f) << "0.25 s: still the first colour";
    frames(2);
    EXPECT_EQ(floor->material.color, (eng::Color{0, 1, 0, 0.5f}));
    // 0.35 s + 0.6 s = 0.95 s: with a change about every 0.3 s the third one, from blue to red,
    // has just passed.
    frames(12);
    EXPECT_EQ(floor->material.color, (eng::Color{1, 0, 0, 0.5f})) << "back round after three steps";

    ms->feverMode = false;
    // Another 0.6 s would move a running cycle on by two colours, so an unchanged red shows that
    // it stands still.
    frames(12);
    EXPECT_EQ(floor->material.color, (eng::Color{1, 0, 0, 0.5f})) << "the cycle stops with the fever";
    bus->updateTextureLevel();
    EXPECT_FALSE(lights->activeSelf());
    EXPECT_EQ(floor->material.color, (eng::Color{0.2f, 0.2f, 0.2f, 0.5f}));
}

TEST_F(StageTest, TappedLikeTokenPaysOnceAndLeaves) {
    auto* missions = rt->scene().createObject("Missions")->addComponent<game::MissionManager>();
    pieces.missions = missions;
    // Bound again, because SetUp() bound the scene before there was a mission manager.
    bindScene();
    struct Case {
        const char* tag;
        int missionProgress;
    };
    for (Case c : {Case{"LikeMoney", 1}, Case{"Untagged", 0}}) {
        SCOPED_TRACE(c.tag);
        missions->progress.fill(0);
        eng::GameObject* token = rt->scene().createObject("LikeForMoney", ms->gameObject());
        token->setTag(c.tag);
        auto* click = token->addComponent<game::ClickAndGetMoney>();
        EXPECT_GE(click->moneyGet, 5) << "drawn when the token appears";
        // The drawn amount varies, so a fixed 40 takes its place for the exact checks.
        click->moneyGet = 40;
        ms->arrayLikeForMoney = {token};
        const std::int64_t before = db->gold;
        click->clicked();
        // The token still exists here, as no time has passed, and must not pay or count again.
        click->clicked();
        EXPECT_EQ(db->gold - before, 40);
        EXPECT_TRUE(ms->arrayLikeForMoney.empty());
        EXPECT_EQ(missions->progress[7], c.missionProgress);
        ASSERT_NE(click->textUI, nullptr);
        EXPECT_EQ(labelText(click->textUI), "40");
        eng::GameObject* label = click->textUI;
        std::weak_ptr<eng::GameObject> labelAlive = label->weak();
        const float startX = label->position().x;
        std::weak_ptr<eng::GameObject> gone = token->weak();
        advance(0.05f);
        EXPECT_TRUE(gone.expired());
        // advance() takes whole steps, so 0.93 s becomes 19 steps of 0.05 s, 0.95 s.
        advance(0.93f);  // the 1 s flight is all but over
        ASSERT_FALSE(labelAlive.expired());
        const eng::Vec3 at = label->position();
        // The counter stands at x = -6 and the target lies 0.08 left of it. The last 5% of the way
        // is allowed for: from x = 0 that is 0.304 + 0.001.
        EXPECT_NEAR(at.x, -6.08f, 0.05f * std::fabs(startX + 6.08f) + 1e-3f) << "flew to the gold counter";
        advance(0.2f);
        EXPECT_TRUE(labelAlive.expired()) << "the label is gone once it has landed";
    }
}

TEST_F(StageTest, PerformerVoiceSharesOnePositionAndDanceStatesSetTheParameters) {
    fs::create_directories(dir / "assets/Audio");
    eng::GameObject* perf = rt->scene().createObject("Performer");
    auto* anim = rt->scene().createObject("Model", perf)->addComponent<eng::Animator>();
    anim->addParameter("Idle", eng::AnimParamType::Bool);
    anim->addParameter("Dancing", eng::AnimParamType::Int);
    anim->addParameter("DancingHeboh", eng::AnimParamType::Trigger);
    auto* cs = perf->addComponent<game::CharacterScript>();
    // Called by hand as no frames run; it has to find the animator on the child object.
    cs->start();
    ASSERT_EQ(cs->myAnimator, anim);

    struct Case {
        int tapClips, position;
    };
    // Both kinds of call move the same position. Four calls bring it to 4 with six tap clips,
    // while with four tap clips the fourth call wraps it to 0, although there are six shake clips.
    for (Case c : {Case{6, 4}, Case{4, 0}}) {
        cs->mySoundPatternID = 0;
        cs->myShakeSoundPattern = std::vector<std::string>(6, "missing");
        cs->myTapSoundPattern = std::vector<std::string>(static_cast<std::size_t>(c.tapClips), "missing");
        for (int i = 0; i < 3; ++i) cs->playSound(1);
        cs->playSound(0);
        EXPECT_EQ(cs->mySoundPatternID, c.position) << c.tapClips << " tap clips";
    }

    cs->goyanganUnlocked = 3;
    cs->danceStep = 2;
    cs->dancingFunction();
    EXPECT_FALSE(anim->getBool("Idle"));
    EXPECT_EQ(anim->getInteger("Dancing"), 2);
    cs->dancingHebohFunction();
    EXPECT_EQ(anim->getInteger("Dancing"), -1);
    EXPECT_TRUE(anim->isTriggerSet("DancingHeboh"));
    cs->idleFunction();
    EXPECT_TRUE(anim->getBool("Idle"));
    EXPECT_EQ(anim->getInteger("Dancing"), -1);
    // Three unlocked moves allow the steps 0, 1 and 2; fifty draws give a wrong bound a good
    // chance to show.
    for (int i = 0; i < 50; ++i) {
        cs->randomizeDanceMove();
        EXPECT_GE(cs->danceStep, 0);
        EXPECT_LT(cs->danceStep, 3);
    }
}

TEST_F(StageTest, FigurePoseFollowsTheAnimatorAndLeavesTheRootAlone) {
    eng::GameObject* fig = rt->scene().createObject("Figure");
    // Away from the origin, so that a pose that writes to the root would be noticed.
    fig->setPosition({5, 0, 5});
    auto* anim = fig->addComponent<eng::Animator>();
    eng::Animator::Layer layer;
    for (const char* st : {"Idle", "Dancing", "DancingHeboh"}) {
        eng::Animator::State s;
        s.name = st;
        layer.states.push_back(s);
    }
    anim->addLayer(layer);
    eng::GameObject* body = rt->scene().createObject("Body", fig);
    eng::GameObject* arm = rt->scene().createObject("ArmL", body);
    arm->setLocalPosition({0.3f, 0.5f, 0});
    auto* pose = fig->addComponent<game::FigurePose>();
    pose->body = body;
    pose->armL = arm;
    pose->awake();

    struct Case {
        const char* state;
        int mode;
        float minArm;  // the largest arm angle over a beat is at least this
    };
    for (Case c : {Case{"Idle", 0, 1.0f}, Case{"Dancing", 1, 20.0f}, Case{"DancingHeboh", 2, 100.0f}}) {
        SCOPED_TRACE(c.state);
        anim->play(c.state);
        float widest = 0, highest = 0;
        // Twenty updates of 0.05 s cover one second; the largest swing is kept because at a single
        // moment the arm may be passing through zero.
        for (int i = 0; i < 20; ++i) {
            rt->time().deltaTime = 0.05f;
            pose->update();
            const eng::Vec3 e = arm->localEuler();
            widest = std::max({widest, std::fabs(e.x), std::fabs(e.z)});
            highest = std::max(highest, body->localPosition().y);
            EXPECT_EQ(arm->localPosition(), (eng::Vec3{0.3f, 0.5f, 0})) << "limbs turn in place";
        }
        EXPECT_EQ(pose->mode(), c.mode);
        EXPECT_GE(widest, c.minArm);
        EXPECT_LT(highest, 0.5f) << "stays near its rest pose";
        EXPECT_EQ(fig->position(), (eng::Vec3{5, 0, 5})) << "the game places the root, not the pose";
    }
}

}  // namespace
