// Pictures of one object: the renderer draws a picture camera's subject alone
// into a resources image, on a clear background, from the subject's own frame,
// once per request.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureCamera.h"
#include "engine/render/Procedural.h"
#include "engine/sdl/SdlBackend.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

constexpr int kPicture = 32;

// Sets up a subject that is switched off, something behind it, and a picture camera aimed at it.
// Tests ask for a picture, draw a frame and read the pixels from the resources under the camera's
// image name, not from the screen target.
class RenderPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(eng::sdl::initSdl(true));
        eng::registerEngineComponents();
    }

    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    eng::sdl::OffscreenTarget target{160, 90};
    // Holds on to the target's renderer and the runtime's resources, so it stands after both and
    // is destroyed before them.
    std::unique_ptr<eng::sdl::SceneRenderer> renderer;
    GameObject* subject = nullptr;
    eng::PictureCamera* cam = nullptr;

    void SetUp() override {
        ASSERT_TRUE(target.ok());
        rt.setScreenSize(160, 90);
        renderer = std::make_unique<eng::sdl::SceneRenderer>(target.renderer(), rt.resources());
        GameObject* main = rt.scene().createObject("Main Camera");
        main->setTag("MainCamera");
        main->setPosition({0, 0, -10});
        main->addComponent<eng::Camera>();
        // The subject is put away (switched off), as the performers not on stage are.
        subject = rt.scene().createObject("Subject");
        quad("Body", subject, {0, 0, 0}, {2, 2, 1}, {0.9f, 0.1f, 0.1f, 1});
        // Green and half a unit nearer to the picture camera than the body, so it would fill the
        // centre if it were drawn. The subject's own switched-off state is passed over for the
        // picture, that of a child is not.
        quad("Hidden", subject, {0, 0, -0.5f}, {1, 1, 1}, {0.1f, 0.9f, 0.1f, 1})->gameObject()->setActive(false);
        subject->setActive(false);
        // Another shape right behind it, which a picture of the subject leaves out.
        quad("Backdrop", nullptr, {0, 0, 1}, {20, 20, 1}, {0.1f, 0.2f, 0.9f, 1});
        GameObject* holder = rt.scene().createObject("Picture");
        cam = holder->addComponent<eng::PictureCamera>();
        cam->image = "pic/subject";
        cam->width = cam->height = kPicture;
        cam->subject = subject;
        cam->position = {0, 0, -5};
        // At distance 5 the view reaches 5 * tan(20) = 1.82 units from its middle, and the body 1
        // unit. It therefore covers about 8.8 of the 16 pixels from the centre to each side,
        // roughly 7 to 25 of 32, and the corners stay free.
        cam->fieldOfView = 40;
    }

    // The position is relative to the parent; with a null parent the quad stands in the scene by
    // itself.
    eng::MeshRenderer* quad(const char* name, GameObject* parent, Vec3 pos, Vec3 scale, Color color) {
        GameObject* o = rt.scene().createObject(name, parent);
        o->setLocalPosition(pos);
        o->setLocalScale(scale);
        auto* m = o->addComponent<eng::MeshRenderer>();
        m->shape = eng::MeshShape::Quad;
        m->material.color = color;
        m->material.unlit = true;
        return m;
    }

    void draw() {
        rt.frame(1.0f / 60);
        renderer->render(rt);
    }
    Color pixel(int x, int y) {
        const eng::PixelImage* img = rt.resources().image(cam->image);
        // No real colour has negative channels, so a missing image or one of the wrong size fails
        // the comparisons instead of passing as clear. The size check also keeps the index below
        // within the image.
        if (!img || img->width != kPicture || img->height != kPicture) return {-1, -1, -1, -1};
        return eng::gen::unpackColor(img->pixels[static_cast<std::size_t>(y) * img->width + x]);
    }
};

// Alpha counts here, because a picture has to be solid where the subject is and clear elsewhere.
bool near(Color a, Color b, float tol = 0.03f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol &&
           std::fabs(a.a - b.a) < tol;
}

TEST_F(RenderPictureTest, DrawsTheSubjectAloneOnAClearBackgroundOncePerRequest) {
    cam->requestPicture();
    // Looked up before any drawing: the request itself has to provide the image.
    const eng::PixelImage* placeholder = rt.resources().image(cam->image);
    ASSERT_NE(placeholder, nullptr) << "an image to show until the picture is taken";
    // The top eight bits of a pixel are its alpha, so the placeholder must be fully clear.
    EXPECT_EQ(placeholder->pixels.at(0) >> 24, 0u);
    EXPECT_TRUE(cam->pending());

    draw();
    EXPECT_FALSE(cam->pending());
    EXPECT_EQ(cam->picturesTaken(), 1);
    Color centre = pixel(kPicture / 2, kPicture / 2);
    EXPECT_TRUE(near(centre, {0.9f, 0.1f, 0.1f, 1}))
        << centre.r << " " << centre.g << " " << centre.b << " " << centre.a;
    EXPECT_EQ(pixel(1, 1).a, 0.0f) << "no backdrop: the rest is clear";
    EXPECT_EQ(pixel(kPicture - 2, kPicture - 2).a, 0.0f);

    const std::uint64_t version = rt.resources().image(cam->image)->version;
    // A second frame without a new request. Both the count and the image's version must stay, so
    // the image was not even written again with equal pixels.
    draw();
    EXPECT_EQ(cam->picturesTaken(), 1);
    EXPECT_EQ(rt.resources().image(cam->image)->version, version) << "not drawn again unasked";
}

TEST_F(RenderPictureTest, TheCameraStandsInTheSubjectsFrame) {
    // Far off the axis of the main camera. The picture camera's (0, 0, -5) is scaled and moved
    // along with the subject to (30, 5, -3) in the world.
    subject->setPosition({30, 5, 7});
    subject->setLocalScale({2, 2, 2});
    cam->requestPicture();
    draw();
    // Twice as large seen from twice as far: the same picture wherever the subject stands.
    EXPECT_TRUE(near(pixel(kPicture / 2, kPicture / 2), {0.9f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(pixel(1, 1).a, 0.0f);
    // The body is now 4 units wide, seen from 10 away: 2 / 3.64 is the same share of the view as 1
    // / 1.82 before, so its upper edge stays near row 7. A camera still 5 units away would see it
    // fill the whole height.
    EXPECT_EQ(pixel(kPicture / 2, 4).a, 0.0f) << "the subject fills no more than it did";
}

}  // namespace
