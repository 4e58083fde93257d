// Animator parameters, transitions and play().
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/anim/Animator.h"

namespace {

using eng::Animator;
using eng::Json;

// The audience's machine: bools "Dancing"/"Idle"; the driver's trigger "Wave".
const char* kMachine = R"({"type": "Animator",
  "parameters": [{"name": "Dancing", "type": "bool"}, {"name": "Idle", "type": "bool", "default": true},
                 {"name": "Wave", "type": "trigger"}, {"name": "Move", "type": "int", "default": -1}],
  "states": [{"name": "Idle", "length": 2}, {"name": "Dance", "length": 1},
             {"name": "Dance2", "length": 1}, {"name": "Waving", "length": 0.5, "loop": false}],
  "transitions": [
    {"from": "Any", "to": "Waving", "conditions": [["Wave"]]},
    {"from": "Waving", "to": "Idle"},
    {"from": "Idle", "to": "Dance", "conditions": [["Dancing", "==", true], ["Move", "<", 1]]},
    {"from": "Idle", "to": "Dance2", "conditions": [["Dancing", true], ["Move", ">=", 1]]},
    {"from": "Dance", "to": "Idle", "conditions": [["Idle"]]},
    {"from": "Dance2", "to": "Idle", "conditions": [{"param": "Idle", "op": "if"}]}]})";

// Fixture whose scene holds one object with an animator built from kMachine. SetUp already runs
// one 0.1 s frame, so state times in the tests count from 0.1 s and not from zero.
class AnimatorTest : public ::testing::Test {
protected:
    // Declared before rt because members are constructed in declaration order and rt is built from
    // the clock.
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    // Borrowed from the object in rt's scene and looked up again for each test; the tests never
    // delete it.
    Animator* anim = nullptr;

    void SetUp() override {
        // Has to come before loadScene, since the scene names its component only by the type
        // string "Animator".
        eng::registerEngineComponents();
        Json scene = {{"objects", {{{"name", "Penonton"}, {"components", {Json::parse(kMachine)}}}}}};
        eng::SceneLoader(rt.resources()).loadScene(rt.scene(), scene);
        anim = rt.scene().find("Penonton")->getComponent<Animator>();
        rt.frame(0.1f);
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(anim->currentClipName(), "Idle");
    EXPECT_TRUE(anim->getBool("Idle"));
    EXPECT_EQ(anim->getInteger("Move"), -1);
    EXPECT_TRUE(anim->hasParameter("Wave"));
    EXPECT_FALSE(anim->hasParameter("Jump"));
    // Four frames plus the one in SetUp make 0.5 s, and 0.5 / 2 gives 0.25.
    frames(4);
    EXPECT_NEAR(anim->normalizedTime(), 0.25f, 1e-4f);  // 0.5 s of a 2 s state
}

TEST_F(AnimatorTest, BoolAndIntConditionsPickTheTransition) {
    // Clearing Idle first matters: Dance2 -> Idle asks for nothing else, so with Idle still true
    // the way back would be open as soon as Dance2 is entered.
    anim->setBool("Idle", false);
    // 2 fails "Move < 1" and passes "Move >= 1", so of the two transitions that need Dancing the
    // one to Dance2 is taken.
    anim->setInteger("Move", 2);
    anim->setBool("Dancing", true);
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Dance2");
    // Dancing goes down together with Idle going up; Move is still 2, so otherwise Idle would lead
    // straight back to Dance2.
    anim->setBool("Dancing", false);
    anim->setBool("Idle", true);
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->setInteger("Move", 0);
    anim->setBool("Idle", false);
    anim->setBool("Dancing", true);
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Dance");
    frames(10);  // conditions that still hold do not re-enter the state
    EXPECT_EQ(anim->currentStateName(), "Dance");
    EXPECT_GT(anim->normalizedTime(), 1.0f);  // a looping state keeps counting
}

TEST_F(AnimatorTest, TriggersFireOnceFromAnyStateAndExitTimeReturns) {
    anim->setTrigger("Wave");
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Waving");
    EXPECT_FALSE(anim->isTriggerSet("Wave"));  // consumed
    // Waving -> Idle has no conditions, so the state's 0.5 s length decides: four frames after
    // entry 0.4 s have passed, and two more make 0.6 s.
    frames(4);                                 // not at its end yet
    EXPECT_EQ(anim->currentStateName(), "Waving");
    frames(2);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // A trigger reset before the frame never fires.
    anim->setTrigger("Wave");
    anim->resetTrigger("Wave");
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTime) {
    // The arguments are state, layer and normalized time. No frame runs before the checks, so the
    // jump has to take effect inside play() itself.
    anim->play("Dance2", 0, 0.5f);
    EXPECT_EQ(anim->currentStateName(), "Dance2");
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
    // Matching another figure's clip, as figures of one kind do to dance in step.
    Animator* other = rt.scene().createObject("Other")->addComponent<Animator>();
    eng::SceneLoader loader(rt.resources());
    // This animator was added in code and not by loadScene, so its machine is loaded by hand.
    other->load(Json::parse(kMachine), loader);
    other->play("Dance", 0, 0.7f);
    // The states name no clip, and currentClipName() then gives the state's own name, which is why
    // it can be passed on as a state. The other figure's 0.7 is not carried over; the time comes
    // from the last argument.
    anim->play(other->currentClipName(), 0, 0);
    EXPECT_EQ(anim->currentStateName(), "Dance");
    EXPECT_EQ(anim->normalizedTime(), 0.0f);
    // An unknown state name leaves the current state as it was.
    anim->play("NoSuchState");
    EXPECT_EQ(anim->currentStateName(), "Dance");
    anim->play("Dance", 3);  // no such layer: ignored
    EXPECT_EQ(anim->currentStateName(), "Dance");
}

TEST_F(AnimatorTest, UnknownParametersAndBrokenDataAreHarmless) {
    // Setting a parameter the machine lacks does not create it, so reading it afterwards still
    // gives false.
    anim->setBool("Jump", true);
    anim->setTrigger("Jump");
    EXPECT_FALSE(anim->getBool("Jump"));
    // The driver sets "Idle" as a trigger, the audience as a bool: either works.
    anim->setBool("Idle", false);
    // The bool is false at this point, so the true read next can only come from setTrigger.
    anim->setTrigger("Idle");
    EXPECT_TRUE(anim->getBool("Idle"));

    Json broken = Json::parse(R"({"parameters": [{"name": "A", "type": "bool"}],
        "states": [{"name": "S"}], "transitions": [{"from": "S", "to": "Missing"}]})");
    Animator fresh;
    eng::SceneLoader loader(rt.resources());
    fresh.load(broken, loader);
    // One transition to a state that does not exist rejects the whole machine, even though state
    // "S" is well formed: no layer remains and the state name is empty.
    EXPECT_EQ(fresh.layerCount(), 0);
    EXPECT_EQ(fresh.currentStateName(), "");
    // There is nothing to assert here; stepping an animator without layers just has to return.
    fresh.step(0.1f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsState) {
    anim->setEnabled(false);
    // A trigger set while disabled is neither acted on nor lost: it waits through three frames and
    // fires in the first one after enabling.
    anim->setTrigger("Wave");
    frames(3);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->setEnabled(true);
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Waving");
}

}  // namespace
