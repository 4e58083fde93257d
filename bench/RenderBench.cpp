// One drawn frame at 1280x720 on the software renderer (the off-screen
// target of headless screenshots): about 60 shapes and 30 interface graphics,
// a third of them texts; and the game's main scene, stepped and drawn. Set
// LP_RENDER_BENCH_PNG to a path to keep the frame (the main scene's goes to
// the same path with ".MainScene.png" added), LP_RASTER_THREADS to limit the
// filler's threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>

#include "BenchGame.h"
#include "app/GameApp.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/PrefStore.h"
#include "engine/audio/Audio.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Procedural.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// Where the last drawn frame's time and work went.
void reportLastFrame(benchmark::State& state, const eng::sdl::SceneRenderer::Stats& st) {
    // Plain counters filled after the timing loop: they hold the figures of one frame, the last
    // one, while the benchmark's own time is a mean over all iterations. The two can differ when
    // frames change between iterations.
    state.counters["world_ms"] = st.worldMs;
    state.counters["interface_ms"] = st.interfaceMs;
    state.counters["fill_ms"] = st.fillMs;
    state.counters["text_misses"] = st.textCacheMisses;
    state.counters["graphics"] = st.graphics;
    state.counters["triangles"] = st.triangles;
    state.counters["draw_calls"] = st.drawCalls;
}

using eng::Color;
using eng::GameObject;
using eng::MeshShape;
using eng::Vec2;
using eng::Vec3;

// Builds the synthetic scene in a runtime that it only refers to, so the runtime must outlive
// every call made here. The helpers return the new component or object, which lets build() adjust
// what their parameters leave out, such as the fill of an image or the rotation of a cylinder.
struct BenchScene {
    eng::Runtime& rt;
    // Both counts also number the object names, so each name is unique within its kind. Only
    // shape() and rect() raise them: the camera, the particles and the canvas are not counted.
    int shapes = 0, graphics = 0;

    eng::MeshRenderer* shape(MeshShape s, Vec3 pos, Vec3 scale, Color c, const char* tex = "", float outline = 0) {
        GameObject* o = rt.scene().createObject("Shape" + std::to_string(shapes++));
        o->setPosition(pos);
        o->setLocalScale(scale);
        auto* m = o->addComponent<eng::MeshRenderer>();
        m->shape = s;
        m->material.color = c;
        m->material.mainTexture = tex;
        m->material.outline = outline;
        return m;
    }
    // Anchors and pivot share one point, so the size is fixed and the position is the offset
    // between matching corners. With anchor {1, 1} and position {-24, -20}, the top right corner
    // lies 24 left of and 20 below the parent's.
    GameObject* rect(GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject* o = rt.scene().createObject("Ui" + std::to_string(graphics++), parent);
        auto* r = o->addComponent<eng::RectTransform>();
        r->anchorMin = r->anchorMax = r->pivot = anchor;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return o;
    }
    eng::Image* image(GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color c, float radius = 0,
                      const char* sprite = "") {
        auto* img = rect(parent, anchor, pos, size)->addComponent<eng::Image>();
        img->color = c;
        img->cornerRadius = radius;
        img->sprite = sprite;
        return img;
    }
    // The outline flag picks a whole style: bold white letters with a dark outline for use over
    // coloured panels, or plain dark letters for light ones.
    eng::Text* text(GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& s, float px,
                    bool outline) {
        auto* t = rect(parent, anchor, pos, size)->addComponent<eng::Text>();
        t->text = s;
        t->fontSize = px;
        t->bold = outline;
        t->color = outline ? Color{1, 1, 1, 1} : Color::rgb(0x3a2e4a);
        if (outline) t->outlineColor = Color::rgb(0x3a2e4a);
        return t;
    }

