#pragma once
// Small motions of the scenery: a fan or disco ball turning, a road or sky
// scrolling its texture.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

// Keeps turning its object about the vertical axis at 100 degrees a second,
// from the angles it had on its first frame.
class Rotate : public eng::ComponentT<Rotate> {
public:
    static constexpr const char* kTypeName = "Rotate";
    static constexpr float kDegreesPerSecond = 100.0f;

    eng::Vec3 angle{};  // the angles now (the first frame's, turned since)

    void start() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    bool started_ = false;
};

// Turns its object about its own vertical axis by `speed` degrees a second.
class RotateY : public eng::ComponentT<RotateY> {
public:
    static constexpr const char* kTypeName = "RotateY";

    std::int32_t speed = 50;

    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

// Scrolls the main texture of its object's renderer: offset (0, time * speed).
class MoveTextureOffset : public eng::ComponentT<MoveTextureOffset> {
public:
    static constexpr const char* kTypeName = "MoveTextureOffset";

    float speed = 0.02f;

    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

}  // namespace game
