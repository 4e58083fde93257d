/*
 * Spawns, moves and expires particles on the CPU. update passes the frame time to simulate, which
 * ages the living particles, removes the dead and then emits new ones through emit and spawnOne.
 * playing_ covers the whole effect while emitting_ covers just the births, so a finished emitter
 * plays on until its last particle is gone. Particles still move after stop unless they were
 * cleared.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"

namespace eng {

namespace {
std::uint32_t nextSeed() {
    static std::atomic<std::uint32_t> counter{0x9e3779b9u};
    // The low bit is forced on because a zero state would make the generator in random01 return
    // zero forever.
    return counter.fetch_add(0x6d2b79f5u) | 1u;
}

Vec3 anyPerpendicular(Vec3 d) {
    // A nearly vertical d would give a cross product close to zero with the y axis, so x is used
    // instead.
    Vec3 a = std::fabs(d.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    return normalize(cross(d, a));
}
}  // namespace

float ParticleSystem::random01() {
    std::uint32_t& x = rng_.v;
    // Zero marks a generator not yet seeded, so seeding waits for the first draw.
    if (x == 0) x = nextSeed();
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::onEnable() {
    if (playOnAwake && !playing_) play();
}

void ParticleSystem::play() {
    // A call during emission changes nothing. Once emission has ended, a call restarts it with a
    // new burst, even if old particles remain.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    runTime_ = 0;
    emitDebt_ = 0;
    if (burst > 0) emit(burst);
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = emitting_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
    // Varies a value by up to the randomness share either way: 5 with 0.2 gives 4 to 6.
    auto jitter = [this](float v) { return v * (1.0f + randomness * (2.0f * random01() - 1.0f)); };
    Particle p;
    Vec3 dir = normalize(direction);
    if (dir == Vec3{}) dir = {0, 1, 0};
    // A direction inside the cone, evenly over its solid angle.
    float cosMax = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad);
    // Equal steps in cosine cover equal areas of the sphere. A 60 degree spread has cosMax 0.5, so
    // a draw of 0.5 gives c = 0.75, about 41 degrees off the axis.
    float c = 1.0f - random01() * (1.0f - cosMax);
    float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    float phi = 2.0f * kPi * random01();
    Vec3 t1 = anyPerpendicular(dir), t2 = cross(dir, t1);
    Vec3 local = dir * c + t1 * (s * std::cos(phi)) + t2 * (s * std::sin(phi));
    Vec3 start{};
    if (emitRadius > 0) {
        // The start is picked in a cube reaching emitRadius from the centre along each axis.
        Vec3 r{2 * random01() - 1, 2 * random01() - 1, 2 * random01() - 1};
        start = r * emitRadius;
    }
    float sp = std::max(0.0f, jitter(speed));
    if (worldSpace && gameObject()) {
        Mat4 m = gameObject()->worldMatrix();
        p.position = m.transformPoint(start);
        // World-space particles take the object's transform once, at birth, so later movement does
        // not drag them along. Normalizing keeps the object's scale out of the speed.
        p.velocity = normalize(m.transformVector(local)) * sp;
    } else {
        p.position = start;
        p.velocity = local * sp;
    }
    p.lifetime = std::max(0.05f, jitter(lifetime));
    p.startSize = std::max(0.0f, jitter(size));
    // A negative endSize means no change of size. Otherwise it shares the start's variation: size
    // 2 drawn as 2.4 turns an endSize of 1 into 1.2.
    p.endSize = endSize < 0 ? p.startSize : endSize * (p.startSize / std::max(1e-6f, size));
    p.rotation = 360.0f * random01();
    p.spin = spin * (random01() < 0.5f ? -1.0f : 1.0f);
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Removing the dead before emitting frees their places under maxParticles. Newborns are first
    // moved in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        runTime_ += dt;
        float active = dt;
        if (!looping && runTime_ >= duration) {
            // Counts just the part of the step before the end: with duration 1, a 0.1 step
            // reaching 1.05 emits for 0.05.
            active = std::max(0.0f, dt - (runTime_ - duration));
            emitting_ = false;
        }
        // Fractions carry over between steps. At 10 per second and steps of 0.016 the debt grows
        // by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += std::max(0.0f, emissionRate) * active;
        int n = static_cast<int>(emitDebt_ + 1e-4f);  // 0.1 + 0.1 + ... should reach 1
        emitDebt_ = std::max(0.0f, emitDebt_ - static_cast<float>(n));
        emit(n);
        // Particles that could not be born are not owed later.
        if (static_cast<int>(particles_.size()) >= maxParticles) emitDebt_ = 0;
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::update() {
    if (!Runtime::exists()) return;
    simulate(Runtime::get().time().deltaTime);
}

Color ParticleSystem::colorOf(const Particle& p) const {
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return {lerp(color.r, endColor.r, t) * material.color.r, lerp(color.g, endColor.g, t) * material.color.g,
            lerp(color.b, endColor.b, t) * material.color.b, lerp(color.a, endColor.a, t) * material.color.a};
}

float ParticleSystem::sizeOf(const Particle& p) const {
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return lerp(p.startSize, p.endSize, t);
}

void ParticleSystem::load(const Json& d, SceneLoader&) {
    read(d, "playOnAwake", playOnAwake);
    read(d, "looping", looping);
    read(d, "duration", duration);
    read(d, "emissionRate", emissionRate);
    read(d, "burst", burst);
    read(d, "maxParticles", maxParticles);
    read(d, "lifetime", lifetime);
    read(d, "speed", speed);
    read(d, "randomness", randomness);
    read(d, "direction", direction);
    read(d, "spreadAngle", spreadAngle);
    read(d, "emitRadius", emitRadius);
    read(d, "gravity", gravity);
    read(d, "size", size);
    read(d, "endSize", endSize);
    read(d, "spin", spin);
    read(d, "color", color);
    read(d, "endColor", endColor);
    read(d, "worldSpace", worldSpace);
    if (auto it = d.find("material"); it != d.end() && it->is_object()) readMaterial(*it, material);
    // Read after the material object, so a texture given at the top level wins.
    read(d, "mainTexture", material.mainTexture);
    read(d, "sortingLayer", sortingLayer);
    read(d, "sortingOrder", sortingOrder);
    // Keeps the jitter factor between 0 and 2, so variation can't flip a value's sign.
    randomness = std::clamp(randomness, 0.0f, 1.0f);
    maxParticles = std::max(0, maxParticles);
}

}  // namespace eng
