#pragma once
// The wheel of fortune's pictures (the disc with its eight segments, the
// pointer), registered by name when the scene wakes. Put it before the wheel.
#include "engine/Component.h"

namespace game {

class WheelArt : public eng::ComponentT<WheelArt> {
public:
    static constexpr const char* kTypeName = "WheelArt";
    void awake() override;
};

}  // namespace game
