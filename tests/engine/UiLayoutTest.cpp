// Rect layout in canvas units and the canvas's placement in front of the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"

namespace {

using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;
using eng::Vec3;

// Gives each test a 400 x 200 panel with no canvas or camera above it. With its pivot in the
// middle it spans -200..200 by -100..100 in local units, and the expected values below are worked
// out from those edges.
class UiLayoutTest : public ::testing::Test {
protected:
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};

    GameObject* parent = nullptr;
    RectTransform* parentRect = nullptr;

    void SetUp() override {
        parent = rt.scene().createObject("Panel");
        parentRect = parent->addComponent<RectTransform>();
        parentRect->sizeDelta = {400, 200};
    }

    // Adds an element under the panel. The fields are set first and applyLayout then turns them
    // into a local position and a size, so a test that changes a field later has to ask for layout
    // again.
    RectTransform* child(Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 sizeDelta) {
        GameObject* o = rt.scene().createObject("Child", parent);
        auto* r = o->addComponent<RectTransform>();
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->pivot = pivot;
        r->anchoredPosition = pos;
        r->sizeDelta = sizeDelta;
        r->applyLayout();
        return r;
    }
};

// The text given as what is printed on failure, which names the table row or the step that went
// wrong.
void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(UiLayoutTest, AnchorsPivotAndStretchPlaceTheElementInsideItsParent) {
    struct Case {
        const char* name;
        Vec2 aMin, aMax, pivot, pos, sizeDelta;
        // wantLocal is where the element's pivot ends up, measured from the parent's pivot, not
        // the element's centre or corner.
        Vec2 wantLocal, wantSize;
    };
    // The size is the parent's size times the anchor span, plus sizeDelta: the insets row gives
    // 400 - 20 = 380 by 200 - 40 = 160. The position is the anchor point plus the offset: the
    // lower-left row gives -200 + 5 = -195 and -100 + 5 = -95. Between stretched anchors the pivot
    // picks the anchor point, so on the bottom edge a pivot x of .5 gives 0 and a pivot x of 0
    // gives -200.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {10, 20}, {100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {30, 30}, {-195, -95}, {30, 30}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {30, 30}, {190, 90}, {30, 30}},
        {"full stretch with insets", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {0, 0}, {380, 160}},
        {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 30}, {0, -90}, {400, 30}},
        {"pivot picks the point between stretched anchors",
         {0, 0},
         {1, 0},
         {0, 0},
         {0, 0},
         {0, 30},
         {-200, -100},
         {400, 30}},
    };
    for (const Case& c : cases) {
        RectTransform* r = child(c.aMin, c.aMax, c.pivot, c.pos, c.sizeDelta);
        Vec3 lp = r->gameObject()->localPosition();
        expectNear({lp.x, lp.y}, c.wantLocal, c.name);
        expectNear(r->size(), c.wantSize, c.name);
    }
}

