#pragma once
// Turns accelerometer jerks (strong strokes) and taps away from the interface
// (light strokes) into performances, and drives the dance of the performer,
// the audience and the driver while strokes keep coming.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace game {

// The strokes of one frame, for both controllers: a strong stroke is the
// device's jerk rising past the peak, a light one a touch begun away from the
// interface.
struct StrokeDetector {
    float peakLevel2 = 0.7f;  // squared deviation from the running mean that is a jerk
    float avrgTime = 0.2f;    // rate of the running mean of the acceleration, per second
    eng::Vec3 avrgAcc{0, 0, 0};
    std::int32_t lastPeak = 0;

    // Follows the acceleration; true on the frame the jerk rises past the peak.
    bool strongStroke();
    // The touches begun this frame away from the interface (one hit test at most).
    int lightStrokes() const;
};

class ShakeControler : public eng::ComponentT<ShakeControler> {
public:
    static constexpr const char* kTypeName = "ShakeControler";

    eng::Text* UIText2 = nullptr;  // optional counter display
    std::int32_t comboShake = 0;
    std::int32_t shakeCount = 0;
    std::int32_t counterShaking = 1;
    StrokeDetector strokes;
    bool isTapping = false;

    void strongStroke();
    void lightStroke();
    void animateDanceAllPenumpang(bool _isDancing);

    void awake() override;
    void update() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override { v(UIText2); }

private:
    void detectShake();
    void detectTap();
    bool burstFrame();  // false when the frame's step stops early
    void strokeCommon();
};

// The reduced detector: only raises one-frame flags (and counts when asked).
class ShakeControlerRaw : public eng::ComponentT<ShakeControlerRaw> {
public:
    static constexpr const char* kTypeName = "ShakeControlerRaw";

    bool countShake = false;
    std::int32_t shakeCount = 0;
    bool isShaking = false;
    bool isTapping = false;
    StrokeDetector strokes;

    void update() override;
};

}  // namespace game
