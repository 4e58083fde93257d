#include "engine/Random.h"

namespace eng {

float Random::value() {
    // 2^24 + 1 equally likely steps, so that 1 itself can come out.
    constexpr std::uint32_t kSteps = 1u << 24;
    std::uint32_t r = gen_() % (kSteps + 1);
    return static_cast<float>(r) / static_cast<float>(kSteps);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uint32_t span = static_cast<std::uint32_t>(maxExclusive - min);
    return min + static_cast<int>(gen_() % span);
}

}  // namespace eng
