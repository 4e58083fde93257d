/*
 * Adds the render components to a component registry and registers two ParticleSystem methods,
 * play and clear, under those names for use through it.
 */
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureCamera.h"

namespace eng {

void registerRenderComponents(ComponentRegistry& r) {
    r.add<Camera>();
    r.add<MeshRenderer>();
    r.add<ParticleSystem>();
    r.add<PictureCamera>();
    r.method<ParticleSystem>("play", &ParticleSystem::play);
    r.method<ParticleSystem>("clear", &ParticleSystem::clear);
}

}  // namespace eng
