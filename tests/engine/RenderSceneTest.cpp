// The scene renderer drawing off-screen: shapes seen by the camera, the
// interface on top, screenshots written as PNG and read back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <stdlib.h>
#include <unistd.h>
#include <vector>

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

namespace fs = std::filesystem;
using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

constexpr int kW = 320, kH = 180;

// Owns the surface that shoot puts into it and stays empty if shoot fails earlier. Pass it by
// reference: a copy would free the same surface a second time.
struct Shot {
    SDL_Surface* s = nullptr;
    ~Shot() {
        if (s) SDL_FreeSurface(s);
    }
    Color at(int x, int y) const {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        return eng::gen::unpackColor(row[x]);
    }
};

// Wide limits, since lit shapes come out darker or lighter than their material's colour.
bool reddish(Color c) { return c.r > 0.5f && c.g < 0.25f && c.b < 0.25f; }
bool bluish(Color c) { return c.b > 0.5f && c.r < 0.25f && c.g < 0.35f; }
bool near(Color a, Color b, float tol = 0.06f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

// A camera at z = -10 over white, a canvas on demand, and shoot, which runs a frame, draws it, and
// passes the picture through a PNG file. Tests that are about the statistics call the renderer
// directly instead.
class RenderSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(eng::sdl::initSdl(true));
        eng::registerEngineComponents();
    }

    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    eng::sdl::OffscreenTarget target{kW, kH};
    // Comes after the target and the runtime, whose renderer and resources it uses, so that it is
    // destroyed before them.
    std::unique_ptr<eng::sdl::SceneRenderer> renderer;
    eng::Camera* cam = nullptr;
    // The process number keeps test processes that run at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("lp-render-" + std::to_string(getpid()));

    // Also called by a test in the middle of its run, after emptying the scene, so it has to work
    // a second time on the same fixture.
    void SetUp() override {
        ASSERT_TRUE(target.ok());
        rt.setScreenSize(kW, kH);
        renderer = std::make_unique<eng::sdl::SceneRenderer>(target.renderer(), rt.resources());
        GameObject* c = rt.scene().createObject("Main Camera");
        c->setTag("MainCamera");
        c->setPosition({0, 0, -10});
        cam = c->addComponent<eng::Camera>();
        cam->background = {1, 1, 1, 1};
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    eng::MeshRenderer* shape(const char* name, eng::MeshShape s, Vec3 pos, Vec3 scale, Color color) {
        GameObject* o = rt.scene().createObject(name);
        o->setPosition(pos);
        o->setLocalScale(scale);
        auto* m = o->addComponent<eng::MeshRenderer>();
        m->shape = s;
        m->material.color = color;
        return m;
    }

    GameObject* canvas() {
        GameObject* o = rt.scene().createObject("Canvas");
        o->addComponent<eng::Canvas>();
        return o;
    }
    // A rectangle anchored at the canvas's lower-left corner, in canvas units
    // (the canvas is 720 units high: 4 units per pixel here).
    template <class G>
    G* element(GameObject* parent, const char* name, Vec2 lowerLeft, Vec2 size) {
        GameObject* o = rt.scene().createObject(name, parent);
        auto* r = o->addComponent<eng::RectTransform>();
        // With both anchors in one point the size is taken as it stands, and with the pivot in the
        // corner the position is that of the lower-left corner. Tests can therefore use the same
        // numbers in px.
        r->anchorMin = r->anchorMax = {0, 0};
        r->pivot = {0, 0};
        r->anchoredPosition = lowerLeft;
        r->sizeDelta = size;
        return o->addComponent<G>();
    }

    // Gives its result through a parameter because fatal assertions need a function that returns
    // nothing. Such a failure ends this function, not the test that called it.
    void shoot(Shot& out, const char* name = "shot.png") {
        rt.frame(1.0f / 60);
        renderer->render(rt);
        std::string path = (dir / name).string();
        ASSERT_TRUE(renderer->saveScreenshot(path));
        SDL_Surface* s = IMG_Load(path.c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        // A PNG may load in another pixel layout, and Shot::at reads 32-bit pixels with alpha on
        // top.
        out.s = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        ASSERT_NE(out.s, nullptr);
        ASSERT_EQ(out.s->w, kW);
        ASSERT_EQ(out.s->h, kH);
    }

    // Pixel of a canvas point (canvas units from the lower-left corner).
    static std::pair<int, int> px(Vec2 canvasPoint) {
        // A quarter of a pixel per unit, with y turned round: (140, 540) becomes column 35 and row
        // 179 - 135 = 44.
        float k = static_cast<float>(kH) / 720.0f;
        return {static_cast<int>(canvasPoint.x * k), kH - 1 - static_cast<int>(canvasPoint.y * k)};
    }
};

// Puts one object of each kind in its own part of the screen, so a probe can only meet the one it
// is meant for.
TEST_F(RenderSceneTest, BoxImageAndTextAppearInTheScreenshot) {
    shape("Box", eng::MeshShape::Box, {0, 0, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    GameObject* ui = canvas();
    auto* img = element<eng::Image>(ui, "Blue", {40, 440}, {200, 200});
    img->color = {0.1f, 0.2f, 0.9f, 1};
    auto* txt = element<eng::Text>(ui, "Label", {760, 40}, {480, 160});
    txt->text = "Hello";
    txt->fontSize = 120;
    txt->color = {0, 0, 0, 1};

    Shot shot;
    shoot(shot);
    EXPECT_TRUE(reddish(shot.at(kW / 2, kH / 2)));
    // The middle of the blue image, which runs from (40, 440) to (240, 640).
    auto [ix, iy] = px({140, 540});
    EXPECT_TRUE(bluish(shot.at(ix, iy)));
    EXPECT_TRUE(near(shot.at(5, kH / 2), {1, 1, 1, 1})) << "background around the shapes";

    int dark = 0, light = 0;
    // The lower-left corner gives the left column and the bottom row, the upper-right one the
    // right column and the top row, here 190 to 310 and 129 to 169.
    auto [x0, y1] = px({760, 40});
    auto [x1, y0] = px({1240, 200});
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color c = shot.at(x, y);
            // The smoothed rims of the letters fall between the two limits and are counted as
            // neither.
            if (c.r < 0.3f && c.g < 0.3f && c.b < 0.3f) ++dark;
            if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) ++light;
        }
    EXPECT_GT(dark, 40) << "glyph pixels";
    EXPECT_GT(light, 40) << "paper between the glyphs";
    auto st = renderer->lastStats();
    // The image and the text; the box is counted in triangles instead.
    EXPECT_EQ(st.graphics, 2);
    EXPECT_GT(st.triangles, 0);
}

TEST_F(RenderSceneTest, ShapesBehindTheCameraOrOutsideTheViewAreNotDrawn) {
    // The camera stands at z = -10 and looks towards +z, so this box is 10 units behind it.
    shape("Behind", eng::MeshShape::Box, {0, 0, -20}, {4, 4, 4}, {0.1f, 0.8f, 0.1f, 1});
    shape("FarLeft", eng::MeshShape::Sphere, {-200, 0, 0}, {4, 4, 4}, {0.1f, 0.8f, 0.1f, 1});
    Shot shot;
    shoot(shot);
    // Asks for more than an unchanged picture: the shapes have to be dropped before their
    // triangles are counted.
    EXPECT_EQ(renderer->lastStats().triangles, 0);
    for (int y = 0; y < kH; y += 4)
        for (int x = 0; x < kW; x += 4) ASSERT_TRUE(near(shot.at(x, y), {1, 1, 1, 1})) << x << "," << y;
}

// The floor begins at z = -10, the camera's own depth, where dividing by the distance is
// impossible. Its triangles have to be cut at the near plane; dropping them whole would lose the
// foreground.
TEST_F(RenderSceneTest, FloorThroughTheNearPlaneIsClippedAndStillDrawn) {
    // A long floor that starts behind the camera and runs far ahead of it.
    shape("Floor", eng::MeshShape::Box, {0, -2, 10}, {30, 0.2f, 40}, {0.2f, 0.7f, 0.2f, 1});
    Shot shot;
    shoot(shot);
    // The lower probe looks 88 pixels below the middle and, with a focal length of 193 pixels,
    // meets the floor about 4 units ahead, on a part next to the cut.
    Color bottom = shot.at(kW / 2, kH - 2), top = shot.at(kW / 2, 2);
    EXPECT_GT(bottom.g, 0.5f);
    EXPECT_LT(bottom.r, 0.4f);
    EXPECT_TRUE(near(top, {1, 1, 1, 1})) << "the sky above the floor";
}

// Distance decides within one sorting order, and the order comes before distance. The table covers
// both orders of creation and one case where the order overrules the depth.
TEST_F(RenderSceneTest, NearerShapesCoverFartherOnesWhateverTheirCreationOrder) {
    struct Case {
        const char* name;
        bool nearFirst;
        int farOrder;  // sortingOrder of the far shape
        bool wantNearOnTop;
    };
    const Case cases[] = {
        {"near created first", true, 0, true},
        {"near created last", false, 0, true},
        {"higher sorting order draws later though farther", true, 1, false},
    };
    for (const Case& c : cases) {
        rt.scene().destroyAll();
        // Emptying the scene removed the camera too, and cam points to nothing valid until this
        // makes a new one.
        SetUp();
        auto makeNear = [&] { return shape("Near", eng::MeshShape::Box, {0, 0, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1}); };
        auto makeFar = [&] {
            // Shifted by half a unit but 3 units wide, it spans -1 to 2 and so lies behind the
            // centre probe, where both boxes compete.
            return shape("Far", eng::MeshShape::Box, {0.5f, 0.5f, 3}, {3, 3, 3}, {0.1f, 0.1f, 0.9f, 1});
        };
        eng::MeshRenderer* farBox;
        if (c.nearFirst) {
            makeNear();
            farBox = makeFar();
        } else {
            farBox = makeFar();
            makeNear();
        }
        // Set after creation and before the frame is drawn; the near box keeps its default order.
        farBox->sortingOrder = c.farOrder;
        Shot shot;
        shoot(shot);
        Color centre = shot.at(kW / 2, kH / 2);
        EXPECT_EQ(reddish(centre), c.wantNearOnTop) << c.name;
        // Tested besides red, so that a background showing through does not pass for the far box.
        EXPECT_EQ(bluish(centre), !c.wantNearOnTop) << c.name;
    }
}

TEST_F(RenderSceneTest, TexturedQuadShowsTheImageAndRepeatsItWithTheTextureScale) {
    // Two by two cells: red, blue on the top row; blue, red below.
    rt.resources().registerImage("test/checker", eng::gen::checker(2, 2, {1, 0, 0, 1}, {0, 0, 1, 1}, 1));
    auto* q = shape("Quad", eng::MeshShape::Quad, {0, 0, 0}, {8, 8, 1}, {1, 1, 1, 1});
    q->material.mainTexture = "test/checker";
    q->material.unlit = true;
    struct Case {
        float scaleX;
        // Expected colour (true: red) at quarter points across the upper half.
        bool redAt[4];
    };
    // Samples lie at 1/8, 3/8, 5/8 and 7/8 of the width. At scale 2 these become 0.25, 0.75, 1.25
    // and 1.75, and the part beyond 1 starts the image again: red, blue, red, blue.
    const Case cases[] = {{1, {true, true, false, false}}, {2, {true, false, true, false}}};
    // The quad spans 8 units at distance 10: focal 193 px -> about 154 px wide.
    float half = 8.0f * 0.5f * (0.5f * kH / std::tan(25.0f * eng::kDeg2Rad)) / 10.0f;
    for (const Case& c : cases) {
        q->material.textureScale = {c.scaleX, 1};
        Shot shot;
        shoot(shot);
        for (int i = 0; i < 4; ++i) {
            // Half the quad is about 77 pixels, so the columns are 102, 140, 179 and 217, each in
            // the middle of a quarter.
            int x = static_cast<int>(kW / 2 - half + (i + 0.5f) * half / 2);
            // Halfway up the upper half, in the top row of cells.
            Color col = shot.at(x, static_cast<int>(kH / 2 - half / 2));
            EXPECT_EQ(reddish(col), c.redAt[i]) << "scale " << c.scaleX << " sample " << i;
            EXPECT_EQ(bluish(col), !c.redAt[i]) << "scale " << c.scaleX << " sample " << i;
        }
    }
}

// One image takes on the settings of each case in turn and is probed at three points, given as
// fractions so the table does not depend on where it stands.
TEST_F(RenderSceneTest, ImagesFillRoundAndClipAsTheirSettingsSay) {
    struct Probe {
        Vec2 at;  // fraction of the image's rectangle from its lower-left corner
        bool coloured;
    };
    struct Case {
        const char* name;
        eng::ImageType type;
        eng::FillMethod method;
        float fill;
        float radius;
        // Each row holds points on both sides of the shape's edge, apart from the plain image,
        // which is coloured everywhere. For the round corner, (0.01, 0.01) is about 106 units from
        // the centre of its circle, beyond the radius of 80. The radial quarter starts at the
        // bottom and goes clockwise, which fills the lower left.
        Probe probes[3];
    };
    const Case cases[] = {
        {"plain",
         eng::ImageType::Simple,
         eng::FillMethod::Horizontal,
         1,
         0,
         {{{0.01f, 0.01f}, true}, {{0.5f, 0.5f}, true}, {{0.99f, 0.99f}, true}}},
        {"rounded corners",
         eng::ImageType::Simple,
         eng::FillMethod::Horizontal,
         1,
         80,
         {{{0.01f, 0.01f}, false}, {{0.5f, 0.5f}, true}, {{0.5f, 0.02f}, true}}},
        {"half filled from the left",
         eng::ImageType::Filled,
         eng::FillMethod::Horizontal,
         0.5f,
         0,
         {{{0.2f, 0.5f}, true}, {{0.8f, 0.5f}, false}, {{0.45f, 0.9f}, true}}},
        {"quarter filled from the bottom",
         eng::ImageType::Filled,
         eng::FillMethod::Vertical,
         0.25f,
         0,
         {{{0.5f, 0.1f}, true}, {{0.5f, 0.5f}, false}, {{0.5f, 0.9f}, false}}},
        {"radial quarter from the bottom, clockwise",
         eng::ImageType::Filled,
         eng::FillMethod::Radial360,
         0.25f,
         0,
         {{{0.2f, 0.2f}, true}, {{0.8f, 0.2f}, false}, {{0.8f, 0.8f}, false}}},
    };
    GameObject* ui = canvas();
    auto* img = element<eng::Image>(ui, "Img", {200, 120}, {480, 480});
    img->color = {0.1f, 0.2f, 0.9f, 1};
    for (const Case& c : cases) {
        // A case sets all four values, since the image still has those of the case before.
        img->type = c.type;
        img->fillMethod = c.method;
        img->fillAmount = c.fill;
        img->cornerRadius = c.radius;
        Shot shot;
        shoot(shot);
        for (const Probe& p : c.probes) {
            // Turns the fraction into canvas units, then pixels: (0.5, 0.5) is (440, 360), column
            // 110 and row 89.
            auto [x, y] = px({200 + p.at.x * 480, 120 + p.at.y * 480});
            EXPECT_EQ(bluish(shot.at(x, y)), p.coloured) << c.name << " at " << p.at.x << "," << p.at.y;
        }
    }
}

// The second pass, without shrinking, shows that the text is really too long for its rectangle and
// that the first pass proves something.
TEST_F(RenderSceneTest, ShrinkToFitKeepsALongTextInsideItsRectangle) {
    GameObject* ui = canvas();
    auto* txt = element<eng::Text>(ui, "Long", {400, 320}, {480, 80});
    txt->text = "Penumpang senang sekali";
    txt->fontSize = 80;
    // With wrapping the line could break and fit by that instead of by its size.
    txt->wrap = false;
    txt->color = {0, 0, 0, 1};
    for (bool shrink : {true, false}) {
        txt->shrinkToFit = shrink;
        Shot shot;
        shoot(shot);
        auto [x0, y1] = px({400, 320});
        auto [x1, y0] = px({880, 400});
        int inside = 0, outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                Color c = shot.at(x, y);
                // The paper is white and the text black, so what is left after this line counts as
                // ink.
                if (c.r > 0.5f) continue;
                // One pixel of grace around the rectangle, 120 by 20 pixels here, for rounding at
                // its edges.
                bool in = x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1;
                (in ? inside : outside)++;
            }
        EXPECT_GT(inside, 20) << "shrink " << shrink;
        if (shrink) EXPECT_EQ(outside, 0);
        else EXPECT_GT(outside, 20) << "without shrinking the line runs past the rectangle";
    }
}

