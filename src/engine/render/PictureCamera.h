#pragma once
// A camera that draws one object, with everything below it, into an image of
// the resources instead of the screen: portraits and icons made from the
// scene's own figures. A picture is taken once per request, by the renderer of
// the next drawn frame (window or off-screen), before that frame's interface
// is drawn, so an image that shows it is never a frame late.
//
// The camera stands in the subject's own frame (its scale left out), so the
// picture does not depend on where the subject stands. The background is
// clear: the picture's alpha is what the subject covers.
//
// Scene data:
//   {"type": "PictureCamera", "image": "portrait/perf0", "subject": "Performers/Char0",
//    "width": 256, "height": 256, "position": [0, 1.5, -6], "eulerAngles": [4, 0, 0],
//    "fieldOfView": 20, "nearPlane": 0.1, "farPlane": 100}
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Scene;

class PictureCamera : public ComponentT<PictureCamera> {
public:
    static constexpr const char* kTypeName = "PictureCamera";

    std::string image;              // the resources image the picture is registered under
    int width = 256, height = 256;  // the picture's size, pixels
    GameObject* subject = nullptr;  // drawn even while it is switched off itself; below it, what is off stays off
    Vec3 position{0, 1, -5};        // in the subject's frame, looking along that frame's +z turned by eulerAngles
    Vec3 eulerAngles{};
    float fieldOfView = 30.0f;  // vertical, degrees
    float nearPlane = 0.1f, farPlane = 100.0f;

    PictureCamera() = default;
    // A copy has not been asked for a picture.
    PictureCamera(const PictureCamera& o);
    ~PictureCamera() override;

    // Asks for a picture at the next drawn frame; until the first one is taken
    // the image is registered clear, so that whatever shows it finds it.
    void requestPicture();
    // A picture is asked for; the next drawn frame takes it.
    bool pending() const { return pending_; }
    // Pictures taken since the object was made.
    int picturesTaken() const { return taken_; }
    // The renderer's report that the image now holds the picture.
    void pictureTaken();
    // From the world into the camera's view (x right, y up, z forward).
    Mat4 viewMatrix() const;

    // The pictures asked for in a scene, oldest request first.
    static std::vector<PictureCamera*> pendingIn(const Scene& scene);

    void load(const nlohmann::json& data, SceneLoader& loader) override;
    void visitRefs(RefVisitor& v) override { v(subject); }

private:
    bool pending_ = false;
    int taken_ = 0;
};

}  // namespace eng