TEST_F(UiLayoutTest, ParentPivotMovesTheParentsRectangle) {
    parentRect->pivot = {0, 0};  // the parent's rectangle now spans 0..400 x 0..200
    RectTransform* r = child({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
    // The centre anchor is halfway along 0..400 and 0..200. With the pivot in the middle it would
    // have been at 0, 0.
    EXPECT_FLOAT_EQ(r->gameObject()->localPosition().x, 200);
    EXPECT_FLOAT_EQ(r->gameObject()->localPosition().y, 100);
    eng::Rect rc = r->rect();
    // rect() is relative to the element's own pivot, so a 10-unit width with the pivot at .5
    // starts at -5.
    EXPECT_FLOAT_EQ(rc.x, -5);
    EXPECT_FLOAT_EQ(rc.w, 10);
}

TEST_F(UiLayoutTest, MovingTheObjectMovesTheAnchoredPositionAndLayoutKeepsIt) {
    RectTransform* r = child({1, 0}, {1, 0}, {.5f, .5f}, {-50, 40}, {60, 60});
    GameObject* o = r->gameObject();
    // The anchor is the panel's lower-right corner, (200, -100). Moving the object directly must
    // rewrite anchoredPosition to (-80, 70); otherwise the next layout would pull the element back
    // to its old place.
    o->setLocalPosition({120, -30, 7});  // what a move tween does
    expectNear(r->anchoredPosition, {120 - 200, -30 + 100}, "after a move");
    r->applyLayout();
    // Compared exactly: a layout with nothing changed must not shift the element or lose its z,
    // which anchors do not describe.
    EXPECT_EQ(o->localPosition(), (Vec3{120, -30, 7}));
    // A wider parent carries the element along with its right edge.
    parentRect->sizeDelta = {600, 200};
    // The right edge moves from 200 to 300 and the element keeps its 80 units from it, ending at x
    // = 220. The anchored position stays as it was.
    parentRect->layoutSubtree();
    EXPECT_NEAR(o->localPosition().x, 300 - 80, 1e-3f);
    EXPECT_NEAR(o->localPosition().z, 7, 1e-6f);
    expectNear(r->anchoredPosition, {-80, 70}, "after the resize");
    // A world move goes through the same path.
    o->setPosition(o->position() + Vec3{5, 0, 0});
    // The panel sits at the origin, so 5 world units are 5 local ones and -80 becomes -75.
    EXPECT_NEAR(r->anchoredPosition.x, -75, 1e-3f);
}

TEST_F(UiLayoutTest, StretchToParentMatchesOffsets) {
    RectTransform* r = child({.5f, .5f}, {.5f, .5f}, {.3f, .8f}, {0, 0}, {1, 1});
    // The arguments are distances inwards from the left and bottom, then from the right and top.
    // offsetMax is measured from the upper-right anchor, so the same insets come back negative
    // there. The size is 400 - 10 - 30 by 200 - 20 - 40, and the off-centre pivot must not affect
    // any of it.
    r->stretchToParent({10, 20}, {30, 40});
    expectNear(r->offsetMin(), {10, 20}, "offsetMin");
    expectNear(r->offsetMax(), {-30, -40}, "offsetMax");
    expectNear(r->size(), {360, 140}, "size");
    eng::Vec3 c[4];
    r->worldCorners(c);
    // Corner 0 is the lower-left and corner 2 the upper-right.
    EXPECT_NEAR(c[0].x, -200 + 10, 1e-3f);
    EXPECT_NEAR(c[0].y, -100 + 20, 1e-3f);
    EXPECT_NEAR(c[2].x, 200 - 30, 1e-3f);
    EXPECT_NEAR(c[2].y, 100 - 40, 1e-3f);
}

// The canvas keeps 720 units of height on any screen, in front of any camera pose.
class UiCanvasTest : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

// A centred box and one pinned to the upper-left corner are projected to the screen and compared
// in pixels. At 800 x 600 the scale is 600 / 720, the canvas is 960 units wide and the 100-unit
// box covers about 83 pixels.
TEST_P(UiCanvasTest, CanvasUnitsScaleWithScreenHeight) {
    auto [w, h, withCamera] = GetParam();
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt(clock, nullptr, 1);
    rt.setScreenSize(w, h);
    if (withCamera) {
        GameObject* camObj = rt.scene().createObject("Main Camera");
        camObj->setTag("MainCamera");
        camObj->setPosition({3, 2, -10});
        // The camera is moved, turned and given its own field of view, yet the expected pixels
        // contain none of these: the canvas has to make up for them.
        camObj->setLocalEuler({10, 25, 0});
        camObj->addComponent<eng::Camera>()->fieldOfView = 40;
    }
    GameObject* canvasObj = rt.scene().createObject("HUD");
    canvasObj->addComponent<RectTransform>();
    auto* canvas = canvasObj->addComponent<eng::Canvas>();
    GameObject* box = rt.scene().createObject("Box", canvasObj);
    auto* boxRect = box->addComponent<RectTransform>();
    boxRect->sizeDelta = {100, 100};
    auto* boxImg = box->addComponent<eng::Image>();
    GameObject* corner = rt.scene().createObject("Corner", canvasObj);
    auto* cornerRect = corner->addComponent<RectTransform>();
    // Anchors and pivot on the same corner pin the element's corner to that corner of the canvas
    // with no offset.
    cornerRect->anchorMin = cornerRect->anchorMax = cornerRect->pivot = {0, 1};
    cornerRect->sizeDelta = {50, 50};
    auto* cornerImg = corner->addComponent<eng::Image>();
    canvas->layout();

    float sf = static_cast<float>(h) / 720.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), sf);
    Vec2 size = canvasObj->rect()->size();
    EXPECT_NEAR(size.y, 720, 1e-3f);
    EXPECT_NEAR(size.x, 720.0f * w / h, 1e-2f);

    // The tolerance grows with the scale, since an error in canvas units is multiplied by it on
    // screen.
    const float tol = 0.02f * sf + 1e-3f;
    Vec2 q[4];
    // An ASSERT, so that the corners below are not compared after a failed projection.
    ASSERT_TRUE(eng::ui::screenQuad(*boxImg, q));
    EXPECT_NEAR(q[0].x, w / 2.0f - 50 * sf, tol);  // lower-left, y down on screen
    EXPECT_NEAR(q[0].y, h / 2.0f + 50 * sf, tol);
    EXPECT_NEAR(q[2].x, w / 2.0f + 50 * sf, tol);
    EXPECT_NEAR(q[2].y, h / 2.0f - 50 * sf, tol);
    // The quad runs lower-left, upper-left, upper-right, lower-right, so corner 3 lies diagonally
    // opposite corner 1.
    ASSERT_TRUE(eng::ui::screenQuad(*cornerImg, q));
    EXPECT_NEAR(q[1].x, 0, tol);  // upper-left corner of the screen
    EXPECT_NEAR(q[1].y, 0, tol);
    EXPECT_NEAR(q[3].x, 50 * sf, tol);
    EXPECT_NEAR(q[3].y, 50 * sf, tol);
}

