/*
 * Keeps one process-wide queue of cameras waiting for a picture. A request enters the camera once,
 * the renderer reads the queue for its scene and reports each finished picture, and that report or
 * the destructor takes the camera out. The view is computed on demand from the subject's current
 * world matrix.
 */
#include "engine/render/PictureCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"

namespace eng {

namespace {

// Every runtime of the process shares the list (tests make several); a camera
// leaves it when it is taken or destroyed.
std::vector<PictureCamera*>& requests() {
    static std::vector<PictureCamera*> list;
    return list;
}

}  // namespace

// pending_ and taken_ keep their defaults: a copied pending_ would claim a place in the queue that
// only the original has, and requestPicture would then return early.
PictureCamera::PictureCamera(const PictureCamera& o)
    : ComponentT<PictureCamera>(o),
      image(o.image),
      width(o.width),
      height(o.height),
      subject(o.subject),
      position(o.position),
      eulerAngles(o.eulerAngles),
      fieldOfView(o.fieldOfView),
      nearPlane(o.nearPlane),
      farPlane(o.farPlane) {}

PictureCamera::~PictureCamera() {
    // The queue holds raw pointers, so a waiting camera must leave it before its memory goes.
    if (pending_) std::erase(requests(), this);
}

void PictureCamera::load(const nlohmann::json& d, SceneLoader& loader) {
    read(d, "image", image);
    read(d, "width", width);
    read(d, "height", height);
    loader.ref(d, "subject", subject);
    read(d, "position", position);
    read(d, "eulerAngles", eulerAngles);
    read(d, "fieldOfView", fieldOfView);
    read(d, "nearPlane", nearPlane);
    read(d, "farPlane", farPlane);
}

void PictureCamera::requestPicture() {
    if (image.empty()) return;
    // The placeholder is one transparent pixel, and an image already registered under the name is
    // kept.
    if (taken_ == 0 && Runtime::exists()) {
        Resources& res = Runtime::get().resources();
        if (!res.image(image)) {
            PixelImage clear;
            clear.width = clear.height = 1;
            clear.pixels.assign(1, 0u);
            res.registerImage(image, std::move(clear));
        }
    }
    // Repeated requests before the picture is taken count as one.
    if (pending_) return;
    pending_ = true;
    requests().push_back(this);
}

void PictureCamera::pictureTaken() {
    if (pending_) std::erase(requests(), this);
    pending_ = false;
    ++taken_;
}

Mat4 PictureCamera::viewMatrix() const {
    Mat4 frame = subject ? subject->worldMatrix() : Mat4{};
    const Vec3 eye = frame.transformPoint(position);
    // The subject's turn without its scale.
    for (int c = 0; c < 3; ++c) {
        const float len = std::sqrt(frame.at(0, c) * frame.at(0, c) + frame.at(1, c) * frame.at(1, c) +
                                    frame.at(2, c) * frame.at(2, c));
        // An axis scaled to zero is left alone rather than divided by zero.
        if (len > 1e-12f)
            for (int r = 0; r < 3; ++r) frame.at(r, c) /= len;
    }
    Mat4 cam = frame * Mat4::rotationEuler(eulerAngles);
    cam.at(0, 3) = eye.x;
    cam.at(1, 3) = eye.y;
    cam.at(2, 3) = eye.z;
    // cam maps camera space to the world, so the view is its inverse.
    return cam.inverse();
}

// Returns a copy of the entries, so pictureTaken may shrink the queue while the caller walks the
// result.
std::vector<PictureCamera*> PictureCamera::pendingIn(const Scene& scene) {
    std::vector<PictureCamera*> out;
    for (PictureCamera* c : requests())
        if (c->gameObject() && c->gameObject()->scene() == &scene && !c->gameObject()->isDestroyed()) out.push_back(c);
    return out;
}

}  // namespace eng
