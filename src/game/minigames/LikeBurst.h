#pragma once
// The burst where a like was tapped: its pieces fly out from the middle,
// growing, turning and fading, within the half second it lives.
#include "engine/Component.h"

namespace game {

class LikeBurst : public eng::ComponentT<LikeBurst> {
public:
    static constexpr const char* kTypeName = "LikeBurst";

    float seconds = 0.45f;  // the flight, a little shorter than its life
    float reach = 70;       // how far the pieces fly, canvas units

    void start() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

}  // namespace game
