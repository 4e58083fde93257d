/*
 * Adds the collider, animator and audio components to a registry, along with three of their
 * methods under string names; setTrigger takes a string.
 */
#include "engine/Registry.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"

namespace eng {

void registerSceneComponents(ComponentRegistry& r) {
    r.add<BoxCollider>();
    r.add<Animator>();
    r.add<AudioSource>();
    r.method<AudioSource>("play", &AudioSource::play);
    r.method<AudioSource>("stop", &AudioSource::stop);
    r.method<Animator, const std::string&>("setTrigger", &Animator::setTrigger);
}

}  // namespace eng
