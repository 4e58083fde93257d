// Unit shapes, particle simulation and generated images: the data the
// renderer draws, checked without drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Procedural.h"

namespace {

using eng::MeshShape;
using eng::Vec3;

// Walks the vertices for size, normals and texture coordinates, then the triangles for winding.
// The closed shapes surround the origin, so a face can be judged by where it lies; flat ones have
// no inside and need a given side instead.
TEST(RenderMeshTest, UnitShapesHaveTheirSizeOutwardFacesAndTextureCoordinates) {
    struct Case {
        const char* name;
        MeshShape shape;
        Vec3 extent;      // half size along x, y, z
        bool closed;      // every face points away from the centre
        Vec3 flatNormal;  // for flat shapes: the side they face
    };
    const Case cases[] = {
        {"box", MeshShape::Box, {0.5f, 0.5f, 0.5f}, true, {}},
        {"sphere", MeshShape::Sphere, {0.5f, 0.5f, 0.5f}, true, {}},
        {"cylinder", MeshShape::Cylinder, {0.5f, 0.5f, 0.5f}, true, {}},
        {"cone", MeshShape::Cone, {0.5f, 0.5f, 0.5f}, true, {}},
        {"quad", MeshShape::Quad, {0.5f, 0.5f, 0}, false, {0, 0, -1}},
        {"disc", MeshShape::Disc, {0.5f, 0.5f, 0}, false, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // With 16 segments a rim point has to lie on the axes to pass the size checks: half a step
        // (11.25 degrees) off, a radius of 0.5 would reach only 0.5 * cos(11.25) = 0.490, well
        // outside the 1e-3 allowed.
        const eng::Mesh& m = eng::unitMesh(c.shape, 16);
        // Fatal, because an empty mesh would leave the bounds at their start values and give the
        // loops below nothing to check.
        ASSERT_GT(m.triangleCount(), 0) << c.name;
        // The bounds start inside out, so the first vertex replaces both of them.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : m.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
            EXPECT_NEAR(eng::length(v.normal), 1.0f, 1e-3f) << c.name;
            EXPECT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1) << c.name;
        }
        EXPECT_NEAR(hi.x, c.extent.x, 1e-3f) << c.name;
        EXPECT_NEAR(-lo.y, c.extent.y, 1e-3f) << c.name;
        // Depth is compared as a difference, so the flat shapes, with a half size of 0, must have
        // no thickness.
        EXPECT_NEAR(hi.z - lo.z, 2 * c.extent.z, 1e-3f) << c.name;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                 d = m.vertices[m.indices[i + 2]].position;
            // The cross product of two edges points to the side from which the winding is seen,
            // and its length is twice the triangle's area.
            Vec3 face = eng::cross(b - a, d - a);
            // A triangle without area has no direction, so the sign tests below would mean nothing
            // for it.
            ASSERT_GT(eng::length(face), 1e-7f) << c.name << ": no degenerate triangles";
            // Seen from the origin, which lies inside the closed shapes, the centroid gives the
            // outward direction. A swapped pair of indices turns the face vector round and makes
            // the dot product negative.
            Vec3 centroid = (a + b + d) / 3.0f;
            if (c.closed) EXPECT_GT(eng::dot(face, centroid), 0) << c.name << " triangle " << i / 3;
            else EXPECT_GT(eng::dot(face, c.flatNormal), 0) << c.name << " triangle " << i / 3;
        }
    }
}

// Ties the corners to the image: the upper left one at (-0.5, 0.5) must get (0, 0), the lower
// right one at (0.5, -0.5) must get (1, 1). A mirrored or upside-down picture breaks one of the
// two equations.
TEST(RenderMeshTest, QuadTextureIsUprightSeenFromTheFront) {
    const eng::Mesh& m = eng::unitMesh(MeshShape::Quad, 0);
    for (const auto& v : m.vertices) {
        // Seen from -z, x grows to the right and y upwards; image rows go down.
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
        EXPECT_FLOAT_EQ(v.uv.y, 0.5f - v.position.y);
    }
}

