// Ray casts against box colliders of the running scene.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace {

using eng::GameObject;
using eng::Physics;
using eng::Ray;
using eng::Vec3;

// Gives each test its own running scene and helpers to fill and query it. The clock is declared
// before the runtime because the runtime is built from it.
class PhysicsRaycastTest : public ::testing::Test {
protected:
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    const int clickable = Physics::layerMaskOf("Clickable Objects");

    // The default layer 8 has to be the one named "Clickable Objects", or the clickable mask would
    // miss these boxes. An untouched collider is a unit cube, so its faces lie 0.5 from pos.
    eng::BoxCollider* box(const char* name, Vec3 pos, int layer = 8) {
        GameObject* o = rt.scene().createObject(name);
        o->setPosition(pos);
        o->setLayer(layer);
        return o->addComponent<eng::BoxCollider>();
    }
    // A miss becomes "none", so one string comparison covers both outcomes.
    const char* hitName(const Ray& r, float maxDistance, int mask) {
        auto h = Physics::raycast(r, maxDistance, mask);
        return h ? h->gameObject()->name().c_str() : "none";
    }
};

// Starts at z = -10, so a unit box centred at z is met after z + 9.5.
const Ray kForward{{0, 0, -10}, {0, 0, 1}};

TEST_F(PhysicsRaycastTest, HitsTheNearestBoxWithPointAndDistance) {
    box("Far", {0, 0, 5});
    box("Near", {0, 0, 2});
    box("Aside", {3, 0, 0});
    // "Far" was created first, so creation order can't explain the result. The near face of "Near"
    // is at z = 1.5, hence 11.5, and its normal points back at the ray.
    auto h = Physics::raycast(kForward, 100, clickable);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->gameObject()->name(), "Near");
    EXPECT_NEAR(h->distance, 11.5f, 1e-4f);
    EXPECT_NEAR(h->point.z, 1.5f, 1e-4f);
    EXPECT_NEAR(h->normal.z, -1, 1e-4f);
    EXPECT_EQ(Physics::raycastAll(rt.scene(), kForward, 100, clickable).size(), 2u);
}

TEST_F(PhysicsRaycastTest, FiltersByLayerEnabledActiveAndDistance) {
    auto* near = box("Near", {0, 0, 2});
    box("Far", {0, 0, 5});
    box("Stage", {0, 0, 0}, 10);
    EXPECT_STREQ(hitName(kForward, 100, clickable), "Near");
    EXPECT_STREQ(hitName(kForward, 100, Physics::layerMaskOf("Stage")), "Stage");
    // "Stage" is nearest at 9.5, so only the layer mask kept it out of the first query.
    EXPECT_STREQ(hitName(kForward, 100, Physics::kAllLayers), "Stage");
    EXPECT_STREQ(hitName(kForward, 11.0f, clickable), "none");  // the near face is 11.5 away
    near->setEnabled(false);
    EXPECT_STREQ(hitName(kForward, 100, clickable), "Far");
    near->setEnabled(true);
    GameObject* holder = rt.scene().createObject("Holder");
    near->gameObject()->setParent(holder, true);
    holder->setActive(false);  // inactive through its parent
    EXPECT_STREQ(hitName(kForward, 100, clickable), "Far");
    // An unknown name gives an empty mask, which selects no layer.
    EXPECT_EQ(Physics::layerMaskOf("No Such Layer"), 0);
}

TEST_F(PhysicsRaycastTest, OrientedAndScaledBoxes) {
    // A long thin box turned 90 degrees about y lies along z; scaled it reaches x = 0.
    auto* b = box("Plank", {0, 0, 0});
    b->size = {4, 0.2f, 0.2f};
    b->center = {0.5f, 0, 0};
    GameObject* o = b->gameObject();
    const Ray down{{0, 5, 0}, {0, -1, 0}};
    const Ray downAside{{0, 5, -2.2f}, {0, -1, 0}};
    EXPECT_TRUE(Physics::raycast(down, 100, clickable));
    EXPECT_FALSE(Physics::raycast(downAside, 100, clickable));
    o->setLocalEuler({0, 90, 0});  // +x turns to -z
    auto h = Physics::raycast(downAside, 100, clickable);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->distance, 4.9f, 1e-4f);
    o->setLocalScale({1, 10, 1});  // a taller box: the top face moves up to y = 1
    h = Physics::raycast(downAside, 100, clickable);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->distance, 4.0f, 1e-4f);
    EXPECT_NEAR(h->normal.y, 1, 1e-4f);
    o->setLocalScale({1, 0, 1});  // squashed flat: nothing to hit
    EXPECT_FALSE(Physics::raycast(downAside, 100, clickable));
}

TEST_F(PhysicsRaycastTest, RayFromInsideABoxAndFromTheCamera) {
    box("Around", {0, 0, -10});
    box("Target", {0, 0, 4});
    EXPECT_STREQ(hitName(kForward, 100, clickable), "Target");  // starts inside "Around"
    GameObject* cam = rt.scene().createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->setPosition({0, 0, -20});
    auto* c = cam->addComponent<eng::Camera>();
    // From z = -20 the camera is outside "Around", so the box that hid nothing from kForward is
    // now the first hit.
    EXPECT_STREQ(hitName(c->screenPointToRay({640, 360}), 100, clickable), "Around");
    EXPECT_STREQ(hitName(c->screenPointToRay({0, 0}), 100, clickable), "none");
}

}  // namespace
