#pragma once
// Marks one seat of a stage; taken while an audience member sits on it.
#include "engine/Component.h"

namespace game {

class SeatScript : public eng::ComponentT<SeatScript> {
public:
    static constexpr const char* kTypeName = "SeatScript";
    bool isTaken = false;
};

}  // namespace game