// Loads two objects from text: one with its values spelled out, to see them arrive, and one with a
// wrong shape name, to see the fallback.
TEST(RenderMeshTest, SceneDataReadsShapeMaterialAndSorting) {
    // Comes before loading, since the scene text names its components by type only.
    eng::registerEngineComponents();
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    eng::SceneLoader loader(rt.resources());
    loader.loadScene(rt.scene(), eng::Json::parse(R"({"objects": [
        {"name": "Seat", "components": [{"type": "MeshRenderer", "shape": "Cylinder", "segments": 200,
          "material": {"color": "#ff0000", "mainTexture": "seat", "textureScale": [2, 1], "outline": 0.02},
          "sortingLayer": "Foreground", "sortingOrder": 3}]},
        {"name": "Odd", "components": [{"type": "MeshRenderer", "shape": "Teapot", "unlit": true}]}]})"));
    auto* seat = rt.scene().find("Seat")->getComponent<eng::MeshRenderer>();
    EXPECT_EQ(seat->shape, MeshShape::Cylinder);
    // The 200 segments asked for are cut down to 64.
    EXPECT_EQ(seat->segments, 64);
    // Six hex digits carry no alpha, so the colour must come out opaque.
    EXPECT_EQ(seat->material.color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(seat->material.mainTexture, "seat");
    EXPECT_EQ(seat->material.textureScale, (eng::Vec2{2, 1}));
    EXPECT_FLOAT_EQ(seat->material.outline, 0.02f);
    // The layer is kept by name and turned into a rank for comparison; here only the order of
    // ranks and the rank of Foreground are fixed.
    EXPECT_EQ(eng::sortingLayerRank(seat->sortingLayer), 2);
    EXPECT_EQ(seat->sortingOrder, 3);
    auto* odd = rt.scene().find("Odd")->getComponent<eng::MeshRenderer>();
    EXPECT_EQ(odd->shape, MeshShape::Box) << "an unknown shape draws as a box";
    EXPECT_TRUE(odd->material.unlit);
    EXPECT_LT(eng::sortingLayerRank("Background"), eng::sortingLayerRank("Default"));
    EXPECT_EQ(eng::sortingLayerRank("UILayer"), eng::kUiSortingLayerRank);
}

// One emitter with its randomness off and round numbers, so that particle counts can be worked out
// by hand. Time passes by calling simulate directly, not through frames of the runtime.
class ParticleTest : public ::testing::Test {
protected:
    // Declared before the runtime, which is built from it; members are initialised in the order of
    // their declaration.
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    eng::ParticleSystem* ps = nullptr;

