#pragma once
// The mini-games' own pictures (the likes, the trigger icons), registered by
// name when the scene wakes. Put it before anything that draws them.
#include "engine/Component.h"

namespace game {

class MiniGameArt : public eng::ComponentT<MiniGameArt> {
public:
    static constexpr const char* kTypeName = "MiniGameArt";
    void awake() override;
};

}  // namespace game