    // Images are registered first because the shapes and graphics below refer to them by name.
    // Call it once per runtime: a second call would add a second camera and HUD to the same scene.
    void build() {
        auto& res = rt.resources();
        eng::gen::registerStandardImages(res);
        res.registerImage("bench/sky", eng::gen::verticalGradient(8, 128, Color::rgb(0x5fb8f0), Color::rgb(0xcdeefc)));
        res.registerImage("bench/road", eng::gen::noise(64, 64, Color::rgb(0x4b4f5c), 0.08f, 3));
        res.registerImage("bench/seat", eng::gen::stripes(32, 32, Color::rgb(0x2f8f9d), Color::rgb(0x287c89), 4));
        res.registerImage("bench/wall", eng::gen::dots(64, 64, Color::rgb(0xf4a9a0), Color::rgb(0xffe9a8), 16, 5));

        GameObject* cam = rt.scene().createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->setPosition({0, 3.4f, -12.5f});
        cam->setLocalEuler({6, 0, 0});
        cam->addComponent<eng::Camera>();

        // Unlit, so that the scene's lighting does not alter the gradient's colours.
        shape(MeshShape::Quad, {0, 8, 40}, {140, 60, 1}, {1, 1, 1, 1}, "bench/sky")->material.unlit = true;
        // The 80 by 30 surface repeats its texture 8 by 3 times, so one tile covers 10 units each
        // way and the noise is not stretched.
        shape(MeshShape::Box, {0, -0.2f, 0}, {80, 0.4f, 30}, {1, 1, 1, 1}, "bench/road")->material.textureScale = {8,
                                                                                                                   3};
        // Centre and height grow together, which keeps every base at y = 0: for i % 3 = 2 the
        // centre is 5 and the height 10. A step of 7 with a width of 5 leaves gaps of 2.
        for (int i = 0; i < 8; ++i)
            shape(MeshShape::Box, {-24 + i * 7.0f, 3.0f + i % 3, 20}, {5, 6.0f + 2 * (i % 3), 3}, {1, 1, 1, 1},
                  "bench/wall");
        // The bus.
        shape(MeshShape::Box, {0, 0.72f, 0.5f}, {13, 0.75f, 3}, Color::rgb(0xf2b134), "", 0.03f);
        shape(MeshShape::Box, {0, 1.14f, 0.55f}, {12.6f, 0.08f, 2.7f}, Color::rgb(0xe9a63a));
        // Half transparent, so this pane makes the renderer blend with what lies behind it. It
        // stands at the far side of the bus, behind the seats as the camera sees them.
        shape(MeshShape::Box, {0, 2.7f, 1.95f}, {12.6f, 1.4f, 0.05f}, Color::rgb(0xbfe6f7, 0.5f));
        shape(MeshShape::Box, {0, 4.02f, 0.5f}, {13.3f, 0.25f, 3.2f}, Color::rgb(0xf6f0e2), "", 0.03f);
        // One pass for each end of the bus, left then right; the wheel sits at 0.68 of the wall's
        // distance from the middle.
        for (int i = 0; i < 2; ++i) {
            float x = i ? 6.35f : -6.35f;
            shape(MeshShape::Box, {x, 2.5f, 0.5f}, {0.3f, 2.8f, 3}, Color::rgb(0xf2b134), "", 0.03f);
            // Turned 90 degrees about x, the cylinder's axis points along z, so the 0.3 of its y
            // scale becomes the wheel's thickness.
            shape(MeshShape::Cylinder, {x * 0.68f, 0.55f, -1.15f}, {1.15f, 0.3f, 1.15f}, Color::rgb(0x2e2a36), "",
                  0.03f)
                ->gameObject()
                ->setLocalEuler({90, 0, 0});
        }
        // Seats with passengers: a cushion, a back, a body, a head.
        for (int i = 0; i < 6; ++i) {
            // Six places from -5.3 to 5.3, centred on the bus: the last is -5.3 + 5 * 2.12 = 5.3.
            float x = -5.3f + i * 2.12f;
            shape(MeshShape::Box, {x, 1.56f, 1.2f}, {1.05f, 0.24f, 0.85f}, {1, 1, 1, 1}, "bench/seat", 0.02f);
            shape(MeshShape::Box, {x, 2.13f, 1.63f}, {1.05f, 1.0f, 0.2f}, {1, 1, 1, 1}, "bench/seat", 0.02f);
            shape(MeshShape::Cylinder, {x, 2.1f, 1.2f}, {0.6f, 0.8f, 0.4f}, Color::rgb(0x7cc0a8 + 0x101010 * i), "",
                  0.02f);
            shape(MeshShape::Sphere, {x, 2.75f, 1.2f}, {0.5f, 0.52f, 0.5f}, Color::rgb(0xf1c6a5), "", 0.02f);
            // Hair: a little wider than the head, flatter, 0.15 higher and 0.08 further from the
            // camera, so the face stays visible.
            shape(MeshShape::Sphere, {x, 2.9f, 1.28f}, {0.52f, 0.4f, 0.5f}, Color::rgb(0x4a3428));
        }
        // The performer.
        shape(MeshShape::Cylinder, {0, 2.2f, 0.3f}, {0.64f, 0.75f, 0.4f}, Color::rgb(0xe04f5f), "", 0.02f);
        shape(MeshShape::Sphere, {0, 2.9f, 0.3f}, {0.5f, 0.52f, 0.5f}, Color::rgb(0xf1c6a5), "", 0.02f);
        shape(MeshShape::Cone, {0, 3.35f, 0.3f}, {0.5f, 0.5f, 0.5f}, Color::rgb(0x2bb39a), "", 0.02f);
        shape(MeshShape::Box, {-0.15f, 1.5f, 0.3f}, {0.2f, 0.7f, 0.24f}, Color::rgb(0x2f3e74));
        shape(MeshShape::Box, {0.15f, 1.5f, 0.3f}, {0.2f, 0.7f, 0.24f}, Color::rgb(0x2f3e74));
        shape(MeshShape::Disc, {0.6f, 2.0f, -0.1f}, {0.4f, 0.4f, 1}, Color::rgb(0xb0683a));
        GameObject* fx = rt.scene().createObject("Vocal");
        fx->setPosition({0.4f, 3.0f, 0.0f});
        auto* ps = fx->addComponent<eng::ParticleSystem>();
        // At 12 a second and 1.2 s of life about 14 particles are alive at once. Emitting 14 here
        // gives that steady number immediately, since the scene is stepped only once before it is
        // drawn; the limit of 20 leaves room above it.
        ps->emissionRate = 12;
        ps->lifetime = 1.2f;
        ps->color = Color::rgb(0xb06fe0);
        ps->maxParticles = 20;
        ps->emit(14);

        GameObject* ui = rt.scene().createObject("HUD");
        ui->addComponent<eng::Canvas>();
        // y grows upwards, from 0 at the bottom to 1 at the top, hence the negative y offsets of
        // everything anchored to the top.
        const Vec2 topLeft{0, 1}, topRight{1, 1}, bottomRight{1, 0}, bottom{0.5f, 0}, top{0.5f, 1};
        const Color panel = Color::rgb(0x3a2e4a, 0.82f);
        image(ui, topLeft, {24, -20}, {250, 70}, panel, 30);
        image(ui, topLeft, {34, -26}, {58, 58}, {1, 1, 1, 1}, 0, "ui/circle");
        text(ui, topLeft, {100, -20}, {170, 70}, "12.5 Juta", 36, true);
        image(ui, topRight, {-24, -20}, {250, 70}, panel, 30);
        text(ui, topRight, {-30, -20}, {180, 70}, "340 Bintang", 30, true);
        text(ui, top, {0, -14}, {560, 70}, "Lintar Paruvel", 48, true);
        auto* bar = image(ui, top, {0, -92}, {420, 26}, Color::rgb(0xff6f91), 13);
        bar->type = eng::ImageType::Filled;
        bar->fillAmount = 0.6f;
        // Same place and size as the bar but not filled in part, so the translucent white also
        // shows the stretch that the 0.6 fill leaves empty.
        image(ui, top, {0, -92}, {420, 26}, Color::rgb(0xffffff, 0.25f), 13);
        // Cards centred at -440, -220, 0, 220 and 440; 200 wide, they stand 20 apart. The star is
        // shifted left and both texts right within the card.
        for (int i = 0; i < 5; ++i) {
            float x = -440 + i * 220.0f;
            image(ui, bottom, {x, 20}, {200, 96}, Color::rgb(0xfff4e0), 22);
            image(ui, bottom, {x - 60, 28}, {64, 64}, Color::rgb(0xf7c531), 0, "fx/star");
            text(ui, bottom, {x + 30, 50}, {120, 40}, "Lv " + std::to_string(3 + i), 28, false);
            text(ui, bottom, {x + 30, 22}, {120, 32}, std::to_string(150 * (i + 1)) + " Ribu", 22, false);
        }
        // A radius of half the side makes the square a circle, and the radial fill of 0.7 leaves a
        // sector of 252 degrees.
        auto* note = image(ui, topRight, {-24, -110}, {90, 90}, Color::rgb(0xff7aa2), 45);
        note->type = eng::ImageType::Filled;
        note->fillMethod = eng::FillMethod::Radial360;
        note->fillAmount = 0.7f;
        image(ui, bottomRight, {-24, 140}, {180, 64}, Color::rgb(0xff8a5c), 28);
        text(ui, bottomRight, {-24, 140}, {180, 64}, "Reset", 32, true);
        text(ui, bottom, {0, 130}, {900, 40},
             "Penumpang suka lagumu! Goyang terus untuk mengisi bar demam dan dapatkan emas lebih banyak.", 24, false);
    }
};