    void SetUp() override {
        eng::GameObject* o = rt.scene().createObject("Vocal");
        // Away from the origin, so that a particle starting at the origin instead of at its object
        // is noticed.
        o->setPosition({1, 2, 3});
        ps = o->addComponent<eng::ParticleSystem>();
        ps->playOnAwake = false;
        ps->randomness = 0;
        ps->lifetime = 1.0f;
        ps->emissionRate = 10;
        ps->maxParticles = 100;
        ps->stop(true);  // it started when it was added
    }
    void run(float seconds, float dt = 0.05f) {
        // Adding up 0.05f leaves rounding errors in t. The margin of 1e-4 keeps them from causing
        // one step too many: 0.5 seconds is ten steps, whether t ends a hair below or above 0.5.
        for (float t = 0; t < seconds - 1e-4f; t += dt) ps->simulate(dt);
    }
};

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLives) {
    EXPECT_FALSE(ps->isPlaying());
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    run(0.5f);
    // Ten steps of 0.05 s at 10 per second are worth half a particle each, so the emitter has to
    // carry fractions from step to step to arrive at 5.
    EXPECT_EQ(ps->particleCount(), 5);
    run(2.0f);
    EXPECT_EQ(ps->particleCount(), 10) << "a steady state: rate times lifetime";
    for (const auto& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
}

// The burst asks for 20 particles at once and the rate for 1000 a second, so both ways of emitting
// run into the limit of 7.
TEST_F(ParticleTest, MaximumCountCapsTheEmitterAndZeroEmitsNothing) {
    ps->emissionRate = 1000;
    ps->maxParticles = 7;
    ps->burst = 20;
    ps->play();
    // Checked before any time has passed: the burst comes out within play itself.
    EXPECT_EQ(ps->particleCount(), 7);
    run(0.5f);
    // The first seven live for a second and are still there after half of one, so there was no
    // room for others.
    EXPECT_EQ(ps->particleCount(), 7);
    ps->stop(true);
    ps->maxParticles = 0;
    ps->play();
    run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, StoppingLetsLiveParticlesFinishAndARunWithoutLoopEnds) {
    ps->play();
    run(0.5f);
    ps->stop();
    // After stop the system no longer counts as playing although particles are still alive, unlike
    // a run that ends by itself, further down.
    EXPECT_FALSE(ps->isPlaying());
    int alive = ps->particleCount();
    EXPECT_GT(alive, 0);
    // The oldest particle is at most 0.5 s old here and 0.8 s afterwards, below its lifetime of 1
    // s, so the count must not change.
    run(0.3f);
    EXPECT_EQ(ps->particleCount(), alive) << "no new ones, old ones still alive";
    // By now 1.3 s have passed since the last particle was emitted, more than a lifetime.
    run(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->looping = false;
    ps->duration = 0.5f;
    ps->play();
    // The run emits for 0.5 s, which gives five particles, and at 0.75 s even the first of them
    // has time left.
    run(0.75f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "until its last particle has died";
    EXPECT_EQ(ps->particleCount(), 5);
    // At 1.75 s the last particle, born at 0.5 s at the latest, is past its end at 1.5 s.
    run(1.0f);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, ParticlesMoveFadeAndStartAtTheObject) {
    ps->direction = {0, 1, 0};
    ps->spreadAngle = 0;
    ps->speed = 2;
    ps->gravity = {0, -1, 0};
    ps->color = {1, 1, 1, 1};
    ps->endColor = {1, 1, 1, 0};
    ps->size = 0.4f;
    ps->endSize = 0.0f;
    // Puts out a single particle while the emitter is stopped, so the steps below move it without
    // adding others from the rate.
    ps->emit(1);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(eng::length(ps->particles()[0].position - Vec3{1, 2, 3}), 0, 1e-4f);
    run(0.5f, 0.25f);
    const eng::Particle& p = ps->particles()[0];
    // The exact height is 2.875. Two steps of 0.25 s land 0.0625 beside it, above or below
    // depending on whether speed or position is updated first, and the tolerance of 0.07 leaves
    // room for either.
    EXPECT_NEAR(p.position.y, 2 + 2 * 0.5f - 0.5f * 1 * 0.25f, 0.07f);  // y0 + v t - g t^2 / 2
    EXPECT_NEAR(p.position.x, 1, 1e-4f);
    // At 0.5 s of a 1 s life, colour and size stand halfway between start and end: alpha from 1 to
    // 0 gives 0.5, size from 0.4 to 0 gives 0.2.
    EXPECT_NEAR(ps->colorOf(p).a, 0.5f, 1e-3f);
    EXPECT_NEAR(ps->sizeOf(p), 0.2f, 1e-3f);
}

TEST_F(ParticleTest, CopiesPlayTheirOwnRandomSequence) {
    ps->randomness = 1;
    ps->spreadAngle = 90;
    // Copied after the settings were made, so both systems agree in everything set here and
    // differing velocities can only come from the random numbers. A copy that went on with the
    // same sequence would emit an identical first particle.
    eng::ParticleSystem copy(*ps);
    ps->emit(1);
    copy.emit(1);
    EXPECT_NE(ps->particles()[0].velocity, copy.particles()[0].velocity);
}

TEST(RenderProceduralTest, GeneratedImagesHaveTheirShapes) {
    using namespace eng::gen;
    const eng::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // Pixels lie row by row from the top, so y counts downwards here.
    auto px = [](const eng::PixelImage& img, int x, int y) { return unpackColor(img.pixels[y * img.width + x]); };

    eng::PixelImage panel = roundedRect(40, 20, 8, red);
    // The centre of the corner's circle is at (8, 8); pixel (0, 0) is more than 10 pixels from it,
    // beyond the radius of 8.
    EXPECT_EQ(px(panel, 0, 0).a, 0) << "outside the rounded corner";
    EXPECT_EQ(px(panel, 20, 10), red);
    EXPECT_EQ(px(panel, 20, 0).a, 1) << "the straight edge is solid";

    // Stripes of 4 pixels: x = 1 is in the first, 5 in the second and 9 in the third, which has
    // the first colour again.
    eng::PixelImage st = stripes(16, 4, red, blue, 4);
    EXPECT_EQ(px(st, 1, 0), red);
    EXPECT_EQ(px(st, 5, 0), blue);
    EXPECT_EQ(px(st, 9, 0), red);

    eng::PixelImage ch = checker(4, 4, red, blue, 2);
    EXPECT_EQ(px(ch, 0, 0), red);
    EXPECT_EQ(px(ch, 2, 0), blue);
    // Cells are 2 pixels wide, so (2, 2) lies one cell across and one down from the corner, and
    // two changes of colour lead back to red.
    EXPECT_EQ(px(ch, 2, 2), red);

    eng::PixelImage g = verticalGradient(2, 3, red, blue);
    EXPECT_EQ(px(g, 0, 0), red);
    // The middle of three rows is an even mix. Eight bits cannot hold 0.5 exactly (127 and 128 of
    // 255 are the nearest), hence the tolerance.
    EXPECT_NEAR(px(g, 0, 1).r, 0.5f, 0.01f);
    EXPECT_EQ(px(g, 0, 2), blue);

    eng::PixelImage dot = softDot(32, red);
    EXPECT_GT(px(dot, 16, 16).a, 0.95f);
    EXPECT_LT(px(dot, 0, 16).a, 0.05f);

    eng::PixelImage s = star(48, 5, 0.4f, blue);
    EXPECT_GT(px(s, 24, 2).a, 0.5f) << "the top spike";
    EXPECT_EQ(px(s, 2, 2).a, 0);
    EXPECT_EQ(px(s, 24, 24), blue);

    eng::PixelImage over = solid(4, 4, red);
    // The version has to rise when pixels change; RenderPictureTest relies on the other half, that
    // it stands still when nothing is drawn.
    auto before = over.version;
    // The 2 by 2 image goes to (1, 1) and covers pixels 1 and 2 both ways, which leaves (0, 0) as
    // it was.
    drawOver(over, solid(2, 2, {0, 0, 1, 0.5f}), 1, 1);
    EXPECT_NEAR(px(over, 1, 1).b, 0.5f, 0.01f);
    EXPECT_EQ(px(over, 0, 0), red);
    EXPECT_GT(over.version, before);
}

}  // namespace
