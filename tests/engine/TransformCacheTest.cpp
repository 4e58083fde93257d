// Cached world matrices: every way a local transform or a parent link changes
// must reach the cached matrices of the object and of everything below it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace {

using eng::GameObject;
using eng::Mat4;
using eng::Vec3;

// The world matrix computed afresh from the local values, without any cache.
Mat4 chainMatrix(const GameObject* o) {
    Mat4 m = o->localMatrix();
    for (const GameObject* p = o->parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

void expectSameMatrix(const Mat4& got, const Mat4& want, const std::string& what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], 1e-4f) << what << " [" << i << "]";
}

class TransformCacheTest : public ::testing::Test {
protected:
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    GameObject* a = nullptr;  // root
    GameObject* b = nullptr;  // child of a
    GameObject* c = nullptr;  // child of b
    GameObject* other = nullptr;

    void SetUp() override {
        eng::Scene& s = rt.scene();
        a = s.createObject("A");
        b = s.createObject("B", a);
        c = s.createObject("C", b);
        other = s.createObject("Other");
        a->setLocalPosition({1, 2, 3});
        a->setLocalEuler({0, 0, 30});
        b->setLocalPosition({4, 0, 0});
        b->setLocalScale({2, 2, 2});
        c->setLocalPosition({0, 1, 0});
        other->setLocalPosition({-5, 0, 1});
        other->setLocalScale({0.5f, 0.5f, 0.5f});
    }

    void expectFresh(const std::string& what) {
        for (GameObject* o : {a, b, c, other}) {
            expectSameMatrix(o->worldMatrix(), chainMatrix(o), what + " " + o->name());
            Vec3 p = chainMatrix(o).translationPart();
            EXPECT_NEAR(o->position().x, p.x, 1e-4f) << what << " " << o->name();
            EXPECT_NEAR(o->position().y, p.y, 1e-4f) << what << " " << o->name();
        }
    }
};

TEST_F(TransformCacheTest, EveryChangeReachesTheCachedMatricesBelowIt) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"root moved",
         [this] {
             a->setLocalPosition({7, -1, 2});
         }},
        {"root turned",
         [this] {
             a->setLocalEuler({10, 20, 45});
         }},
        {"root scaled",
         [this] {
             a->setLocalScale({3, 1, 2});
         }},
        {"middle placed in the world",
         [this] {
             b->setPosition({9, 9, 0});
         }},
        {"middle turned in the world",
         [this] {
             b->setEulerAngles({0, 0, 90});
         }},
        {"middle moved under another parent keeping its place", [this] { b->setParent(other, true); }},
        {"middle made a root", [this] { b->setParent(nullptr); }},
        {"leaf moved under another parent", [this] { c->setParent(other); }},
        {"new parent moved after the move",
         [this] {
             c->setParent(other);
             (void)c->position();
             other->setLocalPosition({0, 0, 10});
         }},
        {"the same value set again, then a real change",
         [this] {
             a->setLocalScale(a->localScale());
             (void)c->position();
             a->setLocalScale({1, 4, 1});
         }},
    };
    for (const Case& k : cases) {
        SetUp();  // a fresh chain (the runtime keeps the old objects; they do not matter)
        expectFresh(std::string(k.name) + " (before)");  // fills every cache
        k.change();
        expectFresh(k.name);
    }
}

// Placing an object at a world point under a parent that moves every frame uses
// the parent's current inverse, never one kept from before the move.
TEST_F(TransformCacheTest, WorldPlacementFollowsAMovingParent) {
    for (int frame = 0; frame < 5; ++frame) {
        a->setLocalPosition({float(frame), 0, 0});
        b->setLocalScale({1.0f + 0.5f * float(frame), 2, 2});
        const Vec3 target{3, float(frame), 1};
        c->setPosition(target);
        EXPECT_NEAR(c->position().x, target.x, 1e-4f) << frame;
        EXPECT_NEAR(c->position().y, target.y, 1e-4f) << frame;
        EXPECT_NEAR(c->position().z, target.z, 1e-4f) << frame;
    }
}

// The layout writes local positions itself; a parent's new size moves its
// anchored children, and their cached world matrices follow.
TEST_F(TransformCacheTest, LayoutMovesReachTheCachedMatrices) {
    auto* panel = b->addComponent<eng::RectTransform>();
    panel->sizeDelta = {400, 200};
    auto* corner = c->addComponent<eng::RectTransform>();
    corner->anchorMin = corner->anchorMax = {1, 1};
    corner->anchoredPosition = {-10, -10};
    panel->layoutSubtree();
    expectFresh("laid out");
    panel->sizeDelta = {600, 300};
    panel->layoutSubtree();
    EXPECT_NEAR(c->localPosition().x, 290.0f, 1e-4f);
    expectFresh("parent resized");
}

// An object built outside the scene, whose matrix was read there, is placed
// under a moved parent: its world includes the parent from then on.
TEST_F(TransformCacheTest, AdoptedObjectTakesItsNewParentIntoAccount) {
    auto loose = std::make_shared<GameObject>("Loose");
    loose->setLocalPosition({1, 1, 1});
    (void)loose->worldMatrix();
    GameObject* adopted = rt.scene().adopt(loose, a);
    expectSameMatrix(adopted->worldMatrix(), chainMatrix(adopted), "adopted");
    rt.scene().createObject("Inner", adopted)->setLocalPosition({0, 2, 0});
    GameObject* inner = adopted->find("Inner");
    ASSERT_NE(inner, nullptr);
    (void)inner->position();
    a->setLocalEuler({0, 90, 0});
    expectSameMatrix(inner->worldMatrix(), chainMatrix(inner), "inner after the root turned");
}

// The renderer's threads read the world matrices of shapes that share stale
// parents, all at once: each gets the right matrix, and nothing is computed twice
// over another thread's work (ASan sees a lost or freed cache).
TEST_F(TransformCacheTest, WorldMatricesMayBeReadFromSeveralThreadsAtOnce) {
    constexpr int kChildren = 400, kThreads = 4, kRounds = 10;
    std::vector<GameObject*> kids;
    for (int i = 0; i < kChildren; ++i) {
        GameObject* k = rt.scene().createObject("K", i % 2 ? b : c);
        k->setLocalPosition({float(i), 0, 0});
        kids.push_back(k);
    }
    for (int round = 0; round < kRounds; ++round) {
        a->setLocalPosition({float(round), 1, 0});
        std::vector<Mat4> want;
        for (GameObject* k : kids) want.push_back(chainMatrix(k));
        std::vector<int> wrong(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kChildren; ++i) {
                    const int at = (i + t * kChildren / kThreads) % kChildren;
                    const Mat4 got = kids[std::size_t(at)]->worldMatrix();
                    for (int e = 0; e < 16; ++e)
                        if (std::fabs(got.m[e] - want[std::size_t(at)].m[e]) > 1e-3f) ++wrong[std::size_t(t)];
                }
            });
        for (auto& th : threads) th.join();
        for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[std::size_t(t)], 0) << "round " << round << " thread " << t;
    }
}

}  // namespace
