#pragma once
// The arisan box's motion, read from its animator: a small hop now and then
// while it waits ("Idle"), a rattling wobble while it is shaken ("Shake"),
// the lid springing up ("Open"); a glow behind it keeps turning while shown.
//
// Scene data: {"type": "ArisanBoxAnim", "body": "Body", "lid": "Body/Lid", "glow": "../bgEfek",
//              "hop": 0.12, "wobble": 12}
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
}

namespace game {

class ArisanBoxAnim : public eng::ComponentT<ArisanBoxAnim> {
public:
    static constexpr const char* kTypeName = "ArisanBoxAnim";

    // A hop every this many seconds while it waits.
    static constexpr float kHopPeriod = 1.8f;
    // Wobbles a second while shaken.
    static constexpr float kShakeTempo = 7.0f;
    // The lid's rise and its slide to the side when it opens (local units), and its tilt (degrees).
    static constexpr float kLidSlide = 0.3f;
    static constexpr float kLidRise = 0.3f;
    static constexpr float kLidTilt = 50.0f;
    // The glow turns this many degrees a second.
    static constexpr float kGlowDegreesPerSecond = 40.0f;

    eng::GameObject* body = nullptr;
    eng::GameObject* lid = nullptr;
    eng::GameObject* glow = nullptr;
    float hop = 0.1f;      // height of the waiting hop (local units); 0: none
    float wobble = 12.0f;  // degrees either way while shaken

    void awake() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override {
        v(body);
        v(lid);
        v(glow);
    }

private:
    eng::Vec3 bodyPos_{}, bodyEuler_{}, bodyScale_ = eng::Vec3::one();
    eng::Vec3 lidPos_{}, lidEuler_{};
    float glowAngle_ = 0;
};

}  // namespace game
