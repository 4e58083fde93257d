#pragma once
// The one random source of the game, seedable for tests and scripted runs.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void reseed(std::uint32_t seed) { gen_.seed(seed); }

    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform float in [min, max], both ends included.
    float range(float min, float max) { return min + (max - min) * value(); }
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);

private:
    std::mt19937 gen_;
};

}  // namespace eng
