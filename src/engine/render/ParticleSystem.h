#pragma once
// A particle emitter: particles leave the object in a cone around a local
// direction, live for a while, fall with gravity, grow or shrink, fade from the
// start colour to the end colour, and are drawn as camera-facing squares of
// the material's texture (a soft dot when it has none). Simulated in update.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

struct Particle {
    Vec3 position;  // world space, or the object's space when !worldSpace
    Vec3 velocity;
    float age = 0, lifetime = 1;
    float startSize = 0.3f, endSize = 0.3f;
    float rotation = 0, spin = 0;  // degrees, degrees per second
};

class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    static constexpr const char* kTypeName = "ParticleSystem";

    // --- emission
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;       // seconds of emission of a run that does not loop
    float emissionRate = 10.0f;  // particles per second while playing
    int burst = 0;               // particles emitted at once when a run starts
    int maxParticles = 100;      // emission pauses while this many are alive
    // --- each particle
    float lifetime = 1.5f;
    float speed = 1.0f;
    float randomness = 0.3f;    // 0..1: spread of lifetime, speed and size around their values
    Vec3 direction{0, 1, 0};    // local direction of emission
    float spreadAngle = 25.0f;  // half-angle of the cone, degrees
    float emitRadius = 0.0f;    // particles start inside a sphere of this radius
    Vec3 gravity{0, 0, 0};      // world units per second squared
    float size = 0.3f;          // world units
    float endSize = -1.0f;      // size at the end of life; negative: the start size
    float spin = 0.0f;          // degrees per second, random sign
    Color color{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    bool worldSpace = true;  // false: particles move with the object
    Material material;       // colour multiplies the particles' colour
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    void play();
    // Stops emitting; live particles finish their lives unless clear is set.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    void emit(int count);
    // True from play() until stop(), and for a run that does not loop until it
    // has emitted for its duration and its last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation by dt seconds (update() calls it with the frame time).
    void simulate(float dt);
    // A particle's colour and size at its age.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void onEnable() override;
    void update() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;

private:
    float random01();
    void spawnOne();

    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false;
    float runTime_ = 0, emitDebt_ = 0;
    // Its own generator, so that effects never move the game's random sequence;
    // a copy starts a sequence of its own.
    struct Seed {
        std::uint32_t v = 0;
        Seed() = default;
        Seed(const Seed&) {}
        Seed& operator=(const Seed&) {
            v = 0;
            return *this;
        }
    } rng_;
};

}  // namespace eng