// Counts cache hits and misses, which the statistics give for the latest render alone. It runs a
// single frame and then renders again and again, so nothing but the changes made here can cause a
// miss.
TEST_F(RenderSceneTest, TextTexturesAreReusedUntilTheTextChanges) {
    GameObject* ui = canvas();
    auto* txt = element<eng::Text>(ui, "Gold", {100, 100}, {600, 120});
    txt->text = "1.2 Juta";
    txt->outlineColor = {0, 0, 0, 1};
    rt.frame(1.0f / 60);
    renderer->render(rt);
    EXPECT_EQ(renderer->lastStats().textCacheMisses, 1);
    renderer->render(rt);
    EXPECT_EQ(renderer->lastStats().textCacheMisses, 0);
    EXPECT_EQ(renderer->lastStats().textCacheHits, 1);
    txt->text = "1.3 Juta";
    renderer->render(rt);
    EXPECT_EQ(renderer->lastStats().textCacheMisses, 1);
    // Alpha can be applied when the finished texture is drawn, so it must not be part of what the
    // cache looks up.
    txt->color.a = 0.5f;  // fading does not render the text again
    renderer->render(rt);
    EXPECT_EQ(renderer->lastStats().textCacheMisses, 0);
}

// Growing text would need a new rendering every frame if its exact size decided. While the size
// changes a near one is stretched; once it stays the same for a frame, the text is rendered at
// that size.
TEST_F(RenderSceneTest, ATextGrowingFrameByFrameIsRenderedAtAFewSizesAndAtItsOwnOnceAtRest) {
    GameObject* ui = canvas();
    auto* txt = element<eng::Text>(ui, "Label", {100, 100}, {600, 160});
    txt->text = "+8.8";
    txt->fontSize = 120;  // 30 pixels here
    txt->outlineColor = {0, 0, 0, 1};
    rt.frame(1.0f / 60);
    int misses = 0;
    for (int i = 0; i <= 9; ++i) {  // 30 to 60 pixels, a new size every frame
        // Grows by a ninth of the first size per step, about 3.3 pixels.
        float k = 1.0f + i / 9.0f;
        txt->gameObject()->setLocalScale({k, k, 1});
        renderer->render(rt);
        misses += renderer->lastStats().textCacheMisses;
    }
    EXPECT_LE(misses, 4) << "ten sizes from four renderings";
    // The same scale as in the last round of the loop, which is what counts as being at rest.
    renderer->render(rt);
    EXPECT_EQ(renderer->lastStats().textCacheMisses, 1) << "at rest: rendered at its own size";
    renderer->render(rt);
    EXPECT_EQ(renderer->lastStats().textCacheMisses, 0);
}