// The runs without a camera expect the same numbers as those with one, so the canvas must be
// placed correctly either way.
INSTANTIATE_TEST_SUITE_P(Screens, UiCanvasTest,
                         ::testing::Values(std::tuple{1280, 720, true}, std::tuple{1920, 1080, true},
                                           std::tuple{800, 600, true}, std::tuple{1280, 720, false},
                                           std::tuple{800, 600, false}));

// Expand keeps the whole 1280x720 reference inside the window: the shorter side, relative to
// the reference, sets the scale and the other side gains room.
TEST(UiCanvasExpand, TheShorterSideSetsTheScaleAndTheOtherGainsRoom) {
    struct Case {
        int w, h;
        bool withCamera;
        float scale, width, height;
    };
    // The scale is the smaller of w / 1280 and h / 720, and the canvas is the window divided by
    // it. For 720 x 1280 that is 0.5625, not 1.778, giving 1280 by 1280 / 0.5625 = 2275.556. For
    // 2560 x 1080 it is 1.5, not 2, giving 2560 / 1.5 = 1706.667 by 720.
    const Case cases[] = {{720, 1280, true, 0.5625f, 1280, 2275.556f},
                          {1920, 1080, true, 1.5f, 1280, 720},
                          {960, 720, true, 0.75f, 1280, 960},
                          {2560, 1080, false, 1.5f, 1706.667f, 720},
                          {720, 1280, false, 0.5625f, 1280, 2275.556f}};
    for (const Case& c : cases) {
        // Adds the window size to failure messages, since the rows share the same checks.
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        eng::Clock clock = eng::Clock::simulated(0);
        eng::Runtime rt(clock, nullptr, 1);
        rt.setScreenSize(c.w, c.h);
        if (c.withCamera) {
            GameObject* camObj = rt.scene().createObject("Main Camera");
            camObj->setTag("MainCamera");
            camObj->setPosition({3, 2, -10});
            camObj->addComponent<eng::Camera>()->fieldOfView = 40;
        }
        GameObject* canvasObj = rt.scene().createObject("HUD");
        canvasObj->addComponent<RectTransform>();
        auto* canvas = canvasObj->addComponent<eng::Canvas>();
        // Set before layout(), which works out the scale and the canvas size from it.
        canvas->scaleMode = eng::CanvasScaleMode::Expand;
        GameObject* corner = rt.scene().createObject("Corner", canvasObj);
        auto* cornerRect = corner->addComponent<RectTransform>();
        cornerRect->anchorMin = cornerRect->anchorMax = cornerRect->pivot = {0, 1};
        cornerRect->sizeDelta = {100, 100};
        auto* cornerImg = corner->addComponent<eng::Image>();
        canvas->layout();

        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        EXPECT_NEAR(canvas->canvasWidth(), c.width, 1e-2f);
        EXPECT_NEAR(canvas->canvasHeight(), c.height, 1e-2f);
        Vec2 q[4];
        ASSERT_TRUE(eng::ui::screenQuad(*cornerImg, q));
        const float tol = 0.05f;
        EXPECT_NEAR(q[1].x, 0, tol);  // upper-left corner of the screen
        EXPECT_NEAR(q[1].y, 0, tol);
        EXPECT_NEAR(q[3].x, 100 * c.scale, tol);
        EXPECT_NEAR(q[3].y, 100 * c.scale, tol);
    }
}

