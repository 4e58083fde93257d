#pragma once
// Generated art of the first scene, registered by name when the scene wakes
// (put it first in the scene file, so every image exists before it is drawn):
// "demo/coin", "demo/sky", "demo/asphalt", "demo/sidewalk", "demo/seat",
// "demo/glass", "demo/facade1".."demo/facade3", "demo/panel".
#include "engine/Component.h"

namespace game {

class DemoArt : public eng::ComponentT<DemoArt> {
public:
    static constexpr const char* kTypeName = "DemoArt";
    void awake() override;
};

}  // namespace game