TEST_F(RenderSceneTest, ParticlesAreDrawnAsTwoTrianglesEach) {
    GameObject* o = rt.scene().createObject("Sparkles");
    auto* ps = o->addComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    // No particles from the rate, so the ones asked for below are the only ones.
    ps->emissionRate = 0;
    ps->speed = 0;
    ps->size = 1;
    ps->color = ps->endColor = {1, 0.8f, 0, 1};
    ps->maxParticles = 50;
    // The system goes through its first frame before it emits, with its start settings already in
    // place.
    rt.frame(1.0f / 60);
    ps->emit(12);
    Shot shot;
    shoot(shot);
    // Nothing else in the scene has triangles, so twelve particles must give exactly 24.
    EXPECT_EQ(renderer->lastStats().triangles, 2 * ps->particleCount());
    EXPECT_EQ(ps->particleCount(), 12);
    Color c = shot.at(kW / 2, kH / 2);
    EXPECT_GT(c.r, 0.9f);
    // The background is white with full blue, so a low blue value proves that a dot was drawn
    // here.
    EXPECT_LT(c.b, 0.5f) << "a yellow dot in the middle";
}

TEST_F(RenderSceneTest, WorldEdgesAreSmoothedAndTheInterfaceStaysSharp) {
    auto* box = shape("Tilted", eng::MeshShape::Box, {-2, 0, 0}, {3, 3, 3}, {1, 0, 0, 1});
    // Without light the box is pure red, and a mixed pixel can only come from smoothing.
    box->material.unlit = true;
    // The tilt makes the edges cross the pixel rows at a slant; upright ones could fall on pixel
    // borders and show no steps.
    box->gameObject()->setLocalEuler({0, 0, 30});
    GameObject* ui = canvas();
    // Its edges lie between pixels on purpose: 841 / 4 = 210.25 and 1143 / 4 = 285.75. Smoothing
    // would leave mixed pixels along them.
    auto* img = element<eng::Image>(ui, "Panel", {841, 201}, {302, 302});
    img->color = {0, 0, 1, 1};
    Shot shot;
    shoot(shot);
    // Green is 0 in both the red and the blue and 1 in the white, so a value between marks a
    // blend.
    auto between = [](Color c) { return c.g > 0.1f && c.g < 0.9f; };  // red or blue on white
    auto [px0, py1] = px({841, 201});
    auto [px1, py0] = px({1143, 503});
    int boxEdge = 0, panelEdge = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!between(shot.at(x, y))) continue;
            // Two pixels around the panel are counted as its own, so its rim is not taken for the
            // box's.
            bool nearPanel = x >= px0 - 2 && x <= px1 + 2 && y >= py0 - 2 && y <= py1 + 2;
            (nearPanel ? panelEdge : boxEdge)++;
        }
    EXPECT_GT(boxEdge, 20) << "steps of the tilted edges are blended";
    EXPECT_EQ(panelEdge, 0) << "interface pixels are the panel's colour or the background's";
}