// The canvas's pass skips closed panels; a panel lays itself out when it opens, so a
// window resized while it was closed does not leave it in the old place.
TEST(UiCanvasClosedPanels, APanelOpenedAfterAResizeSitsInTheNewCorner) {
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt(clock, nullptr, 1);
    rt.setScreenSize(1280, 720);
    GameObject* canvasObj = rt.scene().createObject("HUD");
    canvasObj->addComponent<RectTransform>();
    auto* canvas = canvasObj->addComponent<eng::Canvas>();
    GameObject* panel = rt.scene().createObject("Panel", canvasObj);
    auto* panelRect = panel->addComponent<RectTransform>();
    panelRect->anchorMin = panelRect->anchorMax = panelRect->pivot = {1, 1};  // the screen's upper-right corner
    panelRect->sizeDelta = {200, 200};
    GameObject* corner = rt.scene().createObject("Corner", panel);
    auto* cornerRect = corner->addComponent<RectTransform>();
    cornerRect->anchorMin = cornerRect->anchorMax = cornerRect->pivot = {1, 1};
    cornerRect->sizeDelta = {20, 20};
    auto* cornerImg = corner->addComponent<eng::Image>();
    panel->setActive(false);
    canvas->layout();

    // The strip stays open throughout and spans the canvas's full width, so its size shows what
    // the canvas's own pass reaches.
    GameObject* strip = rt.scene().createObject("Strip", canvasObj);
    auto* stripRect = strip->addComponent<RectTransform>();
    stripRect->anchorMin = {0, 0};
    stripRect->anchorMax = {1, 0};
    stripRect->sizeDelta = {0, 10};
    canvas->layout();

    rt.setScreenSize(720, 1280);
    canvas->layout();
    // At 720 x 1280 the scale is 1280 / 720 and the canvas is 405 units wide, where it was 1280
    // before.
    EXPECT_NEAR(stripRect->size().x, 720.0f * 720.0f / 1280.0f, 1e-2f) << "open elements follow at once";
    // No canvas->layout() follows, so activation alone has to place the panel. Half of the new
    // width, 202.5 units, times 1.778 is 360 pixels, which from the centre at 360 reaches the
    // right edge at 720. Half of the old width would end near 1498.
    panel->setActive(true);
    Vec2 q[4];
    ASSERT_TRUE(eng::ui::screenQuad(*cornerImg, q));
    EXPECT_NEAR(q[2].x, 720, 0.05f);  // upper-right corner of the new screen
    EXPECT_NEAR(q[2].y, 0, 0.05f);
}

// The test never calls layout() itself, so the frame has to move the canvas along with the camera.
// The box keeps its 100 pixels around the centre, 590..690, however far the camera moves.
TEST(UiCanvasFollow, CanvasFollowsAMovingCameraInTheInterfacePass) {
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt(clock, nullptr, 1);
    GameObject* camObj = rt.scene().createObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->addComponent<eng::Camera>();
    GameObject* canvasObj = rt.scene().createObject("HUD");
    canvasObj->addComponent<RectTransform>();
    canvasObj->addComponent<eng::Canvas>();
    GameObject* box = rt.scene().createObject("Box", canvasObj);
    box->addComponent<RectTransform>()->sizeDelta = {100, 100};
    auto* img = box->addComponent<eng::Image>();
    rt.frame(0.016f);
    camObj->setPosition({0, 0, 4});  // the camera zooms in
    rt.frame(0.016f);
    Vec2 q[4];
    ASSERT_TRUE(eng::ui::screenQuad(*img, q));
    EXPECT_NEAR(q[2].x - q[0].x, 100, 0.05f);
    EXPECT_NEAR(q[0].x, 640 - 50, 0.05f);
}

}  // namespace

namespace {

// Loads graphics from text alone to check how scene values reach their fields. Enum values are
// written as names, and "fontStyle" ends up in the bold flag.
TEST(UiGraphicLoad, FieldsAndNamedEnumsComeFromSceneData) {
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt(clock, nullptr, 1);
    eng::registerEngineComponents();
    auto scene = nlohmann::json::parse(R"({"objects": [{"name": "HUD", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Gauge", "components": [{"type": "RectTransform"},
        {"type": "Image", "imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 1.5,
         "color": "#ff000080", "raycastTarget": false, "sprite": "bar"}]},
      {"name": "Label", "components": [{"type": "RectTransform"},
        {"type": "Text", "text": "Halo", "alignment": "UpperRight", "fontStyle": "Bold", "fontSize": 40}]},
      {"name": "Odd", "components": [{"type": "RectTransform"},
        {"type": "Text", "alignment": "Sideways"}]}]}]})");
    eng::SceneLoader(rt.resources()).loadScene(rt.scene(), scene);
    auto* img = rt.scene().find("HUD/Gauge")->getComponent<eng::Image>();
    EXPECT_EQ(img->type, eng::ImageType::Filled);
    EXPECT_EQ(img->fillMethod, eng::FillMethod::Vertical);
    // The scene asks for 1.5; the amount is limited to 1, a full bar.
    EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
    EXPECT_FALSE(img->raycastTarget);
    // The last two hex digits are the alpha: 80 is 128 of 255, about half transparent.
    EXPECT_NEAR(img->color.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(img->sprite, "bar");
    auto* txt = rt.scene().find("HUD/Label")->getComponent<eng::Text>();
    EXPECT_EQ(txt->text, "Halo");
    EXPECT_EQ(txt->alignment, eng::TextAnchor::UpperRight);
    EXPECT_TRUE(txt->bold);
    EXPECT_FLOAT_EQ(txt->fontSize, 40);
    // An unknown name is reported and leaves the default.
    EXPECT_EQ(rt.scene().find("HUD/Odd")->getComponent<eng::Text>()->alignment, eng::TextAnchor::MiddleCenter);
}

}  // namespace
