// The scene context: found by type once the scene has loaded, checked then, and
// gone with its controller.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "game/GameRegistry.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/core/ShakeControler.h"
#include "game/events/MiniGameManager.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace {

// Loads small JSON scenes through the real loader and checks the context that GameScene then
// offers through its static get and current. The component types have to be registered before a
// load, since the scenes name them as text. The context is shared by the whole program rather than
// owned by a runtime, so the tests also check that a failed load leaves none behind and that it
// goes when the main script's object is destroyed.
class GameSceneTest : public ::testing::Test {
protected:
    // Declared before the runtime because members are built in this order and the runtime's
    // constructor is given the clock.
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};

    void SetUp() override {
        eng::registerEngineComponents();
        game::registerGameComponents();
    }
    // Errors of the loader are not caught here, so a scene that lacks a piece ends the calling
    // test with a failure.
    void load(const char* json) { eng::SceneLoader(rt.resources()).loadScene(rt.scene(), eng::Json::parse(json)); }
};

// The managers sit on an inactive object: the lookup sees them all the same.
constexpr const char* kScene = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "MainScript"}, {"type": "DatabaseScript"}]},
  {"name": "UI", "components": [{"type": "UIManager"}]},
  {"name": "Managers", "active": false, "components": [{"type": "MiniGameManager"}, {"type": "MissionManager"},
    {"type": "SoundEffectsHelper"}, {"type": "LEManager"}]},
  {"name": "ShakeControl", "components": [{"type": "ShakeControler"}]}]})";

TEST_F(GameSceneTest, TheFirstAwakeFindsEveryPieceByType) {
    load(kScene);
    eng::Scene& s = rt.scene();
    // get is used without a null check: it returns a reference, and throws when there is no
    // context.
    game::GameScene& scene = game::GameScene::get();
    // Addresses are compared, so the context must refer to the very component in the scene, not to
    // an equal one or a copy.
    EXPECT_EQ(&scene.hub, s.find("GameManager")->getComponent<game::MainScript>());
    EXPECT_EQ(&scene.db, s.find("GameManager")->getComponent<game::DatabaseScript>());
    EXPECT_EQ(&scene.ui, s.find("UI")->getComponent<game::UIManager>());
    eng::GameObject* managers = s.find("Managers");
    EXPECT_EQ(&scene.miniGames, managers->getComponent<game::MiniGameManager>());
    EXPECT_EQ(&scene.missions, managers->getComponent<game::MissionManager>());
    EXPECT_EQ(&scene.sounds, managers->getComponent<game::SoundEffectsHelper>());
    EXPECT_EQ(&scene.texts, managers->getComponent<game::LEManager>());
    EXPECT_EQ(&scene.shake, s.find("ShakeControl")->getComponent<game::ShakeControler>());
}

TEST_F(GameSceneTest, MissingPiecesStopTheLoadWithOneErrorNamingThem) {
    struct Case {
        const char* scene;
        const char* error;
    };
    // Names are listed in a fixed order, whatever the order in the scene. The first scene has only
    // MainScript, so one error must carry all seven others instead of stopping at the first. The
    // second lacks MainScript itself, which shows that the check does not depend on that component
    // being there to run it.
    const Case cases[] = {
        {R"({"objects": [{"name": "GameManager", "components": [{"type": "MainScript"}]}]})",
         "the main scene has no DatabaseScript, UIManager, MiniGameManager, MissionManager, SoundEffectsHelper, "
         "LEManager, ShakeControler"},
        {R"({"objects": [{"name": "GameManager", "components": [{"type": "DatabaseScript"}]},
            {"name": "UI", "components": [{"type": "UIManager"}]},
            {"name": "Managers", "components": [{"type": "MiniGameManager"}, {"type": "MissionManager"},
              {"type": "SoundEffectsHelper"}, {"type": "LEManager"}]},
            {"name": "ShakeControl", "components": [{"type": "ShakeControler"}]}]})",
         "the main scene has no MainScript"},
        {R"({"objects": [{"name": "GameManager", "components": [{"type": "MainScript"}, {"type": "DatabaseScript"}]},
            {"name": "UI", "components": [{"type": "UIManager"}]},
            {"name": "Managers", "components": [{"type": "MiniGameManager"}, {"type": "MissionManager"},
              {"type": "LEManager"}]},
            {"name": "ShakeControl", "components": [{"type": "ShakeControler"}]}]})",
         "the main scene has no SoundEffectsHelper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A runtime of its own for each case, so that pieces created before an earlier load failed
        // cannot fill the gaps of the next scene.
        eng::Runtime run{clock, nullptr, 1};
        try {
            eng::SceneLoader(run.resources()).loadScene(run.scene(), eng::Json::parse(c.scene));
            // Reached only if nothing was thrown; without it a load that wrongly succeeds would
            // skip the comparison of the message.
            ADD_FAILURE() << "the load went through";
        } catch (const std::runtime_error& e) {
            // The whole text is compared, so a piece named too many fails as surely as one left
            // out.
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        // Checked inside the loop because a context left by one case would refer to objects of a
        // runtime that ends with this pass.
        EXPECT_EQ(game::GameScene::current(), nullptr);
    }
}

TEST_F(GameSceneTest, TheContextEndsWithItsController) {
    load(kScene);
    ASSERT_NE(game::GameScene::current(), nullptr);
    // A second controller, made outside the scene. close takes the caller as its argument and must
    // act only for the one the context belongs to; otherwise a stray instance could end a context
    // still in use.
    game::MainScript other;
    game::GameScene::close(other);  // not its controller: nothing changes
    EXPECT_NE(game::GameScene::current(), nullptr);
    rt.scene().destroy(rt.scene().find("GameManager"));
    // The frame gives the runtime the chance to carry out the destruction before the context is
    // looked up.
    rt.frame(0.1f);
    EXPECT_EQ(game::GameScene::current(), nullptr);
    // The two lookups differ once it is gone: current answers with null, for callers that can do
    // without a scene, and get throws. Its logic_error is a different type from the runtime_error
    // of a scene with missing pieces.
    EXPECT_THROW(game::GameScene::get(), std::logic_error);
}

}  // namespace