// Argument: 1 with the edge smoothing of software targets, 0 without.
void BM_RenderFrame720p(benchmark::State& state) {
    // Keeps informational log lines out of the benchmark's output and their cost out of the
    // timings. The level is global and stays set for benchmarks that run later.
    spdlog::set_level(spdlog::level::warn);
    if (!eng::sdl::initSdl(true)) {
        // SkipWithError only marks the run as failed, so the return is needed to leave the
        // function.
        state.SkipWithError("SDL cannot start");
        return;
    }
    eng::registerEngineComponents();
    eng::Clock clock = eng::Clock::simulated(0);
    auto rt = std::make_unique<eng::Runtime>(clock, nullptr, 1);
    rt->setScreenSize(1280, 720);
    BenchScene scene{*rt};
    scene.build();
    // The only step of this scene: every render below draws the same state, and the timing holds
    // no game logic.
    rt->frame(1.0f / 60);
    eng::sdl::OffscreenTarget target(1280, 720);
    auto renderer = std::make_unique<eng::sdl::SceneRenderer>(target.renderer(), rt->resources());
    renderer->setEdgeSmoothing(state.range(0) != 0);
    renderer->render(*rt);  // textures and texts made once, as in a running game
    for (auto _ : state) renderer->render(*rt);
    auto st = renderer->lastStats();
    reportLastFrame(state, st);
    state.counters["shapes"] = scene.shapes;
    // Saved after the loop, so it is not timed, and only with smoothing on, so the run without it
    // does not overwrite the picture.
    if (const char* png = std::getenv("LP_RENDER_BENCH_PNG"); png && state.range(0)) renderer->saveScreenshot(png);
    // The renderer goes before the runtime whose resources it was given; the target it draws to
    // lives until the function returns.
    renderer.reset();
    rt.reset();
}
BENCHMARK(BM_RenderFrame720p)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The main scene as the player sees it: a second of play first, so that the
// passengers are seated, and a tap, so that labels float up. Argument 0
// draws that same frame again and again (steady numbers to compare); 1
// steps the game between frames, tapping now and then, as play does (the
// scene changes as the bus goes on: passengers board and leave). The frame
// benchmark has the full audience under shakes.
void BM_MainSceneDrawn720p(benchmark::State& state) {
    bench::BenchGame game("renderbench");
    if (!game.start(false)) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    if (!eng::sdl::initSdl(true)) {
        state.SkipWithError("SDL cannot start");
        return;
    }
    {
        auto& rt = game.runtime();
        const float dt = 1.0f / 60.0f;
        const eng::Vec2 stage{640, 400};
        for (int i = 0; i < 60; ++i) rt.frame(dt);
        // The touch begins and ends at one point with a frame between, so the game gets a step
        // with the finger down before the release.
        rt.input().beginTouch(0, stage);
        rt.frame(dt);
        rt.input().endTouch(0, stage);
        for (int i = 0; i < 5; ++i) rt.frame(dt);
        const bool play = state.range(0) != 0;
        eng::sdl::OffscreenTarget target(game.config().width, game.config().height);
        // This block's end destroys the renderer and then the target, both of which must be gone
        // before SDL is shut down below.
        auto renderer = std::make_unique<eng::sdl::SceneRenderer>(target.renderer(), rt.resources());
        renderer->render(rt);
        long long n = 0;
        for (auto _ : state) {
            if (play) {
                // With n counting frames, the finger goes down at 0, 30, 60 and up one frame
                // later: two taps per simulated second.
                if (n % 30 == 0) rt.input().beginTouch(0, stage);
                else if (n % 30 == 1) rt.input().endTouch(0, stage);
                // Inside the timed loop, so with argument 1 the result is the cost of stepping
                // plus drawing.
                rt.frame(dt);
            }
            renderer->render(rt);
            ++n;
        }
        auto st = renderer->lastStats();
        reportLastFrame(state, st);
        // Both arguments write to the same name, so the picture that remains is from whichever run
        // came last.
        if (const char* png = std::getenv("LP_RENDER_BENCH_PNG"))
            renderer->saveScreenshot(std::string(png) + ".MainScene.png");
    }
    eng::sdl::shutdownSdl();
}
BENCHMARK(BM_MainSceneDrawn720p)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
