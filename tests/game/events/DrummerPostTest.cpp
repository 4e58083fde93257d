// Where the drummer plays: at the stage's drummer post, turned towards the
// middle of the bus from either side, and not turned from a post in the middle.
#include "../GameTestBase.h"
#include "engine/physics/BoxCollider.h"
#include "game/stage/BusScript.h"

namespace eventstest {
namespace {

class DrummerPost : public gametest::GameTestBase {
protected:
    eng::GameObject* drummer = nullptr;
    eng::GameObject* post = nullptr;

    void SetUp() override {
        startGame("lp-drummerpost-", 2);
        eng::GameObject* bus = rt->scene().createObject("Bus");
        post = rt->scene().createObject("PosTukangKendang", bus);
        bus->addComponent<game::BusScript>()->posTukangKendang = post;
        drummer = rt->scene().createObject("TukangKendang");
        drummer->addComponent<eng::BoxCollider>();
        ms->mainBus = bus;
        ms->tukangKendang = drummer;
    }
};

TEST_F(DrummerPost, HeWalksToThePostAndTurnsByItsSide) {
    const struct {
        float x;
        eng::Vec3 euler;
    } cases[] = {{1.5f, {0, 35, 0}}, {-1.5f, {0, -35, 0}}, {0.0f, {15, 350, 20}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        ms->timerActiveTukangKendang = 0;
        drummer->setEulerAngles({15, 350, 20});
        post->setPosition({c.x, 0.5f, -0.5f});
        ms->setupTukangKendang(60, false);
        for (int i = 0; i < 30; ++i) rt->frame(1.0f / 60.0f);  // the 0.3 s walk
        EXPECT_NEAR(drummer->position().x, c.x, 1e-4f);
        const eng::Vec3 e = drummer->eulerAngles();
        EXPECT_NEAR(e.y, c.euler.y, 1e-3f);
        EXPECT_NEAR(e.x, c.euler.x, 1e-3f);
        EXPECT_NEAR(e.z, c.euler.z, 1e-3f);
        EXPECT_FALSE(drummer->getComponent<eng::BoxCollider>()->enabled());  // no tap while he plays
    }
}

}  // namespace
}  // namespace eventstest