// Draws one busy scene with one thread and with four and compares every pixel. Overlapping,
// textured, outlined and half-transparent shapes are in it because their result depends on the
// order of drawing, which the threads must keep.
TEST_F(RenderSceneTest, TheImageIsTheSameWhateverTheNumberOfThreads) {
    rt.resources().registerImage("test/dots", eng::gen::dots(32, 32, {1, 0.9f, 0.6f, 1}, {0.8f, 0.3f, 0.2f, 1}, 8, 3));
    for (int i = 0; i < 12; ++i) {
        // The single transparent shape, number 3, has to blend over whatever lies behind it. The
        // colours of later shapes leave the range on purpose or not at all softly: number 11 has
        // red 1.4 and blue -0.2.
        auto* m = shape("S", i % 2 ? eng::MeshShape::Sphere : eng::MeshShape::Box,
                        {-5.0f + i, 0.25f * i - 1, i * 0.35f}, {1.5f, 1.5f, 1.5f},
                        {0.3f + 0.1f * i, 0.6f, 0.9f - 0.1f * i, i == 3 ? 0.6f : 1.0f});
        m->material.mainTexture = i % 3 == 0 ? "test/dots" : "";
        m->material.outline = 0.05f;
        m->segments = 32;
        m->gameObject()->setLocalEuler({10.0f * i, 25.0f * i, 0});
    }
    GameObject* ui = canvas();
    element<eng::Image>(ui, "Panel", {100, 100}, {500, 200})->cornerRadius = 40;
    element<eng::Text>(ui, "Label", {100, 100}, {500, 200})->text = "Satu dua tiga";
    rt.frame(1.0f / 60);
    auto renderWith = [&](const char* threads, std::vector<std::uint32_t>& out) {
        // Set just while the renderer is being built, so the number of threads has to be picked up
        // there, and later renderers are not affected.
        setenv("LP_RASTER_THREADS", threads, 1);
        eng::sdl::SceneRenderer r(target.renderer(), rt.resources());
        unsetenv("LP_RASTER_THREADS");
        r.render(rt);
        // Enough to be sorted and binned in several shares on the threads.
        EXPECT_GT(r.lastStats().triangles, 4096);
        SDL_Surface* s = target.surface();
        // Copies the pixels in one run, which needs rows that follow each other without padding.
        out.assign(static_cast<const std::uint32_t*>(s->pixels),
                   static_cast<const std::uint32_t*>(s->pixels) + static_cast<std::size_t>(s->w) * s->h);
    };
    std::vector<std::uint32_t> one, four;
    renderWith("1", one);
    renderWith("4", four);
    // Equal to the last bit, with no tolerance.
    EXPECT_EQ(one, four);
}

