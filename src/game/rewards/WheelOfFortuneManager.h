#pragma once
// The wheel of fortune on its popup: one spin a day for stars or gold, turned
// frame by frame with a fixed decay, read from the final angle and snapped onto
// the segment won; the prize is claimed, or dropped for one more spin paid by a
// rewarded advert.
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class WheelOfFortuneToken;

class WheelOfFortuneManager : public eng::ComponentT<WheelOfFortuneManager> {
public:
    static constexpr const char* kTypeName = "WheelOfFortuneManager";

    // Segments on the disc, each this many degrees wide.
    static constexpr int kSegments = 8;
    static constexpr float kSegmentDegrees = 45.0f;
    // Start speed in degrees per fixed step: the lowest, and the range a random draw adds.
    static constexpr float kStartSpeedMin = 500.0f;
    static constexpr float kStartSpeedRange = 300.0f;
    // Each fixed step keeps this share of the speed; below kStopSpeed the wheel stands.
    static constexpr float kDecay = 0.97f;
    static constexpr float kStopSpeed = 0.1f;
    // The snap onto the segment won (seconds, ease-out back).
    static constexpr float kSnapSeconds = 0.8f;
    // The waiting particles come this long after the popup opens (seconds).
    static constexpr float kParticleDelay = 0.5f;
    // Fewest fixed steps between two tick sounds: a fast wheel passes several pegs a step.
    static constexpr int kTickMinSteps = 3;

    eng::GameObject* rotatingWheel = nullptr;  // the disc; child i is the segment at i x 45 degrees
    eng::GameObject* btnSpin = nullptr;
    eng::GameObject* btnClaim = nullptr;
    eng::GameObject* btnIklan = nullptr;
    eng::GameObject* particleStart = nullptr;
    eng::GameObject* particleStartGlow = nullptr;
    eng::GameObject* particleTraill = nullptr;
    eng::GameObject* popupPrize = nullptr;  // "txt_prize", "icon_prize"
    std::string winSound = "wheel_win";     // the wheel has stopped on a prize
    bool isSpinning = false;
    float speed = 10;
    std::int32_t rewardID = 0;

    // Starts a spin and uses up today's spin (or the spin an advert paid for).
    void spinTheWheel();
    // Grants the segment's prize and closes the wheel.
    void claimReward();
    // Offers another spin for a rewarded advert.
    void ShowRewardedAd();
    // The advert paid: the result is dropped and the spin button comes back.
    void setReward();
    // Back to waiting: spin button, no result, the disc at 0 degrees.
    void reset();
    // Reads the segment from the disc's angle and snaps onto it.
    void calculateRewardGet();

    // Shows the popup: bounce, then the waiting particles.
    void open();
    // The daily button's question: today's spin is still to take, or a spin of this run waits to be
    // finished or claimed.
    bool wantsOpening() const;
    // A result is shown and waits for its claim.
    bool holdsResult() const { return hasResult_; }
    // Today's spin is still to take: not spun today, and the day is later than the last spin's.
    static bool spinAvailableToday();

    // The start speed for a uniform draw r in [0, 1].
    static float startSpeedFor(float r);
    // The segment under the pointer at a disc angle in degrees.
    static std::int32_t segmentFor(float degrees);
    // The token of segment i, or null.
    WheelOfFortuneToken* token(std::int32_t i) const;

    // print and expect see the spin, the speed, the segment and the buttons (owner: who removes them).
    static void addProbes(const void* owner);

    void start() override;
    void onEnable() override;
    void fixedUpdate() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    bool canSpin() const;
    void stopSpin();
    void tick();

    bool hasResult_ = false;
    bool paidSpin_ = false;  // an advert paid for one more spin
    int stepsSinceTick_ = 0;
    float tickAngle_ = 0;  // degrees turned since the last peg
};

}  // namespace game
