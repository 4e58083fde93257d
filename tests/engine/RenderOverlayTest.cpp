// A second material laid over a shape: it covers that shape only, blends by
// its alpha, and leaves nearer shapes in front of it alone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Procedural.h"
#include "engine/sdl/SdlBackend.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

constexpr int kW = 160, kH = 90;

// A camera at z = -10 looks along +z at quads that face it, over black. Tests place quads, call
// shoot and compare two pixels with colours worked out by hand.
class RenderOverlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(eng::sdl::initSdl(true));
        eng::registerEngineComponents();
    }

    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    eng::sdl::OffscreenTarget target{kW, kH};
    // Declared last and so destroyed first, while the target and the runtime's resources it was
    // built with still exist.
    std::unique_ptr<eng::sdl::SceneRenderer> renderer;

    void SetUp() override {
        ASSERT_TRUE(target.ok());
        rt.setScreenSize(kW, kH);
        renderer = std::make_unique<eng::sdl::SceneRenderer>(target.renderer(), rt.resources());
        GameObject* c = rt.scene().createObject("Main Camera");
        c->setTag("MainCamera");
        c->setPosition({0, 0, -10});
        c->addComponent<eng::Camera>()->background = {0, 0, 0, 1};
    }

    eng::MeshRenderer* quad(const char* name, Vec3 pos, Vec3 scale, Color color) {
        GameObject* o = rt.scene().createObject(name);
        o->setPosition(pos);
        o->setLocalScale(scale);
        auto* m = o->addComponent<eng::MeshRenderer>();
        m->shape = eng::MeshShape::Quad;
        m->material.color = color;
        // Without light the colour read back is the material's own, which lets the tests expect
        // exact mixtures.
        m->material.unlit = true;
        return m;
    }

    // Pixels at the centre and an eighth of the width to the left, after one frame.
    std::pair<Color, Color> shoot() {
        // The frame runs before drawing, so what a test has just created or changed has been
        // through an update.
        rt.frame(1.0f / 60);
        renderer->render(rt);
        SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_RenderReadPixels(target.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, raw->pixels, raw->pitch);
        auto at = [&](int x, int y) {
            // The pitch is the length of a row in bytes and may include padding, so the row is
            // found in bytes before being read as 32-bit pixels.
            auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(raw->pixels) + y * raw->pitch);
            return eng::gen::unpackColor(row[x]);
        };
        // For this size the points are (80, 45) and (60, 45).
        std::pair<Color, Color> r{at(kW / 2, kH / 2), at(kW * 3 / 8, kH / 2)};
        SDL_FreeSurface(raw);
        return r;
    }
};

// Compares colour channels and leaves alpha out.
bool near(Color a, Color b, float tol = 0.08f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

TEST_F(RenderOverlayTest, OverlayColourCoversTheShapeByItsAlpha) {
    eng::MeshRenderer* part = quad("Part", {0, 0, 0}, {8, 4, 1}, {0.9f, 0.1f, 0.1f, 1});
    auto white = std::make_shared<eng::Material>();
    white->unlit = true;
    struct Row {
        float alpha;
        // Each expected channel is white * alpha + part * (1 - alpha): at 0.5 red becomes 0.5 +
        // 0.45 = 0.95, green and blue 0.5 + 0.05 = 0.55. At 0 the overlay must leave no trace.
        Color expected;
    } rows[] = {{1.0f, {1, 1, 1, 1}}, {0.5f, {0.95f, 0.55f, 0.55f, 1}}, {0.0f, {0.9f, 0.1f, 0.1f, 1}}};
    part->overlay = white;
    for (const Row& row : rows) {
        // The part shares this material, so changing its colour here shows in the next frame
        // without setting the overlay again.
        white->color = {1, 1, 1, row.alpha};
        Color c = shoot().first;
        EXPECT_TRUE(near(c, row.expected)) << "alpha " << row.alpha << ": " << c.r << " " << c.g << " " << c.b;
    }
    part->overlay.reset();
    EXPECT_TRUE(near(shoot().first, {0.9f, 0.1f, 0.1f, 1})) << "no overlay, the part's own colour";
}

TEST_F(RenderOverlayTest, NearerShapesStayInFrontOfTheOverlay) {
    eng::MeshRenderer* part = quad("Part", {0, 0, 0}, {8, 4, 1}, {0.9f, 0.1f, 0.1f, 1});
    // One unit nearer to the camera and small enough to leave the second probe free. With a focal
    // length of about 96.5 pixels (45 / tan 25 degrees) it reaches 8 pixels from the centre, the
    // part about 39, and the probe lies 20 pixels out.
    quad("Front", {0, 0, -1}, {1.5f, 1.5f, 1}, {0.1f, 0.2f, 0.9f, 1});
    part->overlay = std::make_shared<eng::Material>();
    part->overlay->color = {1, 1, 1, 1};
    part->overlay->unlit = true;
    auto [centre, side] = shoot();
    // Fails if the overlay is laid over the finished picture without regard to depth.
    EXPECT_TRUE(near(centre, {0.1f, 0.2f, 0.9f, 1})) << "the nearer shape is not whitened";
    EXPECT_TRUE(near(side, {1, 1, 1, 1})) << "the part itself is";
}

}  // namespace