// One texture exists but cannot be decoded, the other does not exist. Both boxes must still appear
// in their material's colour.
TEST_F(RenderSceneTest, MissingTexturesAndBadFilesDrawWithoutThem) {
    fs::path assets = dir / "assets";
    fs::create_directories(assets / "Textures");
    { std::ofstream(assets / "Textures" / "broken.png") << "not a png"; }
    // Set after the file was written and before a frame looks for the textures.
    rt.resources().setAssetsDir(assets);
    auto* a = shape("A", eng::MeshShape::Box, {-2, 0, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    a->material.mainTexture = "broken";
    auto* b = shape("B", eng::MeshShape::Box, {2, 0, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    b->material.mainTexture = "nowhere";
    Shot shot;
    shoot(shot);
    // The boxes stand 2 units to each side, about 39 pixels at this distance, so 40 pixels from
    // the middle hits them.
    EXPECT_TRUE(reddish(shot.at(kW / 2 - 40, kH / 2)));
    EXPECT_TRUE(reddish(shot.at(kW / 2 + 40, kH / 2)));
}

TEST_F(RenderSceneTest, BrokenOrHugeTransformsDoNotDisturbTheRest) {
    // Comparisons with NaN are false, so a range check can let it through; these objects have to
    // be left out without spoiling the others.
    float nan = std::nanf("");
    shape("NaN", eng::MeshShape::Box, {0, 0, 0}, {nan, 1, 1}, {0.1f, 0.8f, 0.1f, 1});
    shape("Flat", eng::MeshShape::Sphere, {0, 0, 0}, {0, 0, 0}, {0.1f, 0.8f, 0.1f, 1});
    GameObject* ui = canvas();
    auto* huge = element<eng::Image>(ui, "Huge", {0, 0}, {100, 100});
    // Grows from its lower-left corner, the pivot, which sits in the corner of the screen, and so
    // covers all of it. It has to be cut to the screen before it is filled.
    huge->gameObject()->setLocalScale({1e4f, 1e4f, 1});  // a million pixels across
    huge->color = {0.1f, 0.2f, 0.9f, 1};
    element<eng::Image>(ui, "Gone", {0, 0}, {100, 100})->gameObject()->setLocalScale({nan, 1, 1});
    Shot shot;
    shoot(shot);
    for (int y = 0; y < kH; y += 3)
        for (int x = 0; x < kW; x += 3) ASSERT_TRUE(bluish(shot.at(x, y))) << "the huge panel covers the screen";
    EXPECT_EQ(renderer->lastStats().triangles, 0) << "nothing from the shapes scaled by NaN and by zero";
    // The huge panel alone; the one scaled by NaN is not counted as drawn.
    EXPECT_EQ(renderer->lastStats().graphics, 1);
}

TEST_F(RenderSceneTest, ScreenshotToAnUnwritablePlaceFailsCleanly) {
    // Draws first, so there is a picture to save and the path is what makes saving fail.
    renderer->render(rt);
    // Directories cannot be created under /proc, not even by root, so this fails whatever rights
    // the tests run with.
    EXPECT_FALSE(renderer->saveScreenshot("/proc/no-such-dir/shot.png"));
}

}  // namespace
