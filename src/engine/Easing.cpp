#include <algorithm>
#include <cmath>

#include "engine/Tween.h"

namespace eng {

namespace {

constexpr float kBack = 1.70158f;             // the usual overshoot of the back curves
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot spread over two halves

// sin on [0, pi/2] by a fitted odd polynomial, within 2e-7: several times faster
// than the library call, which matters with thousands of tweens a frame. No
// branch on the argument, so mixed phases do not upset the branch predictor.
float sinQuarter(float x) {
    const float y = x * x;
    const float p = 0.99999998f + y * (-0.1666665f + y * (0.0083329267f + y * (-0.00019802253f + y * 2.5928126e-6f)));
    return std::min(1.0f, x * p);
}

float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float evaluateEase(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween lands on its target.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: {
            // 1 - cos(a) as 2 sin^2(a / 2): no cancellation near 0.
            float v = sinQuarter(t * kPi * 0.25f);
            return 2.0f * v * v;
        }
        case Ease::OutSine: return sinQuarter(t * kPi * 0.5f);
        case Ease::InOutSine: {
            // (1 - cos(pi t)) / 2 = sin^2(pi t / 2)
            float v = sinQuarter(t * kPi * 0.5f);
            return v * v;
        }
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - u * u;
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            float v = 2.0f * u;
            return 1.0f - v * v * 0.5f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - u * u * u;
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float v = 2.0f * u;
            return 1.0f - v * v * v * 0.5f;
        }
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float v = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * v * v * v + kBack * v * v;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float v = 2.0f * t;
                return v * v * ((kBackInOut + 1.0f) * v - kBackInOut) * 0.5f;
            }
            float v = 2.0f * t - 2.0f;
            return (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f) * 0.5f;
        }
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - u * u);
        case Ease::InOutCirc: {
            if (t < 0.5f) {
                float v = 2.0f * t;
                return (1.0f - std::sqrt(1.0f - v * v)) * 0.5f;
            }
            float v = 2.0f * u;
            return (std::sqrt(1.0f - v * v) + 1.0f) * 0.5f;
        }
        case Ease::OutBounce: return outBounce(t);
    }
    return t;
}

Vec3 bezierPoint(Vec3 p0, Vec3 c1, Vec3 c2, Vec3 p3, float t) {
    const float u = 1.0f - t;
    const float b0 = u * u * u, b1 = 3.0f * u * u * t, b2 = 3.0f * u * t * t, b3 = t * t * t;
    return p0 * b0 + c1 * b1 + c2 * b2 + p3 * b3;
}

}  // namespace eng
